// Whole runs that a fault interrupts: a disk that fills, a medium that goes away, files another
// program holds, a registry that refuses writes, a user who quits. After each, every file the
// run placed is whole or absent, and where the fault can be lifted a later run completes the
// installation with every file whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "tests/engine/FaultProduct.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

using Names = std::vector<std::string>;
using test::Bytes;
using test::Content;
using test::kProduct;
using test::kProductBytes;
using test::ProductFile;

const std::string kUninstallEntry = std::string(text::kUninstallKey) + "Vorkalindex";
const char* const kSystem32 = "C:\\WINDOWS\\System32\\";
const char* const kFonts = "C:\\WINDOWS\\Fonts\\";
const int64_t kLibraryBytes = 100000;
const std::string kHeldText =
    "The process cannot access the file because it is being used by another process.";

// A medium in D: with the setup program at its root, started from there.
void SetMedium(FakeWindows& windows) {
    windows.AddDrive('D', 700 << 20, 0);
    for (size_t i = 0; i < std::size(kProduct); ++i) {
        windows.AddFile(std::string("D:\\CAB\\") + kProduct[i].path, Content(i));
    }
    windows.SetCurrentDirectory("D:\\");
}

// Product files at the destination whose content is not the medium's: a file lost to the fault.
Names Damaged(FakeWindows& windows, const std::string& destination) {
    Names damaged;
    for (size_t i = 0; i < std::size(kProduct); ++i) {
        const std::string path = destination + "\\" + kProduct[i].path;
        if (windows.FileExists(path) && windows.FileContent(path) != Content(i)) {
            damaged.push_back(kProduct[i].path);
        }
    }
    return damaged;
}

// The product files present at the destination, each whole.
Names Present(FakeWindows& windows, const std::string& destination) {
    Names present;
    for (const ProductFile& file : kProduct) {
        if (windows.FileExists(destination + "\\" + file.path)) {
            present.push_back(file.path);
        }
    }
    return present;
}

Names FirstFiles(size_t count) {
    Names names;
    for (size_t i = 0; i < count; ++i) {
        names.push_back(kProduct[i].path);
    }
    return names;
}

// The space a file of that size takes on a volume: whole allocation units.
int64_t Allocated(int64_t size, int64_t unit = 4096) {
    return (size + unit - 1) / unit * unit;
}

int64_t AllocatedOfFirstFiles(size_t count, int64_t unit = 4096) {
    int64_t bytes = 0;
    for (size_t i = 0; i < count; ++i) {
        bytes += Allocated(static_cast<int64_t>(kProduct[i].size), unit);
    }
    return bytes;
}

// What the runs left under a temporary name anywhere below the folder: a copy is partial only
// under such a name, and a run removes it when the copy fails.
Names Leftovers(FakeWindows& windows, const std::string& folder) {
    Names left;
    if (!windows.DirectoryExists(folder)) {
        return left;
    }
    for (const std::string& path : windows.Tree(folder)) {
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".~vk") == 0) {
            left.push_back(path);
        }
    }
    return left;
}

// Each case of a table runs as its own test, named by the case.
template <typename Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Runs the action inside the event pump that follows the progress shown for the k-th file of
// the copy (counted from 1), before that file is opened; the run also pumps between blocks.
std::function<void()> AtFile(RecordingProgress& progress, int k, std::function<void()> action) {
    return [&progress, k, action] {
        const auto& calls = progress.calls;
        const auto updates = std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.compare(0, 15, "UpdateProgress ") == 0;
        });
        if (updates == k && calls.size() >= 2 &&
            calls[calls.size() - 2].compare(0, 15, "UpdateProgress ") == 0) {
            action();
        }
    };
}

// Another program writes a file of that size through the system, as it would while the run
// copies.
void WriteOtherFile(FakeWindows& windows, const std::string& path, size_t size) {
    uint32_t error = 0;
    auto file = windows.OpenFile(path, FileAccess::CreateNew, error);
    ASSERT_TRUE(file) << error;
    const std::string bytes(size, 'h');
    ASSERT_EQ(file->Write(bytes.data(), bytes.size()), bytes.size());
}

// How a run ends: "<finished>", the text of the error that left it, or "" when the process
// ended.
std::string RunToTheEnd(TInstallState& state, FakeWindows& windows, const std::string& destination,
                        RecordingProgress& progress) {
    try {
        RunInstall(state, windows, destination, progress);
    } catch (const InstallError& error) {
        return error.what();
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 0u);
        return "";
    }
    return "<finished>";
}

struct CopyFault {
    const char* name;
    const char* destination;
    // Sets the fault up; may act from the screen's event pump, as another program or the user.
    std::function<void(FakeWindows&, RecordingProgress&)> inject;
    std::string error;  // "" when the process ends instead
    size_t filesBefore; // product files copied before the fault struck
    // Undoes the fault before a later run; null where it cannot be undone.
    std::function<void(FakeWindows&)> lift;
};

void PrintTo(const CopyFault& c, std::ostream* os) {
    *os << c.name;
}

void Nothing(FakeWindows&) {}

class CopyFaultTest : public ::testing::TestWithParam<CopyFault> {};

TEST_P(CopyFaultTest, LosesNoFileAndALaterRunCompletes) {
    const CopyFault& c = GetParam();
    FakeWindows windows;
    SetMedium(windows);
    windows.AddFile("D:\\Fonts\\a.ttf", "font");
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;
    c.inject(windows, progress);
    const char drive = c.destination[0];
    const int64_t freeBefore = windows.Free(drive);

    EXPECT_EQ(RunToTheEnd(state, windows, c.destination, progress), c.error);

    EXPECT_EQ(Damaged(windows, c.destination), Names{});
    EXPECT_EQ(Present(windows, c.destination), FirstFiles(c.filesBefore));
    EXPECT_EQ(Leftovers(windows, c.destination), Names{});
    // Only the whole files (and another program's) take space: nothing partial is left.
    const int64_t other = Allocated(std::max<int64_t>(0, windows.FileSize("E:\\other.bin")));
    EXPECT_EQ(windows.Free(drive), freeBefore - AllocatedOfFirstFiles(c.filesBefore) - other);
    EXPECT_NE(progress.calls.back(), "ShowFinished 5");
    EXPECT_FALSE(windows.Exists(std::string(kFonts) + "a.ttf"));
    EXPECT_TRUE(windows.RegWrites().empty());
    EXPECT_TRUE(windows.SavedLinks().empty());
    if (!c.lift) {
        return;
    }

    c.lift(windows);
    TInstallState again;
    InitInstallState(again, windows);
    RecordingProgress progressAgain;
    EXPECT_EQ(RunToTheEnd(again, windows, c.destination, progressAgain), "<finished>");
    EXPECT_EQ(Damaged(windows, c.destination), Names{});
    EXPECT_EQ(Present(windows, c.destination), FirstFiles(std::size(kProduct)));
    EXPECT_EQ(Leftovers(windows, c.destination), Names{});
    EXPECT_EQ(windows.FileContent(std::string(kFonts) + "a.ttf"), "font");
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

INSTANTIATE_TEST_SUITE_P(
    FaultsTest, CopyFaultTest,
    ::testing::Values(
        CopyFault{"DiskFullInsideABlock", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress&) { w.FailWritesAfter('C', 1500 + 100000); },
                  "Stream write error", 1, [](FakeWindows& w) { w.FailWritesAfter('C', -1); }},
        CopyFault{"DiskFullAtTheEndOfABlock", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress&) { w.FailWritesAfter('C', 1500 + 61440); },
                  "Stream write error", 1, [](FakeWindows& w) { w.FailWritesAfter('C', -1); }},
        CopyFault{"DiskFullBetweenFiles", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress&) { w.FailWritesAfter('C', 1500 + 150000); },
                  "Stream write error", 2, [](FakeWindows& w) { w.FailWritesAfter('C', -1); }},
        // The space check passes, then another program takes the space during the copy; the
        // user deletes its file and starts again.
        CopyFault{"DiskFilledByAnotherProgram", "E:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress& p) {
                      w.AddDrive('E', FakeWindows::kGiB, 300000);
                      p.onPump = AtFile(p, 2, [&w] { WriteOtherFile(w, "E:\\other.bin", 290000); });
                  },
                  "Stream write error", 1,
                  [](FakeWindows& w) { ASSERT_TRUE(w.DeleteFile("E:\\other.bin")); }},
        CopyFault{"MediumGoneInsideAFile", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress&) { w.VanishAfterRead('D', 1500 + 100000); },
                  "Stream read error", 1, nullptr},
        CopyFault{"MediumGoneAtTheEndOfAFile", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress&) { w.VanishAfterRead('D', 1500); },
                  "Cannot open file \"D:\\CAB\\docs\\big.bin\". The device is not ready.", 1,
                  nullptr},
        CopyFault{"MediumEjectedBetweenFiles", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress& p) {
                      p.onPump = AtFile(p, 3, [&w] { w.RemoveMedium('D'); });
                  },
                  "Cannot open file \"D:\\CAB\\docs\\readme.txt\". The device is not ready.", 2,
                  nullptr},
        CopyFault{
            "SourceHeldOpen", "C:\\Vorkalindex",
            [](FakeWindows& w, RecordingProgress&) { w.HoldOpen("D:\\CAB\\docs\\readme.txt"); },
            "Cannot open file \"D:\\CAB\\docs\\readme.txt\". " + kHeldText, 2, nullptr},
        CopyFault{
            "SourceUnreadablePartWay", "C:\\Vorkalindex",
            [](FakeWindows& w, RecordingProgress&) { w.FailReadsAfter("D:\\CAB\\z.bin", 5000); },
            "Stream read error", 3, nullptr},
        CopyFault{"SourceGoneAfterTheScan", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress& p) {
                      p.onPump = AtFile(p, 4, [&w] { w.DeleteFile("D:\\CAB\\z.bin"); });
                  },
                  "Cannot open file \"D:\\CAB\\z.bin\". The system cannot find the file specified.",
                  3, nullptr},
        // The medium's listing breaks off, so the run cannot know the whole product: it
        // names the folder before writing anything.
        CopyFault{
            "MediumListingBrokenOff", "C:\\Vorkalindex",
            [](FakeWindows& w, RecordingProgress&) {
                w.FailListing("D:\\CAB\\docs", 3, kErrorNotReady);
            },
            InstallError(ErrorKind::CannotList, "D:\\CAB\\docs", "The device is not ready.").what(),
            0, [](FakeWindows& w) { w.FailListing("D:\\CAB\\docs", 0, 0); }},
        CopyFault{"SourceSizeUnreadable", "C:\\Vorkalindex",
                  [](FakeWindows& w, RecordingProgress&) {
                      w.FailSizeQuery("D:\\CAB\\z.bin", kErrorNotReady);
                  },
                  "Cannot open file \"D:\\CAB\\z.bin\". The device is not ready.", 3,
                  [](FakeWindows& w) { w.FailSizeQuery("D:\\CAB\\z.bin", 0); }},
        // The user's own file where a product folder goes: the folder cannot be made, and the
        // first copy into it fails.
        CopyFault{
            "FileInTheWayOfAFolder", "C:\\Vorkalindex",
            [](FakeWindows& w, RecordingProgress&) { w.AddFile("C:\\Vorkalindex\\docs", "mine"); },
            "Cannot create file \"C:\\Vorkalindex\\docs\\big.bin\". The system cannot find the "
            "path "
            "specified.",
            1, [](FakeWindows& w) { w.DeleteFile("C:\\Vorkalindex\\docs"); }},
        // Yes on the quit confirmation, opened while the third file was due.
        CopyFault{"UserQuits", "C:\\Vorkalindex",
                  [](FakeWindows&, RecordingProgress& p) {
                      p.onPump = AtFile(p, 3, [] { throw ProcessEnded{0}; });
                  },
                  "", 2, Nothing}),
    CaseName<CopyFault>);

// A run killed mid-copy left partial copies under their temporary names; the next run removes
// them, gives their space back and installs every file whole.
TEST(FaultsTest, PartialCopiesOfAKilledRunAreRemoved) {
    FakeWindows windows;
    SetMedium(windows);
    windows.AddFile("C:\\Vorkalindex\\a.txt", Content(0));
    windows.AddFile("C:\\Vorkalindex\\docs\\big.bin.~vk", Content(1).substr(0, 65536));
    windows.AddFile("C:\\Vorkalindex\\z.bin.~vk", "");
    const int64_t freeBefore = windows.Free('C');
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;

    EXPECT_EQ(RunToTheEnd(state, windows, "C:\\Vorkalindex", progress), "<finished>");

    EXPECT_EQ(Leftovers(windows, "C:\\Vorkalindex"), Names{});
    EXPECT_EQ(Damaged(windows, "C:\\Vorkalindex"), Names{});
    EXPECT_EQ(Present(windows, "C:\\Vorkalindex"), FirstFiles(std::size(kProduct)));
    // The scene's partial copy was counted as taken; removing it gave back its 16 units.
    EXPECT_EQ(windows.Free('C'),
              freeBefore + Allocated(65536) -
                  (AllocatedOfFirstFiles(std::size(kProduct)) - Allocated(1500)));
}

TEST(FaultsTest, ADriveTooSmallFromTheStartWritesNothing) {
    FakeWindows windows;
    SetMedium(windows);
    windows.AddFile("D:\\System\\lib.dll", "library");
    windows.AddFile("D:\\System\\SYSTEM.TXT", "lib.dll\r\n");
    windows.AddFile("D:\\Fonts\\a.ttf", "font");
    windows.AddFile("D:\\CAB\\Vorkalindex.dat", "program");
    windows.AddDrive('E', FakeWindows::kGiB, kProductBytes + 7 - 1);
    windows.AddLibrary(std::string(kSystem32) + "lib.dll", true);
    windows.SetShellFolderPath(ShellFolder::Desktop, "C:\\Desktop");
    windows.AddFolder("C:\\Desktop");
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;
    const Names cBefore = windows.Tree("C:\\");
    const int64_t freeBefore = windows.Free('E');

    try {
        RunInstall(state, windows, "E:\\Vorkalindex", progress);
        FAIL() << "the run went on";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 0u);
    }

    EXPECT_EQ(progress.calls,
              (Names{"PumpEvents", std::string("Information: ") + text::kNoFreeSpace}));
    EXPECT_EQ(windows.Tree("E:\\"), Names{});
    EXPECT_EQ(windows.Free('E'), freeBefore);
    EXPECT_EQ(windows.Tree("C:\\"), cBefore);
    EXPECT_TRUE(windows.RegWrites().empty());
    for (const char* key :
         {text::kFontsKey9x, text::kFontsKeyNt, kUninstallEntry.c_str(), text::kExplorerKey}) {
        EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, key)) << key;
        EXPECT_FALSE(windows.RegKeyExists(RootKey::CurrentUser, key)) << key;
    }
    EXPECT_TRUE(windows.LibraryLoads().empty());
    EXPECT_TRUE(windows.SavedLinks().empty());
    EXPECT_TRUE(windows.FontResources().empty());
}

// A library another program is running, or holds open, keeps its old version until Windows
// restarts: the new one waits beside it, Windows is asked to put it in place then, and one that
// registers itself does so at restart, never the old one now. The run goes on to the end.
TEST(FaultsTest, LockedSystemFilesArePutInPlaceAtRestart) {
    FakeWindows windows;
    SetMedium(windows);
    const std::string system32 = kSystem32;
    windows.AddFile(system32 + "busy.dll", "old busy");
    windows.AddFile(system32 + "held.dll", "old held");
    windows.AddFile(system32 + "keep.dll", "another program's");
    windows.SetInUse(system32 + "busy.dll");
    windows.HoldOpen(system32 + "held.dll");
    windows.AddFile("D:\\System\\busy.dll", Bytes(100000, 7));
    windows.AddFile("D:\\System\\held.dll", Bytes(100000, 8));
    windows.AddFile("D:\\System\\fresh.dll", Bytes(100000, 9));
    windows.AddFile("D:\\System\\SYSTEM.TXT", "busy.dll\r\nfresh.dll\r\n");
    windows.AddLibrary(system32 + "busy.dll", true);
    windows.AddLibrary(system32 + "fresh.dll", true);
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;
    const int64_t freeBefore = windows.Free('C');

    EXPECT_EQ(RunToTheEnd(state, windows, "C:\\Vorkalindex", progress), "<finished>");

    EXPECT_EQ(windows.Tree(system32), (Names{"busy.dll", "busy.dll.~vr", "fresh.dll", "held.dll",
                                             "held.dll.~vr", "keep.dll"}));
    EXPECT_EQ(windows.FileContent(system32 + "busy.dll.~vr"), Bytes(100000, 7));
    EXPECT_EQ(windows.PendingRenames(), (std::vector<std::pair<std::string, std::string>>{
                                            {system32 + "busy.dll.~vr", system32 + "busy.dll"},
                                            {system32 + "held.dll.~vr", system32 + "held.dll"}}));
    EXPECT_EQ(windows.FileContent(system32 + "busy.dll"), "old busy");
    EXPECT_EQ(windows.FileContent(system32 + "held.dll"), "old held");
    EXPECT_EQ(windows.FileContent(system32 + "keep.dll"), "another program's");
    EXPECT_EQ(windows.FileContent(system32 + "fresh.dll"), Bytes(100000, 9));
    // The refused copies gave their space back; the waiting ones hold theirs.
    EXPECT_EQ(windows.Free('C'),
              freeBefore - AllocatedOfFirstFiles(std::size(kProduct)) - 3 * Allocated(100000));
    EXPECT_EQ(windows.ExportCalls(), (Names{system32 + "fresh.dll!DllRegisterServer"}));
    EXPECT_TRUE(windows.RegValue(RootKey::LocalMachine, text::kRunOnceKey, "Vorkalindex busy.dll"));
    EXPECT_FALSE(
        windows.RegValue(RootKey::LocalMachine, text::kRunOnceKey, "Vorkalindex held.dll"));
    ASSERT_GE(progress.calls.size(), 2u);
    EXPECT_EQ(progress.calls[progress.calls.size() - 2],
              std::string("Outcome: ") + text::kRestartNeeded);
    EXPECT_EQ(Present(windows, "C:\\Vorkalindex"), FirstFiles(std::size(kProduct)));
    EXPECT_EQ(progress.calls.back(), "ShowFinished 5");
}

struct LaterStepFault {
    const char* name;
    std::function<void(FakeWindows&)> inject;
    std::string error;
    bool systemFileReplaced; // System32\shared.dll holds the medium's version
    std::function<void(FakeWindows&)> lift;
};

void PrintTo(const LaterStepFault& c, std::ostream* os) {
    *os << c.name;
}

// The system-file and font steps copy after the product; a fault there costs the system none
// of its files and leaves no partial one.
class LaterStepFaultTest : public ::testing::TestWithParam<LaterStepFault> {};

TEST_P(LaterStepFaultTest, LosesNoFile) {
    const LaterStepFault& c = GetParam();
    FakeWindows windows;
    SetMedium(windows);
    const std::string system32 = kSystem32;
    windows.AddFile(system32 + "shared.dll", "old version");
    windows.AddFile("D:\\System\\shared.dll", Bytes(kLibraryBytes, 20));
    windows.AddFile("D:\\Fonts\\a.ttf", Bytes(100000, 21));
    c.inject(windows);
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;

    EXPECT_EQ(RunToTheEnd(state, windows, "C:\\Vorkalindex", progress), c.error);

    EXPECT_EQ(Present(windows, "C:\\Vorkalindex"), FirstFiles(std::size(kProduct)));
    EXPECT_EQ(Damaged(windows, "C:\\Vorkalindex"), Names{});
    EXPECT_EQ(windows.Tree(system32), Names{"shared.dll"});
    EXPECT_EQ(windows.FileContent(system32 + "shared.dll"),
              c.systemFileReplaced ? Bytes(kLibraryBytes, 20) : "old version");
    EXPECT_EQ(windows.Tree(kFonts), Names{});
    EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
    if (!c.lift) {
        return;
    }

    c.lift(windows);
    TInstallState again;
    InitInstallState(again, windows);
    RecordingProgress progressAgain;
    EXPECT_EQ(RunToTheEnd(again, windows, "C:\\Vorkalindex", progressAgain), "<finished>");
    EXPECT_EQ(windows.FileContent(system32 + "shared.dll"), Bytes(kLibraryBytes, 20));
    EXPECT_EQ(windows.FileContent(std::string(kFonts) + "a.ttf"), Bytes(100000, 21));
    EXPECT_EQ(windows.Tree(system32), Names{"shared.dll"});
}

INSTANTIATE_TEST_SUITE_P(
    FaultsTest, LaterStepFaultTest,
    ::testing::Values(
        LaterStepFault{"DiskFullInASystemFile",
                       [](FakeWindows& w) { w.FailWritesAfter('C', kProductBytes + 50000); },
                       "Stream write error", false,
                       [](FakeWindows& w) { w.FailWritesAfter('C', -1); }},
        LaterStepFault{
            "DiskFullInAFont",
            [](FakeWindows& w) { w.FailWritesAfter('C', kProductBytes + kLibraryBytes + 50000); },
            "Stream write error", true, [](FakeWindows& w) { w.FailWritesAfter('C', -1); }},
        LaterStepFault{"MediumGoneInASystemFile",
                       [](FakeWindows& w) { w.VanishAfterRead('D', kProductBytes + 50000); },
                       "Stream read error", false, nullptr},
        LaterStepFault{
            "MediumGoneInAFont",
            [](FakeWindows& w) { w.VanishAfterRead('D', kProductBytes + kLibraryBytes + 50000); },
            "Stream read error", true, nullptr},
        LaterStepFault{"SystemFileHeldOpenOnTheMedium",
                       [](FakeWindows& w) { w.HoldOpen("D:\\System\\shared.dll"); },
                       "Cannot open file \"D:\\System\\shared.dll\". " + kHeldText, false, nullptr},
        LaterStepFault{"FontHeldOpenOnTheMedium",
                       [](FakeWindows& w) { w.HoldOpen("D:\\Fonts\\a.ttf"); },
                       "Cannot open file \"D:\\Fonts\\a.ttf\". " + kHeldText, true, nullptr}),
    CaseName<LaterStepFault>);

// The copy goes to a temporary name first; when the system folder refuses it (a user without
// the right to write there, or a Windows 9x whose System folder is gone), the error still
// names the library the user knows, not the temporary file.
TEST(FaultsTest, ASystemFolderThatRefusesTheCopyNamesTheLibrary) {
    FakeWindows windows;
    SetMedium(windows);
    windows.SetWindowsVersion(4, 10);
    windows.AddFile("D:\\System\\lib.dll", "library");
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;

    EXPECT_EQ(RunToTheEnd(state, windows, "C:\\Vorkalindex", progress),
              "Cannot create file \"C:\\WINDOWS\\System\\lib.dll\". The system cannot find the "
              "path specified.");

    EXPECT_EQ(Present(windows, "C:\\Vorkalindex"), FirstFiles(std::size(kProduct)));
    EXPECT_FALSE(windows.Exists("C:\\WINDOWS\\System"));
}

std::string InstallCfgFixture() {
    std::string path = __FILE__;
    path = path.substr(0, path.find_last_of("\\/") + 1) + "../fixtures/INSTALL.CFG";
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct CfgRoom {
    const char* name;
    int64_t halves; // the space left after the product, in halves of INSTALL.CFG
    bool written;
};

void PrintTo(const CfgRoom& c, std::ostream* os) {
    *os << c.name;
}

// The volume's allocation unit is small enough to leave room for part of INSTALL.CFG.
constexpr int64_t kSmallUnit = 4;

// The space check counts only the product, so a disk it fills exactly has no room left for
// INSTALL.CFG. The uninstaller must then find the file whole or not at all.
class InstallCfgRoomTest : public ::testing::TestWithParam<CfgRoom> {};

TEST_P(InstallCfgRoomTest, IsWholeOrAbsent) {
    const CfgRoom& c = GetParam();
    const std::string cfg = InstallCfgFixture();
    const int64_t spare = Allocated(static_cast<int64_t>(cfg.size()) * c.halves / 2, kSmallUnit);
    FakeWindows windows;
    SetMedium(windows);
    windows.AddFile("D:\\CAB\\Vorkalindex.dat", "program");
    windows.AddFile("D:\\CAB\\uninstall.dat", "uninstaller");
    const int64_t total = AllocatedOfFirstFiles(std::size(kProduct), kSmallUnit) +
                          Allocated(7, kSmallUnit) + Allocated(11, kSmallUnit);
    FakeDriveFormat format;
    format.clusterSize = kSmallUnit;
    windows.AddDrive('E', FakeWindows::kGiB, total + spare, format);
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;

    EXPECT_EQ(RunToTheEnd(state, windows, "E:\\Vorkalindex", progress), "<finished>");

    EXPECT_EQ(Present(windows, "E:\\Vorkalindex"), FirstFiles(std::size(kProduct)));
    EXPECT_EQ(windows.FileContent("E:\\Vorkalindex\\Vorkalindex.EXE"), "program");
    EXPECT_EQ(windows.FileContent("E:\\Vorkalindex\\Uninstall.EXE"), "uninstaller");
    EXPECT_EQ(windows.Exists("E:\\Vorkalindex\\INSTALL.CFG"), c.written);
    if (c.written) {
        EXPECT_EQ(windows.FileContent("E:\\Vorkalindex\\INSTALL.CFG"), cfg);
    }
    EXPECT_EQ(Leftovers(windows, "E:\\Vorkalindex"), Names{});
    EXPECT_EQ(windows.Free('E'), c.written ? 0 : spare);
}

INSTANTIATE_TEST_SUITE_P(FaultsTest, InstallCfgRoomTest,
                         ::testing::Values(CfgRoom{"NoRoom", 0, false},
                                           CfgRoom{"RoomForHalf", 1, false},
                                           CfgRoom{"RoomForAll", 2, true}),
                         CaseName<CfgRoom>);

struct BusyFile {
    const char* name;
    const char* file;
    bool heldOpen; // otherwise in use as a running program
};

void PrintTo(const BusyFile& c, std::ostream* os) {
    *os << c.name;
}

// Installing again while the product or its uninstaller runs: the files they hold keep their
// old content, nothing is half replaced, and the run goes on to the end. A program that could
// not take its new version is named before the finished screen, and no uninstall entry says
// the product is installed whole.
class InstalledFileInUseTest : public ::testing::TestWithParam<BusyFile> {};

TEST_P(InstalledFileInUseTest, KeepsItsContentAndTheRunSaysWhatFailed) {
    const BusyFile& c = GetParam();
    FakeWindows windows;
    SetMedium(windows);
    windows.AddFile("D:\\CAB\\Vorkalindex.dat", "new program");
    windows.AddFile("D:\\CAB\\uninstall.dat", "new uninstaller");
    const std::string busy = std::string("C:\\Vorkalindex\\") + c.file;
    windows.AddFile(busy, "old");
    if (c.heldOpen) {
        windows.HoldOpen(busy);
    } else {
        windows.SetInUse(busy);
    }
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;

    EXPECT_EQ(RunToTheEnd(state, windows, "C:\\Vorkalindex", progress), "<finished>");

    EXPECT_EQ(windows.FileContent(busy), "old");
    EXPECT_EQ(Damaged(windows, "C:\\Vorkalindex"), Names{});
    EXPECT_EQ(Present(windows, "C:\\Vorkalindex"), FirstFiles(std::size(kProduct)));
    EXPECT_EQ(Leftovers(windows, "C:\\Vorkalindex"), Names{});
    const std::pair<std::string, std::string> renamed[] = {{"Vorkalindex.EXE", "new program"},
                                                           {"Uninstall.EXE", "new uninstaller"}};
    for (const auto& [name, content] : renamed) {
        if (name != c.file) {
            EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\" + name), content) << name;
        }
    }
    // A program that could not be replaced leaves its new version under the shipped name.
    if (std::string(c.file) == "Vorkalindex.EXE") {
        EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\Vorkalindex.dat"), "new program");
    }
    const bool program = std::string(c.file) != "INSTALL.CFG";
    EXPECT_EQ(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry), !program);
    EXPECT_EQ(state.Failures.size(), program ? 1u : 0u);
    if (program) {
        EXPECT_NE(state.Failures[0].find(busy), std::string::npos) << state.Failures[0];
    }
}

INSTANTIATE_TEST_SUITE_P(FaultsTest, InstalledFileInUseTest,
                         ::testing::Values(BusyFile{"ProgramRunning", "Vorkalindex.EXE", false},
                                           BusyFile{"UninstallerRunning", "Uninstall.EXE", false},
                                           BusyFile{"UninstallerHeldOpen", "Uninstall.EXE", true},
                                           BusyFile{"InstallCfgHeldOpen", "INSTALL.CFG", true}),
                         CaseName<BusyFile>);

struct RegistryFault {
    const char* name;
    bool fonts;
    bool list;
    std::function<void(FakeWindows&)> refuse;
    std::string error;
    // The value names each font table holds afterwards; no table when its key was never made.
    std::optional<Names> first;
    std::optional<Names> second;
    bool fontCopied;      // every font is in place before any value is written
    bool programPrepared; // renamed to .EXE, INSTALL.CFG written, links saved
};

void PrintTo(const RegistryFault& c, std::ostream* os) {
    *os << c.name;
}

void DenyAll(FakeWindows& windows) {
    windows.DenyRegistryKeys(RootKey::LocalMachine, "");
}

// A user without administrator rights: the machine's part of the registry refuses. The error
// names the value; the product files stay whole, nothing is half done.
class RegistryFaultTest : public ::testing::TestWithParam<RegistryFault> {};

TEST_P(RegistryFaultTest, NamesTheValueAndKeepsTheRestConsistent) {
    const RegistryFault& c = GetParam();
    FakeWindows windows;
    SetMedium(windows);
    windows.AddFile("D:\\CAB\\Vorkalindex.dat", "program");
    windows.AddFile("D:\\CAB\\uninstall.dat", "uninstaller");
    windows.AddFile("D:\\System\\lib.dll", "library");
    windows.AddFile("D:\\System\\SYSTEM.TXT", "lib.dll\r\n");
    windows.AddLibrary(std::string(kSystem32) + "lib.dll", true);
    if (c.fonts) {
        windows.AddFile("D:\\Fonts\\a.ttf", "font");
    }
    if (c.list) {
        windows.AddFile("D:\\Fonts\\FONT.TXT", "a.ttf\r\nA Font\r\n");
    }
    windows.AddFolder("C:\\Users\\sara\\Desktop");
    windows.AddFolder("C:\\Users\\sara\\Start Menu\\Programs");
    windows.SetShellFolderPath(ShellFolder::Desktop, "C:\\Users\\sara\\Desktop");
    windows.SetShellFolderPath(ShellFolder::StartMenu, "C:\\Users\\sara\\Start Menu");
    c.refuse(windows);
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;

    EXPECT_EQ(RunToTheEnd(state, windows, "C:\\Vorkalindex", progress), c.error);

    EXPECT_EQ(Damaged(windows, "C:\\Vorkalindex"), Names{});
    EXPECT_EQ(Present(windows, "C:\\Vorkalindex"), FirstFiles(std::size(kProduct)));
    EXPECT_EQ(Leftovers(windows, "C:\\Vorkalindex"), Names{});
    EXPECT_EQ(windows.FileContent(std::string(kSystem32) + "lib.dll"), "library");
    EXPECT_EQ(windows.ExportCalls().size(), 1u);
    const auto names = [&](const char* table) -> std::optional<Names> {
        if (!windows.RegKeyExists(RootKey::LocalMachine, table)) {
            return std::nullopt;
        }
        Names found;
        for (const FakeRegValue& value : windows.RegValues(RootKey::LocalMachine, table)) {
            found.push_back(value.name);
        }
        return found;
    };
    EXPECT_EQ(names(text::kFontsKey9x), c.first);
    EXPECT_EQ(names(text::kFontsKeyNt), c.second);
    EXPECT_EQ(windows.Exists(std::string(kFonts) + "a.ttf"), c.fontCopied);
    EXPECT_EQ(windows.FileExists("C:\\Vorkalindex\\Vorkalindex.EXE"), c.programPrepared);
    EXPECT_EQ(windows.FileExists("C:\\Vorkalindex\\Vorkalindex.dat"), !c.programPrepared);
    EXPECT_EQ(windows.FileExists("C:\\Vorkalindex\\INSTALL.CFG"), c.programPrepared);
    EXPECT_EQ(windows.SavedLinks().size(), c.programPrepared ? 2u : 0u);
    EXPECT_TRUE(windows.RegValues(RootKey::LocalMachine, kUninstallEntry).empty());
    EXPECT_EQ(windows.OpenRegKeys(), 0);
    EXPECT_NE(progress.calls.back(), "ShowFinished 5");
}

INSTANTIATE_TEST_SUITE_P(
    FaultsTest, RegistryFaultTest,
    ::testing::Values(
        RegistryFault{"KeysDeniedFontByFileName", true, false, DenyAll,
                      "Failed to set data for 'a.ttf'", std::nullopt, std::nullopt, true, false},
        RegistryFault{"KeysDeniedFontByList", true, true, DenyAll,
                      "Failed to set data for 'A Font'", std::nullopt, std::nullopt, true, false},
        RegistryFault{
            "WritesRefused", true, false,
            [](FakeWindows& w) { w.RefuseRegistryWrites(RootKey::LocalMachine, "Software"); },
            "Failed to set data for 'a.ttf'", Names{}, std::nullopt, true, false},
        RegistryFault{"SecondTableRefused", true, true,
                      [](FakeWindows& w) {
                          w.RefuseRegistryWrites(RootKey::LocalMachine, text::kFontsKeyNt);
                      },
                      "Failed to set data for 'A Font'", Names{"A Font"}, Names{}, true, false},
        RegistryFault{
            "UninstallKeyDenied", true, true,
            [](FakeWindows& w) { w.DenyRegistryKeys(RootKey::LocalMachine, text::kUninstallKey); },
            "Failed to set data for 'UninstallString'", Names{"A Font"}, Names{"A Font"}, true,
            true},
        RegistryFault{"KeysDeniedWithoutFonts", false, false, DenyAll,
                      "Failed to set data for 'UninstallString'", std::nullopt, std::nullopt, false,
                      true}),
    CaseName<RegistryFault>);

} // namespace
} // namespace vorkal

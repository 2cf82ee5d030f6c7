// A release's setup.exe carries the size and SHA-256 of every medium file a run reads. Whatever
// differs from that list (a byte, a file added or taken away, a file changed once it was
// looked at, another medium handed to the copy with rights) stops the run with the notice that
// names the file, before anything is registered, and leaves no file of the changed bytes behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "engine/medium/Sha256.h"
#include "engine/start/SetupLog.h"
#include "engine/start/StartUp.h"
#include "engine/start/Unattended.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

const std::string kUninstallEntry = std::string(text::kUninstallKey) + "Vorkalindex";

// The medium of the release, by path relative to its folder D:\.
const std::map<std::string, std::string> kMedium = {
    {"CAB\\Vorkalindex.dat", "the product"},
    {"CAB\\uninstall.dat", "the uninstaller"},
    {"CAB\\docs\\readme.txt", "read me"},
    {"System\\shared.dll", "a shared library"},
    {"System\\SYSTEM.TXT", "shared.dll\r\n"},
    {"Fonts\\nazli.ttf", "a font"},
    {"Fonts\\FONT.TXT", "nazli.ttf\r\nNazli (TrueType)\r\n"},
};

std::string Hex(const std::string& bytes) {
    Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return DigestHex(hash.Final());
}

// The list as the release tool writes it.
std::string ListOf(const std::map<std::string, std::string>& files) {
    std::string list = "Vorkalindex medium list 2\n";
    for (const auto& [path, content] : files) {
        list += Hex(content) + " " + std::to_string(content.size()) + " " + path + "\n";
    }
    return list;
}

// The same number of bytes, one of them another.
std::string OneByteOff(std::string content) {
    content[content.size() / 2] ^= 0x20;
    return content;
}

void Change(FakeWindows& w, const std::string& path) {
    w.AddFile("D:\\" + path, OneByteOff(kMedium.at(path)));
}

class ReleaseMediumTest : public ::testing::Test {
  protected:
    ReleaseMediumTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddFolder("C:\\WINDOWS\\System32");
        windows.AddFolder("C:\\WINDOWS\\Fonts");
        for (const auto& [path, content] : kMedium) {
            windows.AddFile("D:\\" + path, content);
        }
        windows.AddLibrary("C:\\WINDOWS\\System32\\shared.dll", true);
        windows.SetProgramFolder("D:\\");
        windows.SetCurrentDirectory("D:\\");
        windows.SetReleaseList(ListOf(kMedium));
        InitInstallState(state, windows);
    }

    // Runs the installation; the error it ends with, if any.
    std::optional<InstallError> Install() {
        try {
            RunInstall(state, windows, "C:\\Vorkalindex", progress);
        } catch (const InstallError& error) {
            return error;
        }
        return std::nullopt;
    }

    void ExpectNothingRegistered() {
        EXPECT_TRUE(windows.ExportCalls().empty());
        EXPECT_TRUE(windows.LibraryLoads().empty());
        EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
        EXPECT_FALSE(
            windows.RegValue(RootKey::LocalMachine, text::kFontsKeyNt, "Nazli (TrueType)"));
        EXPECT_TRUE(windows.SavedLinks().empty());
        for (const char* folder : {"C:\\Vorkalindex", "C:\\WINDOWS"}) {
            if (!windows.Exists(folder)) {
                continue;
            }
            for (const std::string& entry : windows.Tree(folder)) {
                EXPECT_EQ(entry.find(".~vk"), std::string::npos) << entry;
            }
        }
    }

    FakeWindows windows;
    TInstallState state;
    RecordingProgress progress;
};

TEST_F(ReleaseMediumTest, TheMediumOfTheListInstallsWhole) {
    ASSERT_FALSE(Install());
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\readme.txt"), "read me");
    EXPECT_EQ(windows.FileContent("C:\\WINDOWS\\System32\\shared.dll"), "a shared library");
    EXPECT_EQ(windows.FileContent("C:\\WINDOWS\\Fonts\\nazli.ttf"), "a font");
    EXPECT_EQ(windows.ExportCalls(),
              (std::vector<std::string>{"C:\\WINDOWS\\System32\\shared.dll!DllRegisterServer"}));
    EXPECT_TRUE(windows.RegValue(RootKey::LocalMachine, text::kFontsKeyNt, "Nazli (TrueType)"));
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

// How the medium differs from its list, and the file the notice names.
struct AlteredCase {
    const char* name;
    std::function<void(FakeWindows&)> change;
    const char* named;
};

void PrintTo(const AlteredCase& c, std::ostream* out) {
    *out << c.name;
}

class AlteredMediumTest : public ReleaseMediumTest,
                          public ::testing::WithParamInterface<AlteredCase> {};

TEST_P(AlteredMediumTest, StopsNamingTheFileWithNothingRegistered) {
    const AlteredCase& c = GetParam();
    c.change(windows);

    const std::optional<InstallError> error = Install();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->Kind(), ErrorKind::MediumAltered);
    EXPECT_EQ(error->Subject(), c.named);
    ExpectNothingRegistered();
    // Nothing but the release's bytes is installed.
    for (const char* path :
         {"C:\\Vorkalindex\\docs\\readme.txt", "C:\\WINDOWS\\System32\\shared.dll",
          "C:\\WINDOWS\\Fonts\\nazli.ttf"}) {
        if (windows.Exists(path)) {
            EXPECT_TRUE(windows.FileContent(path) == "read me" ||
                        windows.FileContent(path) == "a shared library" ||
                        windows.FileContent(path) == "a font")
                << path;
        }
    }
}

// The product's files are copied and checked; the library changes meanwhile, once the listing
// has been found right.
TEST_F(ReleaseMediumTest, ALibraryChangedWhileTheProductCopiesIsNotInstalled) {
    progress.onPump = [this, done = false]() mutable {
        if (!done && windows.Exists("C:\\Vorkalindex")) {
            done = true;
            Change(windows, "System\\shared.dll");
        }
    };

    const std::optional<InstallError> error = Install();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->Subject(), "D:\\System\\shared.dll");
    EXPECT_FALSE(windows.Exists("C:\\WINDOWS\\System32\\shared.dll"));
    ExpectNothingRegistered();
}

const AlteredCase kAltered[] = {
    {"AByteOfAProductFile", [](FakeWindows& w) { Change(w, "CAB\\docs\\readme.txt"); },
     "D:\\CAB\\docs\\readme.txt"},
    {"AByteOfALibrary", [](FakeWindows& w) { Change(w, "System\\shared.dll"); },
     "D:\\System\\shared.dll"},
    {"AByteOfAFont", [](FakeWindows& w) { Change(w, "Fonts\\nazli.ttf"); }, "D:\\Fonts\\nazli.ttf"},
    {"AByteOfTheLibraryList", [](FakeWindows& w) { Change(w, "System\\SYSTEM.TXT"); },
     "D:\\System\\SYSTEM.TXT"},
    {"AByteOfTheFontList", [](FakeWindows& w) { Change(w, "Fonts\\FONT.TXT"); },
     "D:\\Fonts\\FONT.TXT"},
    {"ALongerProductFile",
     [](FakeWindows& w) { w.AddFile("D:\\CAB\\docs\\readme.txt", "read me, and run this"); },
     "D:\\CAB\\docs\\readme.txt"},
    {"AProductFileAdded", [](FakeWindows& w) { w.AddFile("D:\\CAB\\docs\\setup.js", "x"); },
     "D:\\CAB\\docs\\setup.js"},
    {"ALibraryAdded", [](FakeWindows& w) { w.AddFile("D:\\System\\version.dll", "x"); },
     "D:\\System\\version.dll"},
    {"AProductFileMissing", [](FakeWindows& w) { w.DeleteFile("D:\\CAB\\docs\\readme.txt"); },
     "D:\\CAB\\docs\\readme.txt"},
    {"TheFontListMissing", [](FakeWindows& w) { w.DeleteFile("D:\\Fonts\\FONT.TXT"); },
     "D:\\Fonts\\FONT.TXT"},
    // The listing matches; the bytes change before the copy opens the file.
    {"AFileChangedAfterTheListingWasChecked",
     [](FakeWindows& w) { w.BeforeCall("OpenFile", [&w] { Change(w, "CAB\\docs\\readme.txt"); }); },
     "D:\\CAB\\docs\\readme.txt"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AlteredMediumTest, ::testing::ValuesIn(kAltered),
                         [](const auto& info) { return std::string(info.param.name); });

// A font taken from the medium once the listing was found right is not simply left out.
TEST_F(ReleaseMediumTest, AFontTakenAwayWhileTheProductCopiesStopsTheRun) {
    progress.onPump = [this, done = false]() mutable {
        if (!done && windows.Exists("C:\\Vorkalindex")) {
            done = true;
            windows.DeleteFile("D:\\Fonts\\nazli.ttf");
        }
    };

    const std::optional<InstallError> error = Install();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->Subject(), "D:\\Fonts\\nazli.ttf");
    ExpectNothingRegistered();
}

// The shell's "run as administrator" with the program's own arguments: the copy with rights is
// handed a medium of the user's, laid out like the release's.
TEST_F(ReleaseMediumTest, AMediumHandedToTheCopyWithRightsMustBeTheReleases) {
    for (const auto& [path, content] : kMedium) {
        windows.AddFile("C:\\Users\\bob\\m\\" + path,
                        path == "CAB\\Vorkalindex.dat" ? std::string("bob's program") : content);
    }
    windows.SetArguments({"/relaunched-for-rights", "/medium=C:\\Users\\bob\\m"});
    windows.SetElevation(Elevation::Elevated);
    ASSERT_EQ(PrepareWizardStart(state, windows), WizardStart::Run);

    const std::optional<InstallError> error = Install();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->Kind(), ErrorKind::MediumAltered);
    EXPECT_EQ(error->Subject(), "C:\\Users\\bob\\m\\CAB\\Vorkalindex.dat");
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex\\Vorkalindex.dat"));
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex\\Vorkalindex.EXE"));
    ExpectNothingRegistered();
}

TEST_F(ReleaseMediumTest, AListThatCannotBeReadNamesTheProgram) {
    windows.SetReleaseList("Vorkalindex medium list 2\nnot an entry\n");

    const std::optional<InstallError> error = Install();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->Kind(), ErrorKind::MediumAltered);
    EXPECT_EQ(error->Subject(), "D:\\setup.exe");
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex"));
}

// A plain build carries no list: any medium installs, as it always has.
TEST_F(ReleaseMediumTest, APlainBuildInstallsAnyMedium) {
    windows.SetReleaseList("");
    Change(windows, "CAB\\docs\\readme.txt");
    windows.AddFile("D:\\CAB\\docs\\extra.txt", "more");

    ASSERT_FALSE(Install());

    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\readme.txt"), OneByteOff("read me"));
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\extra.txt"), "more");
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

// Unattended, the notice's key and the failure's exit code reach the log; whether the medium
// was verified is said either way.
TEST_F(ReleaseMediumTest, TheLogSaysWhetherTheMediumWasVerifiedAndWhyItStopped) {
    for (const bool release : {false, true}) {
        FakeWindows w;
        w.AddDrive('D', 700 << 20, 0);
        for (const auto& [path, content] : kMedium) {
            w.AddFile("D:\\" + path, content);
        }
        w.AddFile("D:\\CAB\\docs\\readme.txt", OneByteOff("read me"));
        w.AddLibrary("C:\\WINDOWS\\System32\\shared.dll", true);
        w.SetProgramFolder("D:\\");
        w.SetCurrentDirectory("D:\\");
        w.SetReleaseList(release ? ListOf(kMedium) : "");
        TInstallState s;
        InitInstallState(s, w);
        SetupLog log;
        ASSERT_TRUE(log.Open(w, "C:\\setup.log", LinkRule::EveryPart));
        RecordingProgress screen;

        const unsigned code = InstallUnattended(s, w, log, "C:\\Vorkalindex", screen);

        const std::string written = w.FileContent("C:\\setup.log");
        if (release) {
            EXPECT_EQ(code, kExitFailed);
            EXPECT_NE(written.find("medium verified against the release list of 7 files"),
                      std::string::npos);
            EXPECT_NE(written.find("notice medium-altered: "), std::string::npos) << written;
        } else {
            EXPECT_EQ(code, kExitInstalled) << written;
            EXPECT_NE(written.find("medium unverified"), std::string::npos) << written;
        }
    }
}

} // namespace
} // namespace vorkal

/*
 * Whole installs run here through RunInstall against a fake Windows, and the checks read what each
 * run left behind: the recorded progress calls, the files and registry of the fake, and the fields
 * of the install state. Tests on the fixture share one fake, one state and one recorder, while the
 * table-driven tests build a new set for each case. In both, the medium's drive and the current
 * folder are set before InitInstallState, which takes the start folder from them; product files
 * may be added later, because the run itself does the scan. A run can finish, throw InstallError
 * for a failed copy, or throw ProcessEnded after a notice, and the tests tell these three apart.
 */
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorkal {
namespace {

using Calls = std::vector<std::string>;

const std::string kUninstallEntry = std::string(text::kUninstallKey) + "Vorkalindex";
// A volume counting single bytes, where the free-space check meets its exact limits.
const FakeDriveFormat kByteUnits{1, true};
// The recorder notes a notice as its kind, a colon and its text, so this one differs from the
// "Warning: " entries expected further down.
const std::string kNoFreeSpaceNotice = std::string("Information: ") + text::kNoFreeSpace;

// A medium in drive D: with the setup program at its root, started from there.
class CopyRunTest : public ::testing::Test {
  protected:
    CopyRunTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetCurrentDirectory("D:\\");
        InitInstallState(state, windows);
    }

    // a.txt of 1500 bytes, docs\readme.txt of 2500 bytes and an empty folder.
    void AddSmallTree() {
        // The sizes add up to 4000 bytes, so the progress range is 4 and the two files end at 1.5
        // and 4.0 thousand.
        windows.AddFile("D:\\CAB\\a.txt", std::string(1500, 'a'));
        windows.AddFile("D:\\CAB\\docs\\readme.txt", std::string(2500, 'r'));
        windows.AddFolder("D:\\CAB\\empty");
    }

    void Run(const std::string& destination = "C:\\Vorkalindex") {
        RunInstall(state, windows, destination, progress);
    }

    // Runs to an error and gives its text.
    std::string RunToError(const std::string& destination = "C:\\Vorkalindex") {
        // Only InstallError is caught. A run that stops with ProcessEnded instead lets that
        // exception escape and fails the test.
        try {
            Run(destination);
        } catch (const InstallError& error) {
            return error.what();
        }
        // FAIL() returns without a value and would not compile in a function that returns a
        // string, so the failure is added and an empty text returned.
        ADD_FAILURE() << "the run ended without an error";
        return "";
    }

    FakeWindows windows;
    TInstallState state;
    RecordingProgress progress;
};

TEST_F(CopyRunTest, DrivesTheScreenThroughTheWholeRun) {
    AddSmallTree();
    Run();
    // Each file gives one UpdateProgress with the position reached once that file is counted,
    // followed by one PumpEvents. Tests below rely on this pattern when they index calls: 2 is
    // ShowProgress, then 3, 5 and 7 are the files.
    EXPECT_EQ(progress.calls, (Calls{
                                  "PumpEvents",
                                  "HideNavigation",
                                  "ShowProgress 4",
                                  "UpdateProgress 2 File: CAB\\a.txt", // 1.5 rounds to 2
                                  "PumpEvents",
                                  "UpdateProgress 4 File: CAB\\docs\\readme.txt",
                                  "PumpEvents",
                                  "ShowFinished 5",
                              }));
    EXPECT_EQ(windows.Tree("C:\\Vorkalindex"),
              (std::vector<std::string>{"a.txt", "docs\\", "docs\\readme.txt", "empty\\"}));
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\readme.txt"), std::string(2500, 'r'));
    EXPECT_EQ(state.InstallDir, "C:\\Vorkalindex");
    EXPECT_EQ(state.WinDirBuf, "C:\\WINDOWS");
    EXPECT_EQ(state.WindowsMajor, 5);
    // This is the space measured before the copy; the 4000 bytes written since are not taken off
    // it.
    EXPECT_EQ(state.FreeBytes, 5 * FakeWindows::kGiB);
    EXPECT_EQ(state.TotalBytes, 4000);
    EXPECT_EQ(state.CopiedBytes, 4000);
    EXPECT_FALSE(state.Running);
}

// Positions come from the running total, not from single files: 500, 2500 and 3500 bytes give 0.5,
// 2.5 and 3.5. Rounding halves upwards would show 1, 3 and 4 instead of 0, 2 and 4.
TEST_F(CopyRunTest, PositionsRoundTiesToEven) {
    windows.AddFile("D:\\CAB\\1", std::string(500, 'x'));  // 0.5 -> 0
    windows.AddFile("D:\\CAB\\2", std::string(2000, 'x')); // 2.5 -> 2
    windows.AddFile("D:\\CAB\\3", std::string(1000, 'x')); // 3.5 -> 4
    Run();
    EXPECT_EQ(progress.calls[2], "ShowProgress 4");
    EXPECT_EQ(progress.calls[3], "UpdateProgress 0 File: CAB\\1");
    EXPECT_EQ(progress.calls[5], "UpdateProgress 2 File: CAB\\2");
    EXPECT_EQ(progress.calls[7], "UpdateProgress 4 File: CAB\\3");
}

TEST_F(CopyRunTest, LaterStepsRunInOrderAfterTheCopy) {
    windows.AddFile("D:\\CAB\\Vorkalindex.dat", "program");
    windows.AddFile("D:\\CAB\\uninstall.dat", "uninstaller");
    windows.AddFile("D:\\System\\reg.dll", "MZ");
    windows.AddFile("D:\\System\\SYSTEM.TXT", "reg.dll\r\n");
    windows.AddFile("D:\\Fonts\\a.ttf", "font");
    // Every file is in place before anything is registered: the libraries first, then the
    // fonts' values.
    bool registeredAfterEveryCopyBeforeFontValues = false;
    // The callback looks at the fake at the moment the library is registered; checks made after
    // the run could not show the order of the steps.
    windows.AddLibrary("C:\\WINDOWS\\System32\\reg.dll", true, [&] {
        registeredAfterEveryCopyBeforeFontValues =
            windows.FileExists("C:\\Vorkalindex\\Vorkalindex.dat") &&
            windows.FileExists("C:\\WINDOWS\\Fonts\\a.ttf") && windows.RegWrites().empty();
    });
    bool everythingBeforeFinished = false;
    // Looks at the system at the moment the finish screen is asked for, then passes the call on so
    // that it is still recorded.
    struct FinishWatch : RecordingProgress {
        std::function<void()> onFinished;
        void ShowFinished(uint8_t major) override {
            onFinished();
            RecordingProgress::ShowFinished(major);
        }
    } watch;
    // This must be set before the run, since ShowFinished calls it unconditionally and an empty
    // std::function throws when called.
    watch.onFinished = [&] {
        everythingBeforeFinished =
            windows.FileExists("C:\\WINDOWS\\Fonts\\a.ttf") &&
            windows.FileExists("C:\\Vorkalindex\\Vorkalindex.EXE") &&
            windows.RegValue(RootKey::LocalMachine, kUninstallEntry, "MainProgram").has_value();
    };

    // Called directly because Run() would pass the fixture's own recorder instead of the watch.
    RunInstall(state, windows, "C:\\Vorkalindex", watch);

    EXPECT_TRUE(registeredAfterEveryCopyBeforeFontValues);
    EXPECT_TRUE(everythingBeforeFinished);
    // An ASSERT, not an EXPECT: front() and back() below are undefined on an empty list.
    ASSERT_FALSE(windows.RegWrites().empty());
    EXPECT_EQ(windows.RegWrites().front().key, text::kFontsKey9x); // fonts before shortcuts
    EXPECT_EQ(windows.RegWrites().back().key, kUninstallEntry);
    EXPECT_EQ(watch.calls.back(), "ShowFinished 5");
}

struct SpaceCase {
    const char* name;
    const char* destination;
    std::function<void(FakeWindows&)> setUp;
    // Zero selects an empty product folder; any other value must be 4000, the size of the two
    // files the test adds.
    int64_t totalBytes;
    // A value of 1 also stands for a drive that could not be queried, as in the cases with no such
    // drive, no medium or no letter.
    int64_t freeBytes; // as the run measures it
    bool passes;
};

TEST(CopyRunSpaceTest, FreeSpaceIsMeasuredOnTheDestinationsDrive) {
    // The limit is inclusive: 4000 bytes free take a product of 4000, and 3999 do not. Those cases
    // use single-byte units so that rounding to allocation units cannot move the limit.
    const SpaceCase cases[] = {
        {"Capital", "C:\\Vorkalindex", [](FakeWindows&) {}, 4000, 5 * FakeWindows::kGiB, true},
        {"LowerCase", "c:\\Vorkalindex", [](FakeWindows&) {}, 4000, 5 * FakeWindows::kGiB, true},
        {"JustEnough", "E:\\Vorkalindex",
         [](FakeWindows& w) { w.AddDrive('E', 9000, 4000, kByteUnits); }, 4000, 4000, true},
        {"OneByteShort", "E:\\Vorkalindex",
         [](FakeWindows& w) { w.AddDrive('E', 9000, 3999, kByteUnits); }, 4000, 3999, false},
        {"NoSuchDrive", "Q:\\Vorkalindex", [](FakeWindows&) {}, 4000, 1, false},
        {"DriveWithoutMedium", "E:\\Vorkalindex",
         [](FakeWindows& w) {
             // The drive would have room for the 4000 bytes, so the refusal can come only from the
             // missing medium.
             w.AddDrive('E', 9000, 9000);
             w.RemoveMedium('E');
         },
         4000, 1, false},
        {"NoLetter", "\\Vorkalindex", [](FakeWindows&) {}, 4000, 1, false},
        {"Empty", "", [](FakeWindows&) {}, 4000, 1, false},
        // '@' is drive number 0, the drive of the current folder: the full medium.
        {"AtSign", "@:\\Vorkalindex", [](FakeWindows&) {}, 4000, 0, false},
        // One free byte reads as a failed query, even for an empty product tree.
        {"OneFreeByte", "E:\\Vorkalindex",
         [](FakeWindows& w) { w.AddDrive('E', 9000, 1, kByteUnits); }, 0, 1, false},
    };
    for (const SpaceCase& c : cases) {
        FakeWindows windows;
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetCurrentDirectory("D:\\");
        if (c.totalBytes > 0) {
            windows.AddFile("D:\\CAB\\a.txt", std::string(1500, 'a'));
            windows.AddFile("D:\\CAB\\b.txt", std::string(2500, 'b'));
        } else {
            // The folder must exist even when empty, or the run would end with the warning about a
            // removed medium before it came to the space check.
            windows.AddFolder("D:\\CAB");
        }
        c.setUp(windows);
        TInstallState state;
        InitInstallState(state, windows);
        RecordingProgress progress;

        try {
            RunInstall(state, windows, c.destination, progress);
            EXPECT_TRUE(c.passes) << c.name << ": no notice";
            EXPECT_EQ(progress.calls.back(), "ShowFinished 5") << c.name;
        } catch (const ProcessEnded& ended) {
            EXPECT_FALSE(c.passes) << c.name << ": ended";
            EXPECT_EQ(ended.code, 0u) << c.name;
            // The run stops before HideNavigation, so a refusal for lack of space leaves the
            // navigation as it was.
            EXPECT_EQ(progress.calls, (Calls{"PumpEvents", kNoFreeSpaceNotice})) << c.name;
            EXPECT_TRUE(windows.RegWrites().empty()) << c.name;
        }
        // These hold for both outcomes: the measured sizes stay in the state, and Running is
        // cleared even when the run is left by an exception.
        EXPECT_EQ(state.FreeBytes, c.freeBytes) << c.name;
        EXPECT_EQ(state.TotalBytes, c.totalBytes) << c.name;
        EXPECT_FALSE(state.Running) << c.name;
    }
}

TEST_F(CopyRunTest, LowerCaseDriveInstallsIntoTheSameFolder) {
    AddSmallTree();
    Run("c:\\Vorkalindex");
    // The look-up is in capitals on purpose: the fake, like Windows, ignores case in names.
    EXPECT_EQ(windows.FileContent("C:\\VORKALINDEX\\a.txt"), std::string(1500, 'a'));
}

TEST_F(CopyRunTest, AnUncreatableDestinationEndsWithAWarning) {
    AddSmallTree();
    windows.AddFile("C:\\taken", "a file where the folder should go");
    try {
        Run("C:\\taken\\Vorkalindex");
        FAIL() << "the run did not end";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 0u);
    }
    // HideNavigation is there but ShowProgress is not: the folder is created after the space check
    // and before the progress is shown.
    EXPECT_EQ(progress.calls, (Calls{"PumpEvents", "HideNavigation",
                                     std::string("Warning: ") + text::kCannotCreateFolder}));
}

TEST_F(CopyRunTest, CreatesMissingParentsOfTheDestination) {
    AddSmallTree();
    Run("C:\\Programs\\Tools\\Vorkalindex");
    EXPECT_TRUE(windows.FileExists("C:\\Programs\\Tools\\Vorkalindex\\docs\\readme.txt"));
}

TEST_F(CopyRunTest, ExistingFilesAreKeptButCounted) {
    AddSmallTree();
    windows.AddFile("C:\\Vorkalindex\\docs\\readme.txt", "mine");
    Run();
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\readme.txt"), "mine");
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\a.txt"), std::string(1500, 'a'));
    // The kept file counts with the 2500 bytes of the medium's copy, not with the 4 bytes of
    // "mine", so the position still reaches the end of the range.
    EXPECT_EQ(progress.calls[5], "UpdateProgress 4 File: CAB\\docs\\readme.txt");
}

// Hidden, system and empty files are left out, and a hidden folder is left out with all it holds.
// A read-only file, a folder with the archive bit and an empty folder are taken.
TEST_F(CopyRunTest, InstallsOnlyWhatTheRulesTake) {
    windows.AddFile("D:\\CAB\\plain.txt", "p");
    windows.AddFile("D:\\CAB\\readonly.txt", "r", kAttrReadOnly);
    windows.AddFile("D:\\CAB\\hidden.txt", "h", kAttrHidden);
    windows.AddFile("D:\\CAB\\system.txt", "s", kAttrSystem);
    windows.AddFile("D:\\CAB\\empty.txt", "");
    windows.AddFile("D:\\CAB\\archived\\inside.txt", "i");
    windows.SetAttributes("D:\\CAB\\archived", kAttrDirectory | kAttrArchive);
    windows.AddFile("D:\\CAB\\secret\\inside.txt", "i");
    windows.SetAttributes("D:\\CAB\\secret", kAttrDirectory | kAttrHidden);
    windows.AddFolder("D:\\CAB\\nothing");
    Run();
    EXPECT_EQ(windows.Tree("C:\\Vorkalindex"),
              (std::vector<std::string>{"archived\\", "archived\\inside.txt", "nothing\\",
                                        "plain.txt", "readonly.txt"}));
    // The read-only bit is not carried over to the installed file.
    EXPECT_EQ(windows.Attributes("C:\\Vorkalindex\\readonly.txt"), kAttrArchive);
}

TEST_F(CopyRunTest, AFileOfExactlyFourGiBIsInstalled) {
    // Sets up D: anew, because the fixture's 700 MiB could not hold the file.
    windows.AddDrive('D', 8 * FakeWindows::kGiB, 0);
    windows.AddLargeFile("D:\\CAB\\four.bin", 4 * FakeWindows::kGiB);
    Run();
    // 4 GiB is 4294967296 bytes, or 4294967.296 thousand. A size cut to 32 bits would be 0, and
    // the file would be passed over as empty.
    EXPECT_EQ(progress.calls[2], "ShowProgress 4294967");
    EXPECT_EQ(progress.calls[3], "UpdateProgress 4294967 File: CAB\\four.bin");
    EXPECT_EQ(windows.FileSize("C:\\Vorkalindex\\four.bin"), 4 * FakeWindows::kGiB);
    EXPECT_TRUE(windows.IsPatternContent("C:\\Vorkalindex\\four.bin"));
}

TEST_F(CopyRunTest, AFileOverTwoGiBCountsWithItsRealSize) {
    windows.AddDrive('D', 8 * FakeWindows::kGiB, 0);
    windows.AddLargeFile("D:\\CAB\\three.bin", 3 * FakeWindows::kGiB);
    // One byte too few for the file. Read as a signed 32-bit number, 3 GiB would be negative and
    // would pass the space check.
    windows.AddDrive('E', 8 * FakeWindows::kGiB, 3 * FakeWindows::kGiB - 1);
    try {
        Run("E:\\Vorkalindex");
        FAIL() << "a 3 GiB file fitted into one byte less";
    } catch (const ProcessEnded&) {
    }
    EXPECT_EQ(state.TotalBytes, 3 * FakeWindows::kGiB);
}

TEST_F(CopyRunTest, PersianNamesInstallUnderTheirOwnNames) {
    windows.AddFile("D:\\CAB\\راهنما\\فایل.txt", "persian");
    windows.AddFile("D:\\CAB\\وركاليندكس.ini", "ini");
    Run();
    EXPECT_EQ(windows.Tree("C:\\Vorkalindex"),
              (std::vector<std::string>{"راهنما\\", "راهنما\\فایل.txt", "وركاليندكس.ini"}));
    // The file holds 7 bytes, which is 0.007 thousand and rounds to 0.
    EXPECT_EQ(progress.calls[3], "UpdateProgress 0 File: CAB\\راهنما\\فایل.txt");
}

struct ErrorCase {
    const char* name;
    std::function<void(FakeWindows&)> setUp;
    std::string text;
};

TEST(CopyRunErrorTest, ACopyErrorLeavesTheRunWithItsTextAndNoPartialFile) {
    // All faults strike b.txt, the second of three files. The read fault counts that file's bytes
    // alone, while the vanishing medium and the full disk count across the drive, so a.txt's 1500
    // bytes are added to land inside b.txt. A folder with the file's name is an error, unlike an
    // existing file, which is kept.
    const ErrorCase cases[] = {
        {"SourceHeldOpen", [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\b.txt"); },
         "Cannot open file \"D:\\CAB\\b.txt\". The process cannot access the file because it is "
         "being used by another process."},
        {"FolderInTheWay", [](FakeWindows& w) { w.AddFolder("C:\\Vorkalindex\\b.txt"); },
         "Cannot create file \"C:\\Vorkalindex\\b.txt\". Cannot create a file when that file "
         "already exists."},
        {"ReadError", [](FakeWindows& w) { w.FailReadsAfter("D:\\CAB\\b.txt", 70000); },
         "Stream read error"},
        {"MediumVanishes", [](FakeWindows& w) { w.VanishAfterRead('D', 1500 + 70000); },
         "Stream read error"},
        {"DiskFull", [](FakeWindows& w) { w.FailWritesAfter('C', 1500 + 70000); },
         "Stream write error"},
    };
    for (const ErrorCase& c : cases) {
        FakeWindows windows;
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetCurrentDirectory("D:\\");
        windows.AddFile("D:\\CAB\\a.txt", std::string(1500, 'a'));
        windows.AddFile("D:\\CAB\\b.txt", std::string(150000, 'b'));
        windows.AddFile("D:\\CAB\\c.txt", std::string(10, 'c'));
        c.setUp(windows);
        TInstallState state;
        InitInstallState(state, windows);
        RecordingProgress progress;

        try {
            RunInstall(state, windows, "C:\\Vorkalindex", progress);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const InstallError& error) {
            EXPECT_EQ(error.what(), c.text) << c.name;
        }

        EXPECT_EQ(progress.calls.back(), "PumpEvents") << c.name;
        // The position is 1500 + 150000 bytes, 151.5 thousand, rounded to the even 152. The
        // failing file's step is shown before its error is raised, and nothing follows its
        // PumpEvents.
        EXPECT_EQ(progress.calls[progress.calls.size() - 2], "UpdateProgress 152 File: CAB\\b.txt")
            << c.name;
        EXPECT_TRUE(windows.FileExists("C:\\Vorkalindex\\a.txt")) << c.name;
        // FileExists, not Exists: in the FolderInTheWay case the folder with this name is still
        // there.
        EXPECT_FALSE(windows.FileExists("C:\\Vorkalindex\\b.txt")) << c.name;
        // c.txt comes after the failing file in the listing, so it must not be installed, just as
        // in a copy of one file after the other.
        EXPECT_FALSE(windows.Exists("C:\\Vorkalindex\\c.txt")) << c.name;
        EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry)) << c.name;
        EXPECT_FALSE(state.Running) << c.name;
    }
}

TEST_F(CopyRunTest, ARunAfterAnErrorCountsNothingTwice) {
    AddSmallTree();
    // The limit lies below the tree's 4000 bytes, so the first run must fail; -1 lifts it again
    // for the second.
    windows.FailWritesAfter('C', 2000);
    EXPECT_EQ(RunToError(), "Stream write error");
    windows.FailWritesAfter('C', -1);

    // A recorder of its own keeps the first run's calls out of the comparison, while the state is
    // reused on purpose.
    RecordingProgress again;
    RunInstall(state, windows, "C:\\Vorkalindex", again);

    EXPECT_EQ(again.calls, (Calls{
                               "PumpEvents",
                               "HideNavigation",
                               "ShowProgress 4",
                               "UpdateProgress 2 File: CAB\\a.txt",
                               "PumpEvents",
                               "UpdateProgress 4 File: CAB\\docs\\readme.txt",
                               "PumpEvents",
                               "ShowFinished 5",
                           }));
    // The lists are built afresh by each run. Had the second run added to the first one's, there
    // would be four files and 8000 bytes.
    EXPECT_EQ(state.SourceFiles.size(), 2u);
    EXPECT_EQ(state.SourceFolders.size(), 2u);
    EXPECT_EQ(state.TotalBytes, 4000);
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\readme.txt"), std::string(2500, 'r'));
}

TEST_F(CopyRunTest, ACallDuringARunIsIgnored) {
    AddSmallTree();
    RecordingProgress inner;
    int pumps = 0;
    // The inner call is made from within the outer run, on the same state, at every pump: one at
    // the start and one after each of the two files. All three must be ignored, so an ignored call
    // may not end the outer run's hold on the state either.
    progress.onPump = [&] {
        ++pumps;
        RunInstall(state, windows, "C:\\Elsewhere", inner);
    };
    Run();
    EXPECT_EQ(pumps, 3);
    EXPECT_TRUE(inner.calls.empty());
    EXPECT_FALSE(windows.Exists("C:\\Elsewhere"));
    EXPECT_EQ(progress.calls.back(), "ShowFinished 5");
    EXPECT_EQ(state.SourceFiles.size(), 2u);
    EXPECT_FALSE(state.Running);
}

// The folder chooser may change the screen's path while the run looks at events; the run goes
// on into the destination it was started with.
TEST_F(CopyRunTest, ThePathChangedDuringTheRunIsNotItsDestination) {
    AddSmallTree();
    std::string path = "C:\\Vorkalindex";
    progress.onPump = [&] { path = "C:\\Elsewhere"; };
    // The variable itself is passed, and the first pump changes it before any folder is created. A
    // run that went on reading the caller's string would install into C:\Elsewhere.
    RunInstall(state, windows, path, progress);
    EXPECT_EQ(state.InstallDir, "C:\\Vorkalindex");
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\readme.txt"), std::string(2500, 'r'));
    EXPECT_FALSE(windows.Exists("C:\\Elsewhere"));
}

// Without its product folder a medium is no medium: nothing of the later steps may make an
// installation of nothing look finished.
TEST_F(CopyRunTest, AMediumWithoutTheProductFolderInstallsNothing) {
    // The font gives a later step something to do, so its absence from C: below shows that the
    // step was not reached.
    windows.AddFile("D:\\Fonts\\a.ttf", "font");
    EXPECT_THROW(Run(), ProcessEnded);
    EXPECT_EQ(progress.calls,
              (Calls{"PumpEvents", std::string("Warning: ") + text::kMediumRemoved}));
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex"));
    EXPECT_FALSE(windows.Exists("C:\\WINDOWS\\Fonts\\a.ttf"));
    EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

TEST_F(CopyRunTest, MovingTheCurrentFolderDuringTheRunChangesNothing) {
    AddSmallTree();
    windows.AddFile("D:\\Fonts\\a.ttf", "font");
    // Where the relative path CAB\docs\readme.txt would lead once the current folder has moved.
    // Its text differs from the medium's, so reading it would show in the installed file.
    windows.AddFile("C:\\WINDOWS\\CAB\\docs\\readme.txt", "decoy");
    progress.onPump = [&] { windows.SetCurrentDirectory("C:\\WINDOWS"); }; // the folder chooser
    Run();
    EXPECT_EQ(progress.calls[5], "UpdateProgress 4 File: CAB\\docs\\readme.txt");
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\docs\\readme.txt"), std::string(2500, 'r'));
    EXPECT_TRUE(windows.FileExists("C:\\WINDOWS\\Fonts\\a.ttf"));
    EXPECT_EQ(progress.calls.back(), "ShowFinished 5");
}

TEST_F(CopyRunTest, TheStartFolderIsCurrentAgainForTheScan) {
    windows.AddFile("D:\\setup\\CAB\\a.txt", "a");
    windows.SetCurrentDirectory("D:\\setup");
    InitInstallState(state, windows);
    windows.SetCurrentDirectory("C:\\WINDOWS");
    Run();
    // The run goes back to the start folder before it looks for CAB, and that folder is still
    // current when the run has ended.
    EXPECT_EQ(windows.CurrentDirectory(), "D:\\setup");
    EXPECT_TRUE(windows.FileExists("C:\\Vorkalindex\\a.txt"));
}

} // namespace
} // namespace vorkal

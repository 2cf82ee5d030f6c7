// A product file's name stands only for a whole copy: the bytes go to a temporary name beside
// it first, a killed run's leftovers are removed by the next run, and errors name the file the
// user knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "engine/steps/ProgramFiles.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

using Entries = std::vector<std::string>;

// A medium in D: with a large file at the top and a small one in docs\, started from its root.
class TemporaryNamesTest : public ::testing::Test {
  protected:
    TemporaryNamesTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddLargeFile("D:\\CAB\\big.bin", 300000);
        windows.AddFile("D:\\CAB\\docs\\readme.txt", "read me");
        windows.SetCurrentDirectory("D:\\");
        InitInstallState(state, windows);
    }

    std::string RunToError() {
        try {
            RunInstall(state, windows, "C:\\Vorkalindex", progress);
        } catch (const InstallError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the run ended without an error";
        return "";
    }

    FakeWindows windows;
    TInstallState state;
    RecordingProgress progress;
};

TEST_F(TemporaryNamesTest, AKilledRunsLeftoverIsRemovedAndTheFileInstalledWhole) {
    // What a run ended from the task list leaves: the first blocks under the temporary name.
    windows.AddFile("C:\\Vorkalindex\\big.bin.~vk", std::string(61440, 'x'));
    RunInstall(state, windows, "C:\\Vorkalindex", progress);
    EXPECT_EQ(windows.Tree("C:\\Vorkalindex"), (Entries{"big.bin", "docs\\", "docs\\readme.txt"}));
    EXPECT_TRUE(windows.IsPatternContent("C:\\Vorkalindex\\big.bin"));
}

TEST_F(TemporaryNamesTest, AFileThatAppearsDuringItsCopyIsKeptAndTheCopyDropped) {
    // Another program puts a file under the product name while the copy's blocks are written.
    progress.onPump = [this] {
        if (windows.Exists("C:\\Vorkalindex\\big.bin.~vk") &&
            !windows.Exists("C:\\Vorkalindex\\big.bin")) {
            windows.AddFile("C:\\Vorkalindex\\big.bin", "put there meanwhile");
        }
    };
    RunInstall(state, windows, "C:\\Vorkalindex", progress);
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\big.bin"), "put there meanwhile");
    EXPECT_EQ(windows.Tree("C:\\Vorkalindex"), (Entries{"big.bin", "docs\\", "docs\\readme.txt"}));
    EXPECT_EQ(progress.calls.back(), "ShowFinished 5");
}

TEST_F(TemporaryNamesTest, AFailedCopyLeavesNeitherNameBehind) {
    windows.FailReadsAfter("D:\\CAB\\big.bin", 100000);
    EXPECT_EQ(RunToError(), text::kReadError);
    EXPECT_EQ(windows.Tree("C:\\Vorkalindex"), (Entries{"docs\\"}));
}

TEST_F(TemporaryNamesTest, ACreationErrorNamesTheProductFile) {
    // A file where the docs folder belongs: the folder cannot be made, nor the file in it.
    windows.AddFile("C:\\Vorkalindex\\docs", "in the way");
    const std::string error = RunToError();
    EXPECT_EQ(error.find("Cannot create file \"C:\\Vorkalindex\\docs\\readme.txt\". "), 0u)
        << error;
    EXPECT_EQ(error.find(".~vk"), std::string::npos) << error;
}

TEST_F(TemporaryNamesTest, AFailedSizeQueryIsTheFilesError) {
    windows.FailSizeQuery("D:\\CAB\\big.bin", kErrorNotReady);
    EXPECT_EQ(RunToError(),
              "Cannot open file \"D:\\CAB\\big.bin\". " + windows.SystemMessage(kErrorNotReady));
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex\\big.bin"));
}

// The renames of the shipped .dat files and the writing of INSTALL.CFG never leave a moment
// without the earlier file.
class ReplacingTest : public ::testing::Test {
  protected:
    ReplacingTest() {
        windows.AddFile("C:\\Vorkalindex\\Vorkalindex.EXE", "earlier program");
        windows.AddFile("C:\\Vorkalindex\\Vorkalindex.dat", "new program");
        windows.AddFile("C:\\Vorkalindex\\Uninstall.EXE", "earlier uninstaller");
        windows.AddFile("C:\\Vorkalindex\\uninstall.dat", "new uninstaller");
        windows.AddFile("C:\\Vorkalindex\\INSTALL.CFG", "earlier configuration");
        InitInstallState(state, windows);
        state.InstallDir = "C:\\Vorkalindex";
    }

    FakeWindows windows;
    TInstallState state;
};

TEST_F(ReplacingTest, AShippedFileThatCannotMoveKeepsTheEarlierProgram) {
    windows.HoldOpen("C:\\Vorkalindex\\Vorkalindex.dat");
    PrepareProgramFiles(state, windows);
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\Vorkalindex.EXE"), "earlier program");
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\Uninstall.EXE"), "new uninstaller");
}

TEST_F(ReplacingTest, AConfigurationThatCannotBeWrittenWholeKeepsTheEarlierOne) {
    windows.FailWritesAfter('C', 10);
    PrepareProgramFiles(state, windows);
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\INSTALL.CFG"), "earlier configuration");
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex\\INSTALL.CFG.~vk"));
}

} // namespace
} // namespace vorkal

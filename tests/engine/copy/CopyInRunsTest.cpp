// Small files are copied in runs on two threads; what the person sees and what the run leaves
// must be those of a copy one file after the other. The fake runs the second thread's half of a
// run first, the order that differs most from the listing's.
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorkal {
namespace {

using Names = std::vector<std::string>;

// f00.txt to f09.txt of 100 bytes each, with big.bin of a whole block and more between f04 and
// f05, so the listing holds two runs of small files around a large one.
Names AddMedium(FakeWindows& windows) {
    windows.AddDrive('D', 700 << 20, 0);
    windows.SetCurrentDirectory("D:\\");
    Names listed;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "f0" + std::to_string(i) + ".txt";
        windows.AddFile("D:\\CAB\\" + name, std::string(100, static_cast<char>('a' + i)));
        listed.push_back(name);
        if (i == 4) {
            windows.AddFile("D:\\CAB\\f04b.bin", std::string(300000, 'B'));
            listed.push_back("f04b.bin");
        }
    }
    return listed;
}

// The files each progress step named, in the order shown.
Names Captions(const RecordingProgress& progress) {
    Names files;
    for (const std::string& call : progress.calls) {
        const size_t at = call.find("File: CAB\\");
        if (call.compare(0, 15, "UpdateProgress ") == 0 && at != std::string::npos) {
            files.push_back(call.substr(at + 10));
        }
    }
    return files;
}

TEST(CopyInRunsTest, TheProgressWalksTheListingInOrderAndEveryFileIsWhole) {
    FakeWindows windows;
    const Names listed = AddMedium(windows);
    TInstallState state;
    InitInstallState(state, windows);
    RecordingProgress progress;

    RunInstall(state, windows, "C:\\Vorkalindex", progress);

    EXPECT_EQ(Captions(progress), listed);
    for (const std::string& name : listed) {
        EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\" + name),
                  windows.FileContent("D:\\CAB\\" + name))
            << name;
    }
    EXPECT_EQ(progress.calls.back(), "ShowFinished 5");
}

struct HeldCase {
    const char* name;
    Names held;         // medium files another program holds open
    std::string failed; // the file the error names: the first held one in the listing
};

// Whichever thread meets a held file, and in whichever order, the error is the first one in the
// listing, the progress stops at it, and nothing partial is left.
TEST(CopyInRunsTest, TheFirstFailingFileInTheListingIsTheError) {
    const HeldCase cases[] = {
        {"InTheSecondHalf", {"f03.txt"}, "f03.txt"},
        {"InBothHalves", {"f04.txt", "f01.txt"}, "f01.txt"},
        {"InTheSecondRun", {"f08.txt", "f06.txt"}, "f06.txt"},
    };
    for (const HeldCase& c : cases) {
        FakeWindows windows;
        const Names listed = AddMedium(windows);
        for (const std::string& name : c.held) {
            windows.HoldOpen("D:\\CAB\\" + name);
        }
        TInstallState state;
        InitInstallState(state, windows);
        RecordingProgress progress;

        std::string error;
        try {
            RunInstall(state, windows, "C:\\Vorkalindex", progress);
        } catch (const InstallError& raised) {
            error = raised.what();
        }

        EXPECT_EQ(error.find("Cannot open file \"D:\\CAB\\" + c.failed + "\""), 0u)
            << c.name << ": " << error;
        const Names captions = Captions(progress);
        ASSERT_FALSE(captions.empty()) << c.name;
        EXPECT_EQ(captions.back(), c.failed) << c.name;
        for (const std::string& name : listed) {
            const std::string target = "C:\\Vorkalindex\\" + name;
            EXPECT_FALSE(windows.Exists(target + ".~vk")) << c.name << ": " << name;
            if (windows.Exists(target)) {
                EXPECT_EQ(windows.FileContent(target), windows.FileContent("D:\\CAB\\" + name))
                    << c.name << ": " << name;
            }
        }
        // What came before the failing file in the listing is in place.
        for (const std::string& name : listed) {
            if (name == c.failed) {
                break;
            }
            EXPECT_TRUE(windows.FileExists("C:\\Vorkalindex\\" + name)) << c.name << ": " << name;
        }
        EXPECT_FALSE(windows.FileExists("C:\\Vorkalindex\\" + c.failed)) << c.name;
    }
}

} // namespace
} // namespace vorkal

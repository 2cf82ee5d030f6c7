// A medium of many small files, which the run copies on two threads: whichever thread copies a
// file, and whenever the second one runs, the files take their names in the medium's order, the
// error is that of the first file in that order that failed, and no file after it is left,
// under its own name or a temporary one.
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vorkal {
namespace {

using Names = std::vector<std::string>;

constexpr int kFiles = 40;
const std::string kHeld =
    "The process cannot access the file because it is being used by another process.";

std::string FileName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    return name;
}

std::string Content(int i) {
    return std::string(100 + i, static_cast<char>('a' + i % 26));
}

Names FirstFiles(int count) {
    Names names;
    for (int i = 0; i < count; ++i) {
        names.push_back(FileName(i));
    }
    return names;
}

enum class Schedule { AtOnce, Late, OneThread };

struct AheadCase {
    const char* name;
    std::function<void(FakeWindows&)> inject;
    std::string error; // "" for a whole run
    int filesBefore;   // the files in place when the run ends; -1: as many as fitted
};

void PrintTo(const AheadCase& c, std::ostream* os) {
    *os << c.name;
}

// The medium of kFiles small files in D:, started from there.
void AddMedium(FakeWindows& windows, Schedule schedule) {
    windows.AddDrive('D', 700 << 20, 0);
    windows.SetCurrentDirectory("D:\\");
    for (int i = 0; i < kFiles; ++i) {
        windows.AddFile("D:\\CAB\\" + FileName(i), Content(i));
    }
    if (schedule == Schedule::Late) {
        windows.RunWorkersLate();
    } else if (schedule == Schedule::OneThread) {
        windows.RefuseWorkers();
    }
}

class CopyAheadRunTest : public ::testing::TestWithParam<AheadCase> {};

TEST_P(CopyAheadRunTest, NamesTakenInTheMediumsOrder) {
    const AheadCase& c = GetParam();
    for (const Schedule schedule : {Schedule::AtOnce, Schedule::Late, Schedule::OneThread}) {
        SCOPED_TRACE("schedule " + std::to_string(static_cast<int>(schedule)));
        FakeWindows windows;
        AddMedium(windows, schedule);
        c.inject(windows);
        TInstallState state;
        InitInstallState(state, windows);
        RecordingProgress progress;

        std::string error;
        try {
            RunInstall(state, windows, "C:\\Vorkalindex", progress);
        } catch (const InstallError& e) {
            error = e.what();
        }

        EXPECT_EQ(error, c.error);
        const Names present = windows.Tree("C:\\Vorkalindex");
        const int before = c.filesBefore >= 0 ? c.filesBefore : static_cast<int>(present.size());
        EXPECT_EQ(present, FirstFiles(before));
        for (int i = 0; i < before; ++i) {
            EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\" + FileName(i)), Content(i));
        }
        // The progress names every file up to the one that failed, in order, once.
        Names shown;
        for (const std::string& call : progress.calls) {
            const size_t at = call.find("File: CAB\\");
            if (call.compare(0, 15, "UpdateProgress ") == 0 && at != std::string::npos) {
                shown.push_back(call.substr(at + 10));
            }
        }
        EXPECT_EQ(shown, FirstFiles(c.error.empty() ? kFiles : before + 1));
    }
}

// The run copies the first ten of every run of files itself and the next fourteen on the
// second thread: f05 and f30 are among its own, f15 and f23 among the second thread's.
INSTANTIATE_TEST_SUITE_P(
    CopyAheadRunTest, CopyAheadRunTest,
    ::testing::Values(
        AheadCase{"Whole", [](FakeWindows&) {}, "", kFiles},
        AheadCase{"FailsOnThisThread", [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\f05.txt"); },
                  "Cannot open file \"D:\\CAB\\f05.txt\". " + kHeld, 5},
        AheadCase{"FailsAhead", [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\f15.txt"); },
                  "Cannot open file \"D:\\CAB\\f15.txt\". " + kHeld, 15},
        AheadCase{"FailsOnTheLastFileAhead",
                  [](FakeWindows& w) { w.FailReadsAfter("D:\\CAB\\f23.txt", 10); },
                  "Stream read error", 23},
        AheadCase{"FailsInALaterRun", [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\f30.txt"); },
                  "Cannot open file \"D:\\CAB\\f30.txt\". " + kHeld, 30},
        // Both threads meet a failing file; the one earlier in the medium is the error.
        AheadCase{"TheEarlierOfTwoFailures",
                  [](FakeWindows& w) {
                      w.HoldOpen("D:\\CAB\\f08.txt");
                      w.HoldOpen("D:\\CAB\\f12.txt");
                  },
                  "Cannot open file \"D:\\CAB\\f08.txt\". " + kHeld, 8},
        AheadCase{"TheDiskFillsAhead", [](FakeWindows& w) { w.FailWritesAfter('C', 2000); },
                  "Stream write error", -1}),
    [](const ::testing::TestParamInfo<AheadCase>& info) { return std::string(info.param.name); });

// A file there from the start is never copied, and one that another program writes while the
// second thread holds its copy (f15, as the next file is opened) keeps its bytes: the copy is
// discarded.
TEST(CopyAheadExistingTest, ExistingFilesAreNeverOverwritten) {
    for (const Schedule schedule : {Schedule::AtOnce, Schedule::Late, Schedule::OneThread}) {
        SCOPED_TRACE("schedule " + std::to_string(static_cast<int>(schedule)));
        FakeWindows windows;
        AddMedium(windows, schedule);
        windows.AddFile("C:\\Vorkalindex\\f14.txt", "mine before");
        bool written = false;
        // Looks before every open until it acts.
        std::function<void()> watch = [&] {
            if (!windows.Exists("C:\\Vorkalindex\\f15.txt.~vk")) {
                windows.BeforeCall("OpenFile", watch);
                return;
            }
            written = true;
            uint32_t error = 0;
            auto file = windows.OpenFile("C:\\Vorkalindex\\f15.txt", FileAccess::CreateNew, error);
            ASSERT_TRUE(file) << error;
            ASSERT_EQ(file->Write("mine during", 11), 11u);
        };
        windows.BeforeCall("OpenFile", watch);
        TInstallState state;
        InitInstallState(state, windows);
        RecordingProgress progress;

        RunInstall(state, windows, "C:\\Vorkalindex", progress);

        // One thread gives each copy its name before it opens the next file.
        EXPECT_EQ(written, schedule != Schedule::OneThread);
        EXPECT_EQ(windows.Tree("C:\\Vorkalindex"), FirstFiles(kFiles));
        for (int i = 0; i < kFiles; ++i) {
            const std::string expected = i == 14              ? "mine before"
                                         : i == 15 && written ? "mine during"
                                                              : Content(i);
            EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\" + FileName(i)), expected) << i;
        }
    }
}

// Events are looked at only while no copy waits under a temporary name: a Yes to the quit
// confirmation ends the process at once, and would leave such a copy behind.
TEST(CopyAheadEventsTest, NoCopyWaitsWhileEventsAreLookedAt) {
    for (const Schedule schedule : {Schedule::AtOnce, Schedule::Late}) {
        SCOPED_TRACE("schedule " + std::to_string(static_cast<int>(schedule)));
        FakeWindows windows;
        AddMedium(windows, schedule);
        TInstallState state;
        InitInstallState(state, windows);
        RecordingProgress progress;
        int pumps = 0;
        Names waiting;
        progress.onPump = [&] {
            ++pumps;
            if (!windows.DirectoryExists("C:\\Vorkalindex")) {
                return;
            }
            for (const std::string& path : windows.Tree("C:\\Vorkalindex")) {
                if (path.find(".~vk") != std::string::npos) {
                    waiting.push_back(path);
                }
            }
        };

        RunInstall(state, windows, "C:\\Vorkalindex", progress);

        EXPECT_EQ(waiting, Names{});
        // Still once for each run of files at least.
        EXPECT_GE(pumps, kFiles / 24);
    }
}

} // namespace
} // namespace vorkal

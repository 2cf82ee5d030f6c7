// What unattended starts use of the real system: the log file added to from two handles at once,
// never written through a folder, the product's one run at a time, the account and the clock.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// Two writers (the first copy of the program and the copy started for rights) add their lines
// at the end of the same log, and an existing log keeps what it held.
TEST(Win32AppendFile, TwoWritersAddAtTheEndOfWhatTheFileHeld) {
    ScratchFolder scratch;
    Win32Platform platform;
    const std::string log = scratch / "setup.log";
    {
        uint32_t error = 0;
        auto first = platform.OpenAppendFile(log, error);
        ASSERT_NE(first, nullptr) << error;
        EXPECT_TRUE(first->Append("earlier\r\n"));
    }
    uint32_t error = 0;
    auto first = platform.OpenAppendFile(log, error);
    ASSERT_NE(first, nullptr) << error;
    auto second = platform.OpenAppendFile(log, error);
    ASSERT_NE(second, nullptr) << "a second writer is let in: " << error;
    EXPECT_TRUE(first->Append("one\r\n"));
    EXPECT_TRUE(second->Append("two\r\n"));
    EXPECT_TRUE(first->Append("three\r\n"));
    first.reset();
    second.reset();
    EXPECT_EQ(test::ReadBytes(log), "earlier\r\none\r\ntwo\r\nthree\r\n");
}

TEST(Win32AppendFile, AFolderOrAMissingFolderIsNoLog) {
    ScratchFolder scratch;
    Win32Platform platform;
    test::MakeFolder(scratch / "folder");
    uint32_t error = 0;
    EXPECT_EQ(platform.OpenAppendFile(scratch / "folder", error), nullptr);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(platform.OpenAppendFile(scratch / "missing\\setup.log", error), nullptr);
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
}

// A second name of a file, which anyone could have given to a file of the system's, is no log.
TEST(Win32AppendFile, AFileWithASecondNameIsRefused) {
    ScratchFolder scratch;
    Win32Platform platform;
    const std::string original = scratch / "original.txt";
    const std::string second = scratch / "second.log";
    test::WriteBytes(original, "kept");
    ASSERT_TRUE(CreateHardLinkW(ToUtf16(second).c_str(), ToUtf16(original).c_str(), nullptr));
    uint32_t error = 0;
    EXPECT_EQ(platform.OpenAppendFile(second, error), nullptr);
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(test::ReadBytes(original), "kept");
}

// The claim is held for the life of the process, so any later claim, as another start of the
// program would make, is refused.
TEST(Win32SingleRun, AClaimHeldRefusesTheNext) {
    Win32Platform platform;
    EXPECT_TRUE(platform.ClaimSingleRun());
    Win32Platform another;
    EXPECT_FALSE(another.ClaimSingleRun());
}

TEST(Win32Account, NamesTheAccountThatRunsTheTests) {
    Win32Platform platform;
    const std::string account = platform.AccountName();
    EXPECT_NE(account.find('\\'), std::string::npos) << account;
    EXPECT_FALSE(platform.RunsAsSystemAccount());
    const LocalTime now = platform.CurrentTime();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
}

} // namespace
} // namespace vorkal

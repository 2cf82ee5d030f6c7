// What unattended starts use of the real system: the log file added to from two handles at once,
// never written through a folder, opened through no link by a process with rights, handed to
// the copy started for rights; the product's one run at a time, the account and the clock.
#include <gtest/gtest.h>

#include <vector>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// Both ways of opening a log: at the name, and through no link at all.
class Win32AppendFile : public ::testing::TestWithParam<LinkRule> {};

INSTANTIATE_TEST_SUITE_P(Rules, Win32AppendFile,
                         ::testing::Values(LinkRule::LastPart, LinkRule::EveryPart),
                         [](const ::testing::TestParamInfo<LinkRule>& info) {
                             return info.param == LinkRule::LastPart ? "AtTheName"
                                                                     : "ThroughNoLink";
                         });

// Two writers (the first copy of the program and the copy started for rights) add their lines
// at the end of the same log, and an existing log keeps what it held.
TEST_P(Win32AppendFile, TwoWritersAddAtTheEndOfWhatTheFileHeld) {
    ScratchFolder scratch;
    Win32Platform platform;
    const std::string log = scratch / "setup.log";
    {
        uint32_t error = 0;
        auto first = platform.OpenAppendFile(log, GetParam(), error);
        ASSERT_NE(first, nullptr) << error;
        EXPECT_TRUE(first->Append("earlier\r\n"));
    }
    uint32_t error = 0;
    auto first = platform.OpenAppendFile(log, GetParam(), error);
    ASSERT_NE(first, nullptr) << error;
    auto second = platform.OpenAppendFile(log, GetParam(), error);
    ASSERT_NE(second, nullptr) << "a second writer is let in: " << error;
    EXPECT_TRUE(first->Append("one\r\n"));
    EXPECT_TRUE(second->Append("two\r\n"));
    EXPECT_TRUE(first->Append("three\r\n"));
    first.reset();
    second.reset();
    EXPECT_EQ(test::ReadBytes(log), "earlier\r\none\r\ntwo\r\nthree\r\n");
}

TEST_P(Win32AppendFile, AFolderOrAMissingFolderIsNoLog) {
    ScratchFolder scratch;
    Win32Platform platform;
    test::MakeFolder(scratch / "folder");
    uint32_t error = 0;
    EXPECT_EQ(platform.OpenAppendFile(scratch / "folder", GetParam(), error), nullptr);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(platform.OpenAppendFile(scratch / "missing\\setup.log", GetParam(), error), nullptr);
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
}

// A name relative to the current folder, and one spelled with "..", is the file it names.
TEST_P(Win32AppendFile, ARelativeNameIsTheFileInTheCurrentFolder) {
    ScratchFolder scratch;
    Win32Platform platform;
    test::MakeFolder(scratch / "work");
    const std::string previous = platform.CurrentDirectory();
    ASSERT_TRUE(platform.SetCurrentDirectory(scratch / "work"));
    uint32_t error = 0;
    auto log = platform.OpenAppendFile("setup.log", GetParam(), error);
    auto above = platform.OpenAppendFile("..\\work\\..\\above.log", GetParam(), error);
    platform.SetCurrentDirectory(previous);
    ASSERT_NE(log, nullptr);
    ASSERT_NE(above, nullptr) << error;
    EXPECT_TRUE(log->Append("here"));
    EXPECT_TRUE(above->Append("above"));
    log.reset();
    above.reset();
    EXPECT_EQ(test::ReadBytes(scratch / "work\\setup.log"), "here");
    EXPECT_EQ(test::ReadBytes(scratch / "above.log"), "above");
}

// A second name of a file, which anyone could have given to a file of the system's, is no log.
TEST_P(Win32AppendFile, AFileWithASecondNameIsRefused) {
    ScratchFolder scratch;
    Win32Platform platform;
    const std::string original = scratch / "original.txt";
    const std::string second = scratch / "second.log";
    test::WriteBytes(original, "kept");
    ASSERT_TRUE(CreateHardLinkW(ToUtf16(second).c_str(), ToUtf16(original).c_str(), nullptr));
    uint32_t error = 0;
    EXPECT_EQ(platform.OpenAppendFile(second, GetParam(), error), nullptr);
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(test::ReadBytes(original), "kept");
}

// The log the first copy opened is what the copy it starts for rights writes to: taken from the
// first copy through its handle, after the first copy's own line.
TEST(Win32HandedLog, TheCopyStartedForRightsWritesToTheFirstCopysFile) {
    ScratchFolder scratch;
    const std::string log = scratch / "handed.log";
    ASSERT_EQ(test::RunProgram(L"\"" + ToUtf16(test::FixturePath("handlog.exe")) + L"\" \"" +
                                   ToUtf16(log) + L"\"",
                               scratch.Path()),
              0u);
    EXPECT_EQ(test::ReadBytes(log), "first copy\r\ncopy for rights\r\n");
}

// A copy that says it was started for rights, by a process that is not the program's first copy
// (here the tests), takes no handle of that process, however the handle's number is spelled.
TEST(Win32HandedLog, IsTakenOnlyFromTheProgramsOwnFirstCopy) {
    ScratchFolder scratch;
    Win32Platform platform;
    uint32_t error = 0;
    auto log = platform.OpenAppendFile(scratch / "tests.log", LinkRule::LastPart, error);
    ASSERT_NE(log, nullptr);
    const std::wstring program = L"\"" + ToUtf16(test::FixturePath("handlog.exe")) + L"\"";
    for (const std::string& handed : {log->HandOver(), std::string("x1"), std::string("")}) {
        SCOPED_TRACE(handed);
        EXPECT_EQ(test::RunProgram(program + L" /relaunched-for-rights /medium=C:\\ /log-from=" +
                                       ToUtf16(handed),
                                   scratch.Path()),
                  3u);
    }
    EXPECT_EQ(test::ReadBytes(scratch / "takeerror.txt"), std::to_string(ERROR_INVALID_PARAMETER));
    log.reset();
    EXPECT_EQ(test::ReadBytes(scratch / "tests.log"), "");
}

enum ClaimOutcome : DWORD { kClaimed = 0, kTaken = 1, kFailed = 2 };

// What a start of the program of its own gets when it claims the one installation at a time.
DWORD ClaimInAnotherProcess() {
    return test::RunProgram(L"\"" + ToUtf16(test::FixturePath("claimrun.exe")) + L"\"",
                            test::FixturePath(""));
}

// Where the system has no private namespaces (Windows XP, and Wine, whose boundary functions
// give nothing), the lock has a global name: what another account or another kind of object
// holds under it is no installation, and stops the start.
TEST(Win32SingleRun, AnObjectPlantedUnderTheGlobalNameStopsTheStart) {
    if (!test::RunningOnWine()) {
        GTEST_SKIP() << "the global name is the lock only where there are no private namespaces";
    }
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"Global\\VorkalindexSetupRun");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(ClaimInAnotherProcess(), static_cast<DWORD>(kFailed)) << "another type";
    CloseHandle(event);
    // A mutex owned by the account that runs the tests, not by the administrators.
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    std::vector<BYTE> user(256);
    DWORD length = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), 256, &length));
    CloseHandle(token);
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorOwner(
        &descriptor, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, FALSE));
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), &descriptor, FALSE};
    const HANDLE mutex = CreateMutexW(&attributes, FALSE, L"Global\\VorkalindexSetupRun");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(ClaimInAnotherProcess(), static_cast<DWORD>(kFailed)) << "a user's mutex";
    CloseHandle(mutex);
    EXPECT_EQ(ClaimInAnotherProcess(), static_cast<DWORD>(kClaimed)) << "nothing in the way";
}

// The claim is held for the life of the process, so any later claim, as another start of the
// program would make, is told another installation runs.
TEST(Win32SingleRun, AClaimHeldIsTakenForTheNext) {
    Win32Platform platform;
    ASSERT_EQ(platform.ClaimSingleRun(), SingleRun::Claimed);
    Win32Platform another;
    EXPECT_EQ(another.ClaimSingleRun(), SingleRun::Taken);
    EXPECT_EQ(ClaimInAnotherProcess(), static_cast<DWORD>(kTaken));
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

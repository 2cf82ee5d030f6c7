// The person who started the program, as the copy it starts for rights takes them from the
// first copy: their shell folders and their rights, and only from the program's own first copy.
#include <gtest/gtest.h>

#include <string>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// What the copy started for rights wrote, once it has written it.
std::string PersonRecord(const ScratchFolder& scratch) {
    const std::string record = scratch / "person.txt";
    EXPECT_TRUE(test::WaitFor(
        [&] { return GetFileAttributesW(ToUtf16(record).c_str()) != INVALID_FILE_ATTRIBUTES; },
        30000));
    return test::ReadBytes(record);
}

// The first copy ends right after starting the copy for rights, as the wizard without switches
// does; that copy still takes the person (here the account the tests run as, with its own
// folders) and returns to its own rights after acting as them.
TEST(Win32StartingPerson, TheCopyForRightsTakesThePersonWhoStartedTheFirstCopy) {
    ScratchFolder scratch;
    Win32Platform platform;
    ASSERT_EQ(test::RunProgram(L"\"" + ToUtf16(test::FixturePath("takeperson.exe")) + L"\"",
                               scratch.Path()),
              0u);
    const std::string desktop = platform.ShellFolderPath(ShellFolder::Desktop);
    const std::string startMenu = platform.ShellFolderPath(ShellFolder::StartMenu);
    ASSERT_FALSE(desktop.empty());
    ASSERT_NE(desktop, startMenu);
    EXPECT_EQ(PersonRecord(scratch), "desktop=" + desktop + "\r\nstartmenu=" + startMenu +
                                         "\r\nacted=0\r\nacting=yes\r\nreverted=yes\r\n");
}

// A copy that says it was started for rights by a process that is not the program's first copy
// (here the tests) takes nobody's rights.
TEST(Win32StartingPerson, IsTakenOnlyFromTheProgramsOwnFirstCopy) {
    ScratchFolder scratch;
    EXPECT_EQ(test::RunProgram(L"\"" + ToUtf16(test::FixturePath("takeperson.exe")) +
                                   L"\" /relaunched-for-rights /medium=C:\\",
                               scratch.Path()),
              3u);
    EXPECT_EQ(PersonRecord(scratch), "refused=" + std::to_string(ERROR_ACCESS_DENIED) + "\r\n");
}

} // namespace
} // namespace vorkal

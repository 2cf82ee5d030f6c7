// The folder chooser's drives and current folder against the real system, with the error
// codes the fake gives for the same cases.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::MakeFolder;
using test::ScratchFolder;
using test::WriteBytes;

// The current folder belongs to the whole process, so the test remembers it first and goes back to
// it as its last step.
TEST(Win32Drives, EnterAndQueryTheCurrentFolder) {
    Win32Platform platform;
    ScratchFolder scratch;
    const std::string previous = platform.CurrentDirectory();
    MakeFolder(scratch.Path() + "\\inner");
    WriteBytes(scratch.Path() + "\\file.txt", "x");

    ASSERT_EQ(platform.EnterDirectory(scratch.Path() + "\\inner"), 0u);
    std::string current;
    ASSERT_EQ(platform.QueryCurrentDirectory(current), 0u);
    EXPECT_EQ(current, platform.CurrentDirectory());
    EXPECT_EQ(current, scratch.Path() + "\\inner");

    // A missing last part and a missing parent give different codes, so the two cases are told
    // apart.
    EXPECT_EQ(platform.EnterDirectory(scratch.Path() + "\\gone"), kErrorFileNotFound);
    EXPECT_EQ(platform.EnterDirectory(scratch.Path() + "\\gone\\deeper"), kErrorPathNotFound);
    // 267 is ERROR_DIRECTORY: the path exists but names a file.
    EXPECT_EQ(platform.EnterDirectory(scratch.Path() + "\\file.txt"), 267u);
    // A refused folder leaves the current folder where it was.
    ASSERT_EQ(platform.QueryCurrentDirectory(current), 0u);
    EXPECT_EQ(current, scratch.Path() + "\\inner");

    // Windows does not delete a folder that is a process's current one, so the test leaves inner
    // before scratch goes out of scope.
    ASSERT_EQ(platform.EnterDirectory(previous), 0u);
}

TEST(Win32Drives, ListsTheSystemsDrivesInLetterOrder) {
    Win32Platform platform;
    const std::vector<DriveEntry> drives = platform.Drives();
    const DWORD mask = GetLogicalDrives();
    size_t letters = 0;
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A:, so a mask of 0xC counts two letters, C: and D:.
        letters += (mask >> i) & 1u;
    }
    // Equal counts, letters all in the mask and strictly rising order together prove the list has
    // no gap or duplicate.
    ASSERT_EQ(drives.size(), letters);
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_TRUE(mask & (1u << (drives[i].letter - 'A'))) << drives[i].letter;
        if (i > 0) {
            EXPECT_LT(drives[i - 1].letter, drives[i].letter);
        }
        const std::wstring root = {static_cast<wchar_t>(drives[i].letter), L':', L'\\'};
        EXPECT_EQ(drives[i].fixed, GetDriveTypeW(root.c_str()) == DRIVE_FIXED) << drives[i].letter;
        // A fixed drive's label depends on the machine, so only the empty label of the others is
        // checked.
        if (!drives[i].fixed) {
            EXPECT_EQ(drives[i].label, "") << drives[i].letter;
        }
    }
}

} // namespace
} // namespace vorkal

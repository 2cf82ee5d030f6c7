// Free and total space by drive number, as the run and the destination screen ask for it.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

// A drive letter that names no drive here, or 0 when every letter is taken.
uint8_t UnmappedDrive() {
    const DWORD drives = GetLogicalDrives();
    for (int letter = 'Q'; letter <= 'Y'; ++letter)
        if (!(drives & (1u << (letter - 'A'))))
            return static_cast<uint8_t>(letter - 64);
    return 0;
}

TEST(Win32DiskSpace, DriveCByNumber) {
    Win32Platform platform;
    ULARGE_INTEGER freeToCaller, total;
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &freeToCaller, &total, nullptr));

    const int64_t size = platform.DiskSize(3);
    const int64_t free = platform.DiskFree(3);
    EXPECT_EQ(size, static_cast<int64_t>(total.QuadPart));
    // The character of a lower-case drive letter names the same drive.
    EXPECT_EQ(platform.DiskSize('c' - 64), size);
    EXPECT_GT(free, 0);
    EXPECT_LE(free, size);
}

TEST(Win32DiskSpace, DriveZeroIsTheCurrentFoldersDrive) {
    Win32Platform platform;
    const std::string previous = platform.CurrentDirectory();
    const DWORD drives = GetLogicalDrives();
    for (const char* root : {"C:\\", "Z:\\"}) {
        if (!(drives & (1u << (root[0] - 'A'))))
            continue;
        ASSERT_TRUE(platform.SetCurrentDirectory(root));
        const uint8_t number = static_cast<uint8_t>(root[0] - 64);
        EXPECT_EQ(platform.DiskSize(0), platform.DiskSize(number)) << root;
        EXPECT_GE(platform.DiskFree(0), 0) << root;
    }
    ASSERT_TRUE(platform.SetCurrentDirectory(previous));
}

TEST(Win32DiskSpace, NoDriveGivesMinusOne) {
    Win32Platform platform;
    const uint8_t unmapped = UnmappedDrive();
    ASSERT_NE(unmapped, 0) << "every drive letter from Q: to Y: is in use";
    // Beside an unused letter: numbers whose character (number + 64, in 8 bits) is no letter.
    for (const uint8_t drive : {unmapped, uint8_t{200}, uint8_t{27}, uint8_t{255}}) {
        EXPECT_EQ(platform.DiskFree(drive), -1) << int{drive};
        EXPECT_EQ(platform.DiskSize(drive), -1) << int{drive};
    }
}

} // namespace
} // namespace vorkal

/*
 * Checks how ScanSourceFolder turns the CAB folder of a medium into the install state's lists of
 * folders, files and sizes, and their total. Each test lays out a fake medium, records the start
 * folder through InitInstallState, scans from the empty relative path and compares the lists
 * exactly, order included. SourceFiles and SourceSizes run in parallel, so an entry left out of
 * one must be left out of the other.
 */
#include "engine/medium/SourceScan.h"
#include "engine/core/InstallState.h"
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

constexpr int64_t kGiB = FakeWindows::kGiB;

// The current directory is set before InitInstallState because the state takes its start folder
// from it; the scan later looks for CAB there.
class SourceScanTest : public ::testing::Test {
  protected:
    SourceScanTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetCurrentDirectory("D:\\");
        InitInstallState(state, windows);
    }
    FakeWindows windows;
    TInstallState state;
};

// What the scan should make of an entry: leave it out, list it as a file, or list it as a folder
// and go into it.
enum class Listed { None, File, Folder };

struct EntryCase {
    const char* name;
    uint32_t attributes;
    int64_t size;
    Listed listed;
};

// Hidden and system entries are left out, and so are empty files, while read-only, archive and
// other bits make no difference. Sizes of 4 and 8 GiB are multiples of 2^32, so a size cut to 32
// bits would read as zero and the file would be taken for an empty one.
TEST(SourceScanEntryTest, EachEntryIsTakenByItsAttributesAndSize) {
    const EntryCase cases[] = {
        {"Archive", kAttrArchive, 10, Listed::File},
        {"ReadOnly", kAttrReadOnly, 10, Listed::File},
        {"NoBits", 0, 10, Listed::File},
        {"Hidden", kAttrHidden | kAttrArchive, 10, Listed::None},
        {"System", kAttrSystem, 10, Listed::None},
        {"Empty", kAttrArchive, 0, Listed::None},
        {"Over2GiB", kAttrArchive, 3 * kGiB, Listed::File},
        {"Exactly4GiB", kAttrArchive, 4 * kGiB, Listed::File},
        {"Exactly8GiB", kAttrArchive, 8 * kGiB, Listed::File},
        {"Folder", kAttrDirectory, 0, Listed::Folder},
        {"ReadOnlyFolder", kAttrDirectory | kAttrReadOnly, 0, Listed::Folder},
        {"ArchiveFolder", kAttrDirectory | kAttrArchive, 0, Listed::Folder},
        {"NotIndexedFolder", kAttrDirectory | 0x2000, 0, Listed::Folder},
        {"HiddenFolder", kAttrDirectory | kAttrHidden, 0, Listed::None},
        {"SystemFolder", kAttrDirectory | kAttrSystem, 0, Listed::None},
    };
    for (const EntryCase& c : cases) {
        // A fresh system and state for each case keep one case's entries out of the next one's
        // lists and total.
        FakeWindows windows;
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetCurrentDirectory("D:\\");
        TInstallState state;
        InitInstallState(state, windows);
        const std::string path = std::string("D:\\CAB\\") + c.name;
        if (c.attributes & kAttrDirectory) {
            // The five-byte file inside shows whether the scan went in: a listed folder brings its
            // content along, a hidden or system one hides it too. The case's own size is not used
            // for folders.
            windows.AddFile(path + "\\inside.txt", "12345");
            windows.SetAttributes(path, c.attributes);
        } else {
            windows.AddLargeFile(path, c.size, c.attributes);
        }

        ScanSourceFolder(state, windows, "");

        std::vector<std::string> folders;
        std::vector<std::string> files;
        std::vector<int64_t> sizes;
        if (c.listed == Listed::Folder) {
            folders = {c.name};
            files = {std::string(c.name) + "\\inside.txt"};
            sizes = {5};
        } else if (c.listed == Listed::File) {
            files = {c.name};
            sizes = {c.size};
        }
        EXPECT_EQ(state.SourceFolders, folders) << c.name;
        EXPECT_EQ(state.SourceFiles, files) << c.name;
        EXPECT_EQ(state.SourceSizes, sizes) << c.name;
        // sizes[0] is read only when something is listed; for the None cases the vector is empty.
        EXPECT_EQ(state.TotalBytes, c.listed == Listed::None ? 0 : sizes[0]) << c.name;
    }
}

TEST_F(SourceScanTest, FoldersComeBeforeTheirContentInSearchOrder) {
    windows.AddFile("D:\\CAB\\a.txt", "a");
    windows.AddFile("D:\\CAB\\docs\\x\\y.txt", "yy");
    windows.AddFile("D:\\CAB\\b.txt", "bbb");
    windows.AddFolder("D:\\CAB\\docs\\empty");

    ScanSourceFolder(state, windows, "");

    // A folder is entered where the search finds it, so the content of docs stands between a.txt
    // and b.txt. Paths are relative to CAB, and an empty folder is listed as well.
    EXPECT_EQ(state.SourceFolders, (std::vector<std::string>{"docs", "docs\\x", "docs\\empty"}));
    EXPECT_EQ(state.SourceFiles, (std::vector<std::string>{"a.txt", "docs\\x\\y.txt", "b.txt"}));
    EXPECT_EQ(state.SourceSizes, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(state.TotalBytes, 6);
}

TEST_F(SourceScanTest, FollowsTheFileSystemsOrder) {
    windows.SetSearchOrder(SearchOrder::Reversed);
    windows.AddFile("D:\\CAB\\a.txt", "a");
    windows.AddFile("D:\\CAB\\docs\\y.txt", "yy");
    windows.AddFile("D:\\CAB\\docs\\z.txt", "zz");
    windows.AddFile("D:\\CAB\\b.txt", "bbb");

    ScanSourceFolder(state, windows, "");

    // The reversed order holds inside docs as well as at the top, so the scan neither sorts names
    // nor puts files ahead of folders.
    EXPECT_EQ(state.SourceFiles,
              (std::vector<std::string>{"b.txt", "docs\\z.txt", "docs\\y.txt", "a.txt"}));
}

TEST_F(SourceScanTest, FindsTheMediumFromTheStartFolderWhereverTheCurrentFolderIs) {
    windows.AddFile("D:\\setup\\CAB\\a.txt", "a");
    windows.AddFile("C:\\WINDOWS\\CAB\\decoy.txt", "decoy");
    windows.SetCurrentDirectory("D:\\setup");
    InitInstallState(state, windows);
    windows.SetCurrentDirectory("C:\\WINDOWS");

    ScanSourceFolder(state, windows, "");

    EXPECT_EQ(state.SourceFiles, std::vector<std::string>{"a.txt"});
}

TEST_F(SourceScanTest, AMediumWithoutTheProductFolderListsNothing) {
    windows.AddFile("D:\\setup.exe", "MZ");
    // A missing CAB folder is no error here: the scan returns with empty lists, and setup.exe
    // beside it is not picked up.
    ScanSourceFolder(state, windows, "");
    EXPECT_TRUE(state.SourceFolders.empty());
    EXPECT_TRUE(state.SourceFiles.empty());
    EXPECT_EQ(state.TotalBytes, 0);
}

} // namespace
} // namespace vorkal

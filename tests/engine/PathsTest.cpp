/*
 * Checks the text rules for Windows paths and the attribute filter of the folder search. Four of
 * the five tests walk a table of inputs and expected results and stream the input into the failure
 * message, so a broken row names itself.
 */
#include "engine/Paths.h"
#include "engine/DirectorySearch.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

// An empty folder adds no backslash, so the name stays relative, while an empty name still gets
// one.
TEST(PathsTest, JoinPutsOneBackslashBetween) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"C:\\Vorkalindex", "docs\\a.txt", "C:\\Vorkalindex\\docs\\a.txt"},
        {"C:\\", "a.txt", "C:\\a.txt"},
        {"D:\\setup\\", "CAB", "D:\\setup\\CAB"},
        {"", "CAB\\a.txt", "CAB\\a.txt"},
        {"CAB", "", "CAB\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
    }
}

// The cut falls after the last backslash or, without one, after the drive's colon.
TEST(PathsTest, FolderPartKeepsTheTrailingBackslash) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Vorkalindex\\Vorkalindex.exe", "C:\\Vorkalindex\\"},
        {"C:\\a.exe", "C:\\"},
        {"C:a.exe", "C:"},
        {"a.exe", ""},
        {"C:\\Vorkalindex\\", "C:\\Vorkalindex\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    }
}

// Case is not folded: C gives 67 - 64 = 3, but c gives 99 - 64 = 35. An empty path counts as
// character 0, and 0 - 64 wraps to 192.
TEST(PathsTest, DriveNumberIsTheFirstCharacterMinus64In8Bits) {
    struct Case {
        const char* path;
        uint8_t number;
    } cases[] = {
        {"A:\\x", 1}, {"C:\\Vorkalindex", 3}, {"c:\\Vorkalindex", 35},
        {"Z:\\", 26}, {"@:\\x", 0},           {"\\Vorkalindex", 28},
        {"", 192},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DriveNumber(c.path), c.number) << c.path;
    }
}

TEST(PathsTest, SameNameIgnoresCaseOnly) {
    EXPECT_TRUE(SameName("uninstall.DAT", "Uninstall.dat"));
    EXPECT_TRUE(SameName("وركاليندكس.lnk", "وركاليندكس.LNK"));
    EXPECT_FALSE(SameName("a.txt", "a.txt "));
    EXPECT_FALSE(SameName("a.txt", "b.txt"));
}

// Only some bits need the mask: archive and 0x2000 pass even a mask of 0, a directory does not.
// One lacking bit is enough to fail, as for a hidden directory.
TEST(DirectorySearchTest, MaskKeepsOutOnlyTheBitsItLacks) {
    struct Case {
        uint32_t attributes;
        uint32_t mask;
        bool passes;
    } cases[] = {
        {kAttrArchive, kSearchFolders, true},
        {kAttrReadOnly, kSearchFolders, true},
        {kAttrDirectory, kSearchFolders, true},
        {kAttrDirectory | kAttrArchive, kSearchFolders, true},
        {kAttrHidden, kSearchFolders, false},
        {kAttrSystem | kAttrArchive, kSearchFolders, false},
        {kAttrDirectory | kAttrHidden, kSearchFolders, false},
        {kAttrVolume, kSearchFolders, false},
        {kAttrHidden | kAttrSystem, kSearchEverything, true},
        {kAttrDirectory, 0, false},
        {kAttrArchive | 0x2000, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassesMask(c.attributes, c.mask), c.passes)
            << "attributes " << c.attributes << " mask " << c.mask;
    }
}

} // namespace
} // namespace vorkal

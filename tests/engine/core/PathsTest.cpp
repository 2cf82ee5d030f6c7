/*
 * Pins down how paths are joined, split and compared, and which directory entries a search mask
 * lets through. Each test runs a table of literal cases through free functions that work on their
 * arguments alone, so no case needs a file on disk. Name comparison is checked both directly and
 * through the keys, which have to agree.
 */
#include "engine/core/Paths.h"
#include "engine/medium/DirectorySearch.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

// A backslash is added only when the folder is not empty and does not already end in one. An empty
// name still gets it: CAB and nothing give CAB\, while nothing and CAB\a.txt stay relative.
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

// The cut comes just after the last backslash or, failing that, after the drive's colon, so
// C:a.exe gives C: and not C:\, which would be another folder. A bare name gives an empty folder.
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

// The character is not folded or checked to be a drive letter: C is 67 - 64 = 3, but c is 99 - 64
// = 35. A leading backslash gives 92 - 64 = 28. An empty path counts as character 0, and -64 wraps
// to 192 in 8 bits.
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

// A trailing space makes a different name; nothing is trimmed before comparing.
TEST(PathsTest, SameNameIgnoresCaseOnly) {
    EXPECT_TRUE(SameName("uninstall.DAT", "Uninstall.dat"));
    EXPECT_TRUE(SameName("وركاليندكس.lnk", "وركاليندكس.LNK"));
    EXPECT_FALSE(SameName("a.txt", "a.txt "));
    EXPECT_FALSE(SameName("a.txt", "b.txt"));
}

// As the file system folds case: every letter with a single upper-case form, one for one; a
// character beyond the 16-bit plane, and bytes that are no UTF-8, stand for themselves.
TEST(PathsTest, NameKeysFoldEveryLetterAsTheFileSystemDoes) {
    // The names are spelled as UTF-8 bytes, so that broken sequences can stand beside valid ones.
    // FF and FE must stay apart: turning both into one replacement character would make two
    // different files look the same.
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"\xC3\xA9.txt.~vk", "\xC3\x89.TXT.~VK", true},  // é, É
        {"\xCE\xB1\xCF\x82", "\xCE\x91\xCE\xA3", true},  // ας, ΑΣ
        {"\xD0\xB4\xD1\x91", "\xD0\x94\xD0\x81", true},  // дё, ДЁ
        {"\xC3\xBF", "\xC5\xB8", true},                  // ÿ, Ÿ
        {"\xEF\xBD\x81", "\xEF\xBC\xA1", true},          // fullwidth a, A
        {"\xC3\x9F", "SS", false},                       // ß has no single upper form
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", false}, // Deseret, beyond the plane
        {"a\xFF.b", "A\xFF.B", true},
        {"a\xFF.b", "A\xFE.B", false},
        {"\xC3\xA9", "e", false},
    };
    for (const Case& c : cases) {
        // Both ways of comparing are held to the same answer, so that a lookup by key and a direct
        // comparison cannot disagree about a file.
        EXPECT_EQ(NameKey(c.a) == NameKey(c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
}

// Hidden, system, directory and volume entries need their bit in the mask, and one missing bit is
// enough to refuse: a hidden directory fails kSearchFolders although directories are allowed.
// Archive, read-only and 0x2000 never keep an entry out, even with mask 0.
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

// The release list is read strictly: anything but the release tool's exact form is refused, so
// a damaged list never passes for a shorter one.
#include <gtest/gtest.h>

#include <string>

#include "engine/medium/MediumList.h"

namespace vorkal {
namespace {

// The line end belongs to the header, so the first entry can follow directly. The number is
// checked too: the same list headed 1 is refused.
const std::string kHeader = "Vorkalindex medium list 2\n";
// Parentheses matter: they give 64 times the letter a, the length a digest must have, where braces
// would give two characters.
const std::string kDigest(64, 'a');

struct ParseCase {
    const char* name;
    std::string text;
    bool read;
};

// An entry is digest, size and path, parted by single spaces. The path runs to the line feed, so
// Fonts\b c.ttf may hold a space. A path repeated in another case is refused, since Find ignores
// case and could not tell the two apart.
TEST(MediumListTest, ReadsOnlyTheToolsForm) {
    const ParseCase cases[] = {
        {"TwoFiles", kHeader + kDigest + " 12 CAB\\a.txt\n" + kDigest + " 3 Fonts\\b c.ttf\n",
         true},
        {"NoFiles", kHeader, true},
        {"UpperCaseDigest", kHeader + std::string(64, 'F') + " 1 CAB\\a\n", true},
        {"Empty", "", false},
        {"TheFormerFormat", "Vorkalindex medium list 1\n" + kDigest + " 1 CAB\\a\n", false},
        {"LastLineUnended", kHeader + kDigest + " 1 CAB\\a", false},
        {"ShortDigest", kHeader + std::string(63, 'a') + " 1 CAB\\a\n", false},
        {"NotHex", kHeader + std::string(63, 'a') + "g 1 CAB\\a\n", false},
        {"NegativeSize", kHeader + kDigest + " -1 CAB\\a\n", false},
        {"SizeWithLetters", kHeader + kDigest + " 1k CAB\\a\n", false},
        {"NoPath", kHeader + kDigest + " 1 \n", false},
        {"SameFileTwiceInAnotherCase", kHeader + kDigest + " 1 CAB\\a\n" + kDigest + " 1 cab\\A\n",
         false},
        {"CarriageReturn", kHeader + kDigest + " 1 CAB\\a\r\n", false},
    };
    for (const ParseCase& c : cases) {
        // A fresh list for each case, so no entries carry over from the one before.
        MediumList list;
        EXPECT_EQ(list.Parse(c.text), c.read) << c.name;
    }
}

TEST(MediumListTest, FindsFilesAsTheFileSystemNamesThem) {
    MediumList list;
    ASSERT_TRUE(list.Parse(kHeader + kDigest + " 12 CAB\\Docs\\a.txt\n" + kDigest +
                           " 3 System\\x.dll\n" + kDigest + " 4 CAB\\b.txt\n"));
    // ASSERT, because the next line reads through the pointer.
    ASSERT_NE(list.Find("cab\\docs\\A.TXT"), nullptr);
    EXPECT_EQ(list.Find("cab\\docs\\A.TXT")->size, 12);
    // Only the full path matches; the a.txt in CAB\Docs does not count.
    EXPECT_EQ(list.Find("CAB\\a.txt"), nullptr);
    EXPECT_EQ(list.Below("CAB", true).size(), 2u);
    EXPECT_EQ(list.Below("CAB", false).size(), 1u);
    EXPECT_EQ(list.Below("system", false).size(), 1u);
    EXPECT_EQ(list.Below("Fonts", false).size(), 0u);
}

} // namespace
} // namespace vorkal

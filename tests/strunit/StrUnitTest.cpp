/*
 * Pins the edge rules of four string helpers that take or replace characters by a position counted
 * from 1 and a length. A table drives StrStuff through deletion and insertion, and plain tests
 * cover the left, right and middle helpers. The last test repeats the checks on strings longer
 * than 255 characters, where an 8-bit position would wrap.
 */
#include "STRUNIT/StrUnit.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

struct StuffCase {
    std::string s;
    size_t pos;
    size_t count;
    std::string insert;
    std::string expected;
};

class StrStuffTest : public ::testing::TestWithParam<StuffCase> {};

TEST_P(StrStuffTest, DeletesAndInserts) {
    const StuffCase& c = GetParam();
    EXPECT_EQ(StrStuff(c.s, c.pos, c.count, c.insert), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrStuffTest,
    ::testing::Values(StuffCase{"C:\\Vorkalindex", 4, 11, "", "C:\\"},
                      StuffCase{"D:\\Apps\\Vorkalindex", 9, 11, "", "D:\\Apps\\"},
                      StuffCase{"abc", 2, 0, "X", "aXbc"},
                      StuffCase{"abc", 5, 0, "X", "abcX"}, // appended, never padded
                      StuffCase{"abc", 5, 2, "", "abc"},   // delete beyond the end
                      StuffCase{"abc", 2, 10, "Y", "aY"},  // delete stops at the end
                      StuffCase{"abc", 1, 1, "", "bc"}, StuffCase{"", 1, 0, "X", ""},
                      StuffCase{"abc", 0, 1, "X", ""}));

TEST(StrUnitTest, LeftRightMidFollowTheirEdgeRules) {
    EXPECT_EQ(StrRight("C:\\Apps\\", 1), "\\");
    EXPECT_EQ(StrRight("", 1), "");
    EXPECT_EQ(StrRight("abc", 0), "");
    EXPECT_EQ(StrRight("abc", 9), "abc");
    EXPECT_EQ(StrLeft("abc", 2), "ab");
    EXPECT_EQ(StrLeft("abc", 9), "abc");
    EXPECT_EQ(StrLeft("abc", 0), "");
    EXPECT_EQ(StrMid("abcdef", 5, 10), "ef");
    EXPECT_EQ(StrMid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(StrMid("abcdef", 7, 1), "");
    EXPECT_EQ(StrMid("abcdef", 0, 1), "");
    EXPECT_EQ(StrMid("abcdef", 6, 1), "f");
}

TEST(StrUnitTest, PositionsDoNotWrapPast255Characters) {
    std::string s;
    for (int i = 0; i < 300; ++i) {
        s += static_cast<char>('a' + i % 26);
    }
    EXPECT_EQ(StrLeft(s, 5), s.substr(0, 5));
    EXPECT_EQ(StrRight(s, 1), s.substr(299));
    // Position 290 is index 289, and the count of 20 stops at the end, leaving the last 11
    // characters.
    EXPECT_EQ(StrMid(s, 290, 20), s.substr(289));
    const std::string path = std::string(280, 'x') + "\\Vorkalindex";
    // The path has 280 + 12 = 292 characters, so the cut starts at 282; wrapped to 8 bits that
    // would be 26, among the x's.
    EXPECT_EQ(StrStuff(path, path.size() - 11 + 1, 11, ""), std::string(280, 'x') + "\\");
}

} // namespace
} // namespace vorkal

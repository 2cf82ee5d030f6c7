/*
 * Checks how the bytes of a text file become UTF-8 lines, how code page 1256 is converted both
 * ways, and which text an I/O error number gets. ParseTextLines splits and decodes in one call, so
 * its table holds raw bytes on one side and UTF-8 on the other.
 */
#include "engine/core/TextFile.h"
#include "engine/core/CodePage1256.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class ParseTextLinesTest : public ::testing::TestWithParam<LinesCase> {};

// A line feed ends a line and carriage returns vanish wherever they stand, so a, CR, b gives ab. A
// final line feed opens no further empty line. Ctrl-Z ends the text only as the first character of
// a line; elsewhere it is kept.
TEST_P(ParseTextLinesTest, SplitsByTheReadingRules) {
    EXPECT_EQ(ParseTextLines(GetParam().bytes), GetParam().lines);
}

// Literals are split after \x1a because a following b would be read as another hex digit of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTextLinesTest,
    ::testing::Values(LinesCase{"Empty", "", {}}, LinesCase{"LfEndings", "a\nb\n", {"a", "b"}},
                      LinesCase{"CrLfEndings", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"LastLineWithoutEnding", "a\r\nb", {"a", "b"}},
                      LinesCase{"LoneCrDropped", "a\rb\rc", {"abc"}},
                      LinesCase{"EmptyLinesKept", "\n\na\n", {"", "", "a"}},
                      LinesCase{"CtrlZAtLineStartEnds",
                                "a\n\x1a"
                                "b\n",
                                {"a"}},
                      LinesCase{"CtrlZInsideLineKept",
                                "a\x1a"
                                "b\nc",
                                {"a\x1a"
                                 "b",
                                 "c"}},
                      LinesCase{"Persian", "\xe6\xd1\xdf\r\n", {"\xd9\x88\xd8\xb1\xd9\x83"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFileTest, ALongLineHasNoLimit) {
    const std::string line(1 << 20, 'x');
    const auto lines = ParseTextLines(line + "\r\nnext");
    // ASSERT stops here on a wrong count, as the lines below index into the result.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line);
    EXPECT_EQ(lines[1], "next");
}

// Holds only if all 256 bytes, zero included, decode to different characters; two sharing one
// could not both come back.
TEST(CodePage1256Test, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1256(Cp1256ToUtf8(all)), all);
}

// A whole unmappable character gives one question mark, not one for each of its three bytes.
TEST(CodePage1256Test, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1256("a\xe4\xb8\xad"
                           "b"),
              "a?b");                     // a CJK character
    EXPECT_EQ(Utf8ToCp1256("\xff"), "?"); // not UTF-8 at all
    EXPECT_EQ(Utf8ToCp1256("\xd9"), "?"); // cut sequence
}

TEST(TextFileTest, InOutErrorTexts) {
    EXPECT_EQ(InOutErrorText(2), "File not found");
    EXPECT_EQ(InOutErrorText(3), "Invalid filename");
    EXPECT_EQ(InOutErrorText(4), "Too many open files");
    EXPECT_EQ(InOutErrorText(5), "File access denied");
    EXPECT_EQ(InOutErrorText(112), "Disk full");
    // A number without a text of its own falls back to the general form with the number in it.
    EXPECT_EQ(InOutErrorText(32), "I/O error 32");
}

} // namespace
} // namespace vorkal

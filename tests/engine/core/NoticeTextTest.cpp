#include "engine/core/NoticeText.h"

#include <string>

#include <gtest/gtest.h>

namespace vorkal {
namespace {

// Left-to-right and right-to-left embeddings and their end, as the boxes receive them.
const std::string E = "\u202A";
const std::string R = "\u202B";
const std::string P = "\u202C";

const std::string kNamePattern = "نام «%s» در رسانه نصب پذيرفته نمي شود.";
const std::string kFolderPattern = "فهرست شاخه «%s» خوانده نمي شود.";

struct NoticeCase {
    const char* name;
    std::string pattern;
    std::string subject;
    std::string reason;
    std::string expected;
};

class NoticeTextTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeTextTest, FencesEveryLeftToRightPartInItsPlace) {
    const NoticeCase& c = GetParam();
    EXPECT_EQ(NoticeText(c.pattern, c.subject, c.reason), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeTextTest,
    testing::Values(
        NoticeCase{"PathEndingInALetter", kNamePattern, "D:\\CAB\\docs\\con.txt", "",
                   "نام «" + E + "D:\\CAB\\docs\\con.txt" + P + "» در رسانه نصب پذيرفته نمي شود."},
        NoticeCase{"PathEndingInADot", kNamePattern, "D:\\CAB\\notes.", "",
                   "نام «" + E + "D:\\CAB\\notes." + P + "» در رسانه نصب پذيرفته نمي شود."},
        NoticeCase{"PathEndingInAParenthesis", kNamePattern, "D:\\CAB\\Setup (old)", "",
                   "نام «" + E + "D:\\CAB\\Setup (old)" + P + "» در رسانه نصب پذيرفته نمي شود."},
        NoticeCase{"PathEndingInABackslash", kFolderPattern, "D:\\", "",
                   "فهرست شاخه «" + E + "D:\\" + P + "» خوانده نمي شود."},
        NoticeCase{"PersianFileName", kNamePattern, "D:\\CAB\\docs\\نامه.txt", "",
                   "نام «" + E + "D:\\CAB\\docs\\نامه.txt" + P + "» در رسانه نصب پذيرفته نمي شود."},
        // The system's reason stands on a line of its own, as one run with its full stop.
        NoticeCase{"EnglishReasonWithAFullStop", kFolderPattern, "D:\\CAB\\docs",
                   "Access is denied.",
                   "فهرست شاخه «" + E + "D:\\CAB\\docs" + P + "» خوانده نمي شود.\n" + E +
                       "Access is denied." + P},
        NoticeCase{"ReasonWithoutAFullStopAndWithItsLineEnd", kFolderPattern, "D:\\CAB",
                   "The device is not ready\r\n",
                   "فهرست شاخه «" + E + "D:\\CAB" + P + "» خوانده نمي شود.\n" + E +
                       "The device is not ready." + P},
        // A Persian Windows gives Persian reasons: read from the right, the full stop at their
        // left end, a path inside them still its own run.
        NoticeCase{"PersianReason", kFolderPattern, "D:\\CAB", "دسترسي مجاز نيست.",
                   "فهرست شاخه «" + E + "D:\\CAB" + P + "» خوانده نمي شود.\n" + R +
                       "دسترسي مجاز نيست." + P},
        NoticeCase{"PersianReasonWithoutAFullStopAndWithItsLineEnd", kFolderPattern, "D:\\CAB",
                   "دستگاه آماده نيست\r\n",
                   "فهرست شاخه «" + E + "D:\\CAB" + P + "» خوانده نمي شود.\n" + R +
                       "دستگاه آماده نيست." + P},
        NoticeCase{"PersianReasonHoldingDirectionControls", kFolderPattern, "D:\\CAB",
                   "دسترسي \u202Aمجاز\u202C نيست.",
                   "فهرست شاخه «" + E + "D:\\CAB" + P + "» خوانده نمي شود.\n" + R +
                       "دسترسي مجاز نيست." + P},
        NoticeCase{"ReasonOfAPatternWithoutPlace", "تصاوير برنامه نصب نمايش داده نمي شود.", "",
                   "GIF: bad signature.",
                   "تصاوير برنامه نصب نمايش داده نمي شود.\n" + E + "GIF: bad signature." + P},
        NoticeCase{"PlainNotice", "رسانه نصب برنامه پيدا نشد.", "", "",
                   "رسانه نصب برنامه پيدا نشد."},
        // A name that ends the run early or turns its letters round is shown without the
        // controls that would do it.
        NoticeCase{"NameHoldingDirectionControls", kNamePattern, "D:\\CAB\\" + P + "\u202Etxt.exe",
                   "", "نام «" + E + "D:\\CAB\\txt.exe" + P + "» در رسانه نصب پذيرفته نمي شود."}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST(IsPersianTest, TellsPersianTextFromTextWithOnlyAPersianName) {
    EXPECT_TRUE(IsPersian("رسانه نصب برنامه پيدا نشد"));
    EXPECT_TRUE(IsPersian("گ"));
    EXPECT_FALSE(IsPersian("Cannot open file \"C:\\a.txt\". Access is denied."));
    EXPECT_FALSE(IsPersian("I/O error 21"));
    EXPECT_FALSE(IsPersian(""));
    // Arabic-Indic digits are no letters.
    EXPECT_FALSE(IsPersian("۱۲۳"));
}

} // namespace
} // namespace vorkal

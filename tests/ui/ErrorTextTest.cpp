/*
 * Checks how a failure becomes the text and the reading direction of an error box. A table test
 * feeds plain messages to ErrorBoxText, a parameterised test turns whole InstallError values into
 * an ErrorBox through ErrorBoxOf, and the last test looks at the raw patterns behind the Persian
 * kinds. The expected Persian texts are composed with NoticeText from the engine's own constants,
 * so a change of wording there does not break these tests.
 */
#include "ui/logic/progress/ErrorText.h"

#include <gtest/gtest.h>

#include "engine/core/NoticeText.h"
#include "engine/core/Texts.h"

namespace vorkal::ui {
namespace {

// An empty message stays empty instead of becoming a lone dot, and a message that already ends in
// a full stop gets no second one.
TEST(ErrorBoxTextTest, FullStopAddedWhenMissing) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Stream read error", "Stream read error."},
        {"Cannot open file \"C:\\a.txt\". Access is denied.",
         "Cannot open file \"C:\\a.txt\". Access is denied."},
        {"I/O error 21", "I/O error 21."},
        {"Value must be between 0 and 2147483647", "Value must be between 0 and 2147483647."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

struct BoxCase {
    const char* name;
    InstallError error;
    // Owns its characters, since several of the expected texts are composed while the table is
    // built.
    std::string text;
    // Follows the language of the message, not of what it quotes: a Persian path inside an English
    // sentence still gives false.
    bool rightToLeft;
};

class ErrorBoxOfTest : public testing::TestWithParam<BoxCase> {};

TEST_P(ErrorBoxOfTest, PersianTextsAreFencedAndReadFromTheRight) {
    const ErrorBox box = ErrorBoxOf(GetParam().error);
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.rightToLeft, GetParam().rightToLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorBoxOfTest,
    testing::Values(
        BoxCase{"NameNotInstallable",
                InstallError(ErrorKind::NameNotInstallable, "D:\\CAB\\docs\\con.txt"),
                NoticeText(text::kNameNotInstallable, "D:\\CAB\\docs\\con.txt", ""), true},
        BoxCase{"CannotList",
                InstallError(ErrorKind::CannotList, "D:\\CAB\\docs", "Access is denied."),
                NoticeText(text::kCannotList, "D:\\CAB\\docs", "Access is denied."), true},
        BoxCase{"LinkedFolderOnMedium",
                InstallError(ErrorKind::LinkedFolderOnMedium, "D:\\CAB\\shared"),
                NoticeText(text::kLinkedFolderOnMedium, "D:\\CAB\\shared", ""), true},
        // The platform's own texts, and a path or reason in Persian inside them, stay as they are.
        BoxCase{"CannotOpen",
                InstallError(ErrorKind::CannotOpen, "D:\\CAB\\نامه.txt", "Access is denied."),
                "Cannot open file \"D:\\CAB\\نامه.txt\". Access is denied.", false},
        BoxCase{"ReadError", InstallError(ErrorKind::ReadError), "Stream read error.", false},
        BoxCase{"SystemText", InstallError(ErrorKind::System, "", "I/O error 21"), "I/O error 21.",
                false},
        BoxCase{"PersianSystemText", InstallError(ErrorKind::System, "", "دسترسي مجاز نيست."),
                "دسترسي مجاز نيست.", true}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// Each Persian text has one place, for its subject: the reason goes on a line of its own.
TEST(ErrorBoxOfTest, PersianPatternsHoldOnePlaceForTheSubject) {
    for (ErrorKind kind :
         {ErrorKind::CannotList, ErrorKind::NameNotInstallable, ErrorKind::LinkedFolderOnMedium}) {
        const std::string pattern = ErrorPattern(kind);
        ASSERT_TRUE(IsPersian(pattern));
        const size_t at = pattern.find("%s");
        // Stops the test when there is no place at all; otherwise at + 1 below would wrap from
        // npos to 0 and search from the start.
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(pattern.find("%s", at + 1), std::string::npos);
    }
}

} // namespace
} // namespace vorkal::ui

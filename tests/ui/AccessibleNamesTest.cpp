#include "ui/logic/screen/AccessibleNames.h"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ui/logic/screen/KeyCommands.h"

namespace vorkal::ui {
namespace {

bool AllVisible(HotSpotId) {
    return true;
}

bool NoneVisible(HotSpotId) {
    return false;
}

struct NameCase {
    const char* name;
    HotSpotId id;
    const char* expected;
};

class HotSpotNameTest : public testing::TestWithParam<NameCase> {};

// The labels drawn on the buttons under the hot-spots.
TEST_P(HotSpotNameTest, IsTheDrawnButtonsLabel) {
    EXPECT_EQ(std::string(HotSpotName(GetParam().id)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HotSpotNameTest,
    testing::Values(NameCase{"WelcomeNext", HotSpotId::WelcomeNext, "مرحله بعد"},
                    NameCase{"WelcomeClose", HotSpotId::WelcomeCancel, "بستن"},
                    NameCase{"DestinationPrevious", HotSpotId::DestinationCancel, "مرحله قبل"},
                    NameCase{"DestinationNext", HotSpotId::DestinationNext, "مرحله بعد"},
                    NameCase{"DestinationChange", HotSpotId::DestinationChange, "تغيير مسير نصب"},
                    NameCase{"DestinationFinish", HotSpotId::DestinationOkExit, "پايان"},
                    NameCase{"DestinationClose", HotSpotId::DestinationClose, "بستن"},
                    NameCase{"ChooserConfirm", HotSpotId::ChooserOk, "تأييد"},
                    NameCase{"ChooserCancel", HotSpotId::ChooserCancel, "انصراف"},
                    NameCase{"QuitYes", HotSpotId::QuitYes, "بله"},
                    NameCase{"QuitNo", HotSpotId::QuitNo, "خير"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A reader tells the buttons of one screen apart by their names alone.
TEST(HotSpotNameTest, ButtonsOfAScreenThatCanShowTogetherHaveDistinctNames) {
    for (ScreenId screen :
         {ScreenId::Welcome, ScreenId::Destination, ScreenId::Chooser, ScreenId::Quit}) {
        std::set<std::string> names;
        for (const HotSpot& spot : HotSpotsOf(screen)) {
            // Next and Finish lie on the same place and are never shown together.
            if (spot.id != HotSpotId::DestinationOkExit) {
                EXPECT_TRUE(names.insert(HotSpotName(spot.id)).second) << HotSpotName(spot.id);
            }
        }
    }
}

// Each shortcut is the key the screen's key table gives the button's command.
TEST(HotSpotShortcutTest, NamesTheKeyOfTheButtonsCommand) {
    const struct {
        HotSpotId id;
        KeyScreen screen;
        KeyCommand command;
    } cases[] = {
        {HotSpotId::WelcomeNext, KeyScreen::Welcome, KeyCommand::Next},
        {HotSpotId::WelcomeCancel, KeyScreen::Welcome, KeyCommand::ConfirmQuit},
        {HotSpotId::DestinationCancel, KeyScreen::Destination, KeyCommand::Previous},
        {HotSpotId::DestinationNext, KeyScreen::Destination, KeyCommand::Next},
        {HotSpotId::DestinationOkExit, KeyScreen::Finished, KeyCommand::EndProgram},
        {HotSpotId::DestinationClose, KeyScreen::Destination, KeyCommand::ConfirmQuit},
        {HotSpotId::ChooserCancel, KeyScreen::Chooser, KeyCommand::Close},
        {HotSpotId::QuitYes, KeyScreen::Quit, KeyCommand::EndProgram},
        {HotSpotId::QuitNo, KeyScreen::Quit, KeyCommand::Close},
    };
    const std::map<std::string, int> characters = {
        {"Enter", kKeyEnter}, {"Esc", kKeyEscape}, {"Backspace", kKeyBackspace}};
    for (const auto& c : cases) {
        const std::string shortcut = HotSpotShortcut(c.id);
        ASSERT_EQ(characters.count(shortcut), 1u) << shortcut;
        EXPECT_EQ(CommandForKey(c.screen, characters.at(shortcut)), c.command) << shortcut;
    }
    EXPECT_EQ(std::string(HotSpotShortcut(HotSpotId::DestinationChange)), "F4");
    EXPECT_EQ(CommandForKeyDown(KeyScreen::Destination, kVirtualKeyF4), KeyCommand::Change);
    EXPECT_EQ(std::string(HotSpotShortcut(HotSpotId::ChooserOk)), "");
}

TEST(ScreenNameTest, TheQuitConfirmationAsksItsQuestion) {
    EXPECT_EQ(ScreenName(ScreenId::Quit, AllVisible),
              "آيا مي‌خواهيد از برنامه نصب خارج شويد؟");
}

// What a reader hears after the question, as the picture shows it: what quitting costs while the
// installation is unfinished, and nothing once it is whole.
struct QuitCase {
    bool installFinished;
    std::string description;
};

class QuitDescriptionTest : public testing::TestWithParam<QuitCase> {};

TEST_P(QuitDescriptionTest, NamesWhatQuittingCostsOnlyWhileTheInstallationIsUnfinished) {
    EXPECT_EQ(QuitDescription(GetParam().installFinished), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(Runs, QuitDescriptionTest,
                         testing::Values(QuitCase{false, "نصب وركاليندكس كامل نخواهد شد."},
                                         QuitCase{true, ""}));

TEST(ScreenNameTest, TheFinishedScreenNamesTheLanguageAsItsScreenshotDoes) {
    const auto finished = [](HotSpotId id) { return id == HotSpotId::DestinationOkExit; };
    EXPECT_NE(ScreenDescription(ScreenId::Destination, finished).find("عربي (عربستان سعودي)"),
              std::string::npos);
}

TEST(ScreenNameTest, TheDestinationScreenIsNamedAfterItsStateByItsFinishButton) {
    EXPECT_EQ(ScreenName(ScreenId::Destination, NoneVisible), "مسير نصب برنامه");
    EXPECT_EQ(ScreenName(ScreenId::Destination,
                         [](HotSpotId id) { return id == HotSpotId::DestinationOkExit; }),
              "نصب وركاليندكس به پايان رسيد");
    EXPECT_NE(ScreenDescription(ScreenId::Destination, NoneVisible),
              ScreenDescription(ScreenId::Destination, AllVisible));
}

TEST(ScreenNameTest, EveryScreenHasANameAndADescription) {
    for (ScreenId screen :
         {ScreenId::Welcome, ScreenId::Destination, ScreenId::Chooser, ScreenId::Quit}) {
        EXPECT_FALSE(ScreenName(screen, NoneVisible).empty());
        EXPECT_FALSE(ScreenDescription(screen, NoneVisible).empty());
    }
}

AccessiblePart Part(const char* name, int left, int top) {
    return {AccessibleRole::StaticText, name, "", {left, top, 10, 10}, true, std::nullopt, -1};
}

struct OrderCase {
    const char* name;
    std::vector<AccessiblePart> parts;
    std::vector<std::string> expected;
};

class InReadingOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(InReadingOrderTest, ReadsRowsDownAndEachRowFromTheRight) {
    std::vector<std::string> names;
    for (const AccessiblePart& part : InReadingOrder(GetParam().parts)) {
        names.push_back(part.name);
    }
    EXPECT_EQ(names, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, InReadingOrderTest,
    testing::Values(
        // The quit confirmation: Yes right of No on one row.
        OrderCase{"YesBeforeNo", {Part("No", 141, 318), Part("Yes", 258, 318)}, {"Yes", "No"}},
        // The destination path lies three pixels below the top of its "..." button at its left.
        OrderCase{"PathBeforeItsButton",
                  {Part("change", 55, 219), Part("path", 90, 222), Part("close", 48, 75)},
                  {"close", "path", "change"}},
        // Rows further apart than the tolerance are read top first, wherever they lie.
        OrderCase{
            "RowsTopFirst",
            {Part("lower left", 10, 60), Part("upper right", 300, 40), Part("upper left", 10, 45)},
            {"upper right", "upper left", "lower left"}},
        OrderCase{"NineteenPixelsApartAreTwoRows",
                  {Part("second", 300, 356), Part("first", 100, 337)},
                  {"first", "second"}},
        // Next and Finish lie on the same place: their order stays as given.
        OrderCase{"SamePlaceKeepsOrder",
                  {Part("Next", 256, 450), Part("Finish", 256, 450)},
                  {"Next", "Finish"}},
        // The chooser's figures: caption, figure, then unit, though the unit stands between.
        OrderCase{"FigureBeforeItsUnit",
                  {Part("مقدار ظرفيت كل ديسك:", 265, 337), Part("KB", 187, 337),
                   Part("1,000", 93, 337), Part(":مقدار فضاي خالي", 290, 351), Part("KB", 188, 353),
                   Part("250", 94, 353)},
                  {"مقدار ظرفيت كل ديسك:", "1,000", "KB", ":مقدار فضاي خالي", "250", "KB"}},
        // A unit with no figure to its left stays where it stands.
        OrderCase{
            "UnitWithoutAFigure", {Part("KB", 187, 337), Part("total", 93, 337)}, {"KB", "total"}},
        OrderCase{"Empty", {}, {}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorkal::ui

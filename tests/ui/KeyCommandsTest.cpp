#include "ui/logic/KeyCommands.h"

#include <gtest/gtest.h>

namespace vorkal::ui {
namespace {

TEST(CommandForKeyTest, EscAndEnterOnEveryScreen) {
    const struct {
        KeyScreen screen;
        KeyCommand escape;
        KeyCommand enter;
    } cases[] = {
        {KeyScreen::Welcome, KeyCommand::ConfirmQuit, KeyCommand::Next},
        {KeyScreen::Destination, KeyCommand::ConfirmQuit, KeyCommand::Next},
        {KeyScreen::Installing, KeyCommand::ConfirmQuit, KeyCommand::None},
        {KeyScreen::Finished, KeyCommand::ConfirmQuit, KeyCommand::EndProgram},
        {KeyScreen::Chooser, KeyCommand::Close, KeyCommand::None},
        {KeyScreen::Quit, KeyCommand::Close, KeyCommand::EndProgram},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandForKey(c.screen, kKeyEscape), c.escape) << static_cast<int>(c.screen);
        EXPECT_EQ(CommandForKey(c.screen, kKeyEnter), c.enter) << static_cast<int>(c.screen);
    }
}

TEST(CommandForKeyTest, OtherKeysDoNothing) {
    for (KeyScreen screen : {KeyScreen::Welcome, KeyScreen::Destination, KeyScreen::Installing,
                             KeyScreen::Finished, KeyScreen::Chooser, KeyScreen::Quit}) {
        for (int character : {0, 8, 9, 10, 32, int{'a'}, int{'N'}, int{'y'}, 127}) {
            EXPECT_EQ(CommandForKey(screen, character), KeyCommand::None);
        }
    }
}

} // namespace
} // namespace vorkal::ui

/*
 * Looks up a screen and a character in one table of bindings. A pair without a row gives None, as
 * Enter does while installing and in the chooser.
 */
#include "ui/logic/KeyCommands.h"

namespace vorkal::ui {

namespace {

struct KeyBinding {
    KeyScreen screen;
    int character;
    KeyCommand command;
};

// Each pair of screen and character occurs once, so the order of the rows does not matter; with a
// duplicate, CommandForKey would take the first.
constexpr KeyBinding kBindings[] = {
    {KeyScreen::Welcome, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Welcome, kKeyEnter, KeyCommand::Next},
    {KeyScreen::Destination, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Destination, kKeyEnter, KeyCommand::Next},
    // A second run while one is active is never started.
    {KeyScreen::Installing, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Finished, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Finished, kKeyEnter, KeyCommand::EndProgram},
    {KeyScreen::Chooser, kKeyEscape, KeyCommand::Close},
    {KeyScreen::Quit, kKeyEscape, KeyCommand::Close},
    {KeyScreen::Quit, kKeyEnter, KeyCommand::EndProgram},
};

} // namespace

KeyCommand CommandForKey(KeyScreen screen, int character) {
    for (const KeyBinding& binding : kBindings) {
        if (binding.screen == screen && binding.character == character) {
            return binding.command;
        }
    }
    return KeyCommand::None;
}

} // namespace vorkal::ui

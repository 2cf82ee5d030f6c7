/*
 * Turns a key press into a command by looking up the screen and the key in constant tables. Typed
 * characters go through CommandForKey, keys taken by virtual-key code through CommandForKeyDown.
 * The chooser's characters go through CommandForChooserKey, which looks at the focused control
 * first and falls back on the character table; NextChooserFocus moves the focus round its
 * controls.
 */
#include "ui/logic/screen/KeyCommands.h"

#include <cstddef>

namespace vorkal::ui {

namespace {

struct KeyBinding {
    KeyScreen screen;
    // A character in kBindings, a virtual-key code in kKeyDownBindings. The two kinds of number
    // overlap (0x73 is F4 as a virtual key and 's' as a character), so the tables must stay apart.
    int key;
    KeyCommand command;
};

constexpr KeyBinding kBindings[] = {
    {KeyScreen::Welcome, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Welcome, kKeyEnter, KeyCommand::Next},
    {KeyScreen::Destination, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Destination, kKeyEnter, KeyCommand::Next},
    {KeyScreen::Destination, kKeyBackspace, KeyCommand::Previous},
    // A second run while one is active is never started, and the way back is hidden; so they
    // stay after an error stopped the run.
    {KeyScreen::Installing, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Stopped, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Finished, kKeyEscape, KeyCommand::ConfirmQuit},
    {KeyScreen::Finished, kKeyEnter, KeyCommand::EndProgram},
    {KeyScreen::Chooser, kKeyEscape, KeyCommand::Close},
    {KeyScreen::Quit, kKeyEscape, KeyCommand::Close},
    {KeyScreen::Quit, kKeyEnter, KeyCommand::EndProgram},
};

// The change button stays on the screen during and after a run, so its key does too.
constexpr KeyBinding kKeyDownBindings[] = {
    {KeyScreen::Destination, kVirtualKeyF4, KeyCommand::Change},
    {KeyScreen::Installing, kVirtualKeyF4, KeyCommand::Change},
    {KeyScreen::Stopped, kVirtualKeyF4, KeyCommand::Change},
    {KeyScreen::Finished, kVirtualKeyF4, KeyCommand::Change},
};

template <std::size_t N>
KeyCommand Find(const KeyBinding (&bindings)[N], KeyScreen screen, int key) {
    // A pair without an entry gives None; were a pair listed twice, the first would win.
    for (const KeyBinding& binding : bindings) {
        if (binding.screen == screen && binding.key == key) {
            return binding.command;
        }
    }
    return KeyCommand::None;
}

constexpr ChooserFocus kChooserOrder[] = {ChooserFocus::DriveBox, ChooserFocus::FolderList,
                                          ChooserFocus::Confirm, ChooserFocus::Cancel};
constexpr int kChooserStops = sizeof kChooserOrder / sizeof kChooserOrder[0];

} // namespace

KeyCommand CommandForKey(KeyScreen screen, int character) {
    return Find(kBindings, screen, character);
}

KeyCommand CommandForKeyDown(KeyScreen screen, int virtualKey) {
    return Find(kKeyDownBindings, screen, virtualKey);
}

ChooserFocus NextChooserFocus(ChooserFocus from, bool backwards) {
    int index = 0;
    // Has no end test, so from must be in kChooserOrder: a new ChooserFocus value needs a place
    // there too.
    while (kChooserOrder[index] != from) {
        ++index;
    }
    // Backwards is three steps forward, which keeps the index from going negative: from DriveBox,
    // (0 + 3) % 4 lands on Cancel.
    const int step = backwards ? kChooserStops - 1 : 1;
    return kChooserOrder[(index + step) % kChooserStops];
}

KeyCommand CommandForChooserKey(ChooserFocus focus, int character) {
    const bool pressesButton = character == kKeyEnter || character == kKeySpace;
    if (pressesButton && focus == ChooserFocus::Confirm) {
        return KeyCommand::Confirm;
    }
    if (pressesButton && focus == ChooserFocus::Cancel) {
        return KeyCommand::Close;
    }
    // Enter or Space on the drive box or the folder list finds no chooser binding and gives None;
    // Esc gives Close whichever control has the focus.
    return CommandForKey(KeyScreen::Chooser, character);
}

} // namespace vorkal::ui

/*
 * Checks the rules that turn a key press into a command, and the order in which focus moves
 * through the chooser. Characters, virtual keys and characters typed at a focused chooser control
 * go to three separate functions, each with its own table of inputs and expected commands. Two
 * plain tests go beyond the tables: one tries characters that must do nothing on the listed
 * screens, the other compares the keys with the buttons ControlsOf reports. The tests call the
 * functions directly and create no window, and no row depends on another.
 */
#include "ui/logic/screen/KeyCommands.h"
#include "ui/logic/destination/DestinationMode.h"

#include <string>

#include <gtest/gtest.h>

namespace vorkal::ui {
namespace {

// The name becomes the last part of the test's name in gtest, so it must be unique within its
// table and hold only letters, digits and underscores.
struct CharacterCase {
    const char* name;
    KeyScreen screen;
    int character;
    KeyCommand expected;
};

// The instantiation prefix puts the parameterised tests in the suite Keys/CommandForKeyTest. The
// plain TESTs that reuse this name therefore form a suite of their own and do not use this
// fixture.
class CommandForKeyTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(CommandForKeyTest, RunsTheScreensCommand) {
    EXPECT_EQ(CommandForKey(GetParam().screen, GetParam().character), GetParam().expected);
}

// Esc leads to the quit question on the main screens but only closes the chooser and the question
// itself, where Enter then ends the program. The chooser's Enter is None here because its effect
// depends on the focused control, which CommandForChooserKey decides.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandForKeyTest,
    testing::Values(
        CharacterCase{"WelcomeEsc", KeyScreen::Welcome, kKeyEscape, KeyCommand::ConfirmQuit},
        CharacterCase{"WelcomeEnter", KeyScreen::Welcome, kKeyEnter, KeyCommand::Next},
        CharacterCase{"WelcomeBackspace", KeyScreen::Welcome, kKeyBackspace, KeyCommand::None},
        CharacterCase{"DestinationEsc", KeyScreen::Destination, kKeyEscape,
                      KeyCommand::ConfirmQuit},
        CharacterCase{"DestinationEnter", KeyScreen::Destination, kKeyEnter, KeyCommand::Next},
        CharacterCase{"DestinationBackspace", KeyScreen::Destination, kKeyBackspace,
                      KeyCommand::Previous},
        CharacterCase{"InstallingEsc", KeyScreen::Installing, kKeyEscape, KeyCommand::ConfirmQuit},
        CharacterCase{"InstallingEnter", KeyScreen::Installing, kKeyEnter, KeyCommand::None},
        CharacterCase{"InstallingBackspace", KeyScreen::Installing, kKeyBackspace,
                      KeyCommand::None},
        CharacterCase{"StoppedEsc", KeyScreen::Stopped, kKeyEscape, KeyCommand::ConfirmQuit},
        CharacterCase{"StoppedEnter", KeyScreen::Stopped, kKeyEnter, KeyCommand::None},
        CharacterCase{"StoppedBackspace", KeyScreen::Stopped, kKeyBackspace, KeyCommand::None},
        CharacterCase{"FinishedEsc", KeyScreen::Finished, kKeyEscape, KeyCommand::ConfirmQuit},
        CharacterCase{"FinishedEnter", KeyScreen::Finished, kKeyEnter, KeyCommand::EndProgram},
        CharacterCase{"FinishedBackspace", KeyScreen::Finished, kKeyBackspace, KeyCommand::None},
        CharacterCase{"ChooserEsc", KeyScreen::Chooser, kKeyEscape, KeyCommand::Close},
        CharacterCase{"ChooserEnter", KeyScreen::Chooser, kKeyEnter, KeyCommand::None},
        CharacterCase{"QuitEsc", KeyScreen::Quit, kKeyEscape, KeyCommand::Close},
        CharacterCase{"QuitEnter", KeyScreen::Quit, kKeyEnter, KeyCommand::EndProgram},
        CharacterCase{"QuitBackspace", KeyScreen::Quit, kKeyBackspace, KeyCommand::None}),
    [](const testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

TEST(CommandForKeyTest, OtherCharactersDoNothing) {
    // The screens are listed by hand, so a new KeyScreen value is covered only once it is added
    // here.
    for (KeyScreen screen :
         {KeyScreen::Welcome, KeyScreen::Destination, KeyScreen::Installing, KeyScreen::Stopped,
          KeyScreen::Finished, KeyScreen::Chooser, KeyScreen::Quit}) {
        // Line feed (10) must not pass for Enter, and the letters, in both cases, must not act as
        // shortcuts.
        for (int character : {0, 9, 10, 32, int{'a'}, int{'N'}, int{'y'}, 127}) {
            EXPECT_EQ(CommandForKey(screen, character), KeyCommand::None)
                << static_cast<int>(screen) << " " << character;
        }
    }
}

// Holds a virtual key code, which is numbered apart from characters: 0x72 is F3 as a virtual key
// but 'r' as a character. A code must therefore go to the function for its own kind.
struct KeyDownCase {
    const char* name;
    KeyScreen screen;
    int virtualKey;
    KeyCommand expected;
};

class CommandForKeyDownTest : public testing::TestWithParam<KeyDownCase> {};

TEST_P(CommandForKeyDownTest, RunsTheScreensCommand) {
    EXPECT_EQ(CommandForKeyDown(GetParam().screen, GetParam().virtualKey), GetParam().expected);
}

// The neighbours of F4 on either side, to catch a comparison that accepts a range of keys instead
// of the one.
constexpr int kVirtualKeyF3 = 0x72;
constexpr int kVirtualKeyF5 = 0x74;

// F4 is tried on all the screens named in this file and changes something on four of them. The
// last row passes Enter as a key-down: Windows reports that press as a character too, so a command
// from both could run Next twice.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandForKeyDownTest,
    testing::Values(
        KeyDownCase{"DestinationF4", KeyScreen::Destination, kVirtualKeyF4, KeyCommand::Change},
        KeyDownCase{"InstallingF4", KeyScreen::Installing, kVirtualKeyF4, KeyCommand::Change},
        KeyDownCase{"StoppedF4", KeyScreen::Stopped, kVirtualKeyF4, KeyCommand::Change},
        KeyDownCase{"FinishedF4", KeyScreen::Finished, kVirtualKeyF4, KeyCommand::Change},
        KeyDownCase{"WelcomeF4", KeyScreen::Welcome, kVirtualKeyF4, KeyCommand::None},
        KeyDownCase{"ChooserF4", KeyScreen::Chooser, kVirtualKeyF4, KeyCommand::None},
        KeyDownCase{"QuitF4", KeyScreen::Quit, kVirtualKeyF4, KeyCommand::None},
        KeyDownCase{"DestinationF3", KeyScreen::Destination, kVirtualKeyF3, KeyCommand::None},
        KeyDownCase{"DestinationF5", KeyScreen::Destination, kVirtualKeyF5, KeyCommand::None},
        KeyDownCase{"DestinationEnterKey", KeyScreen::Destination, kKeyEnter, KeyCommand::None}),
    [](const testing::TestParamInfo<KeyDownCase>& info) { return std::string(info.param.name); });

// The destination screen's key states and the controls it shows in each: a key that runs a
// button's command finds that button on the screen.
TEST(CommandForKeyTest, KeysOfTheDestinationScreenFollowItsVisibleButtons) {
    // Pairs each key screen with the mode whose controls it shows. Stopped has no row of its own
    // kind in the modes used here: it is held against the Installing controls.
    const struct {
        KeyScreen screen;
        DestinationMode mode;
    } states[] = {
        {KeyScreen::Destination, DestinationMode::Destination},
        {KeyScreen::Installing, DestinationMode::Installing},
        {KeyScreen::Stopped, DestinationMode::Installing},
        {KeyScreen::Finished, DestinationMode::Finished},
    };
    for (const auto& state : states) {
        const DestinationControls shown = ControlsOf(state.mode, 5);
        // Going through all of ASCII, not just the known keys, means that a key added later is
        // checked against the buttons without a change here.
        for (int character = 0; character < 128; ++character) {
            const KeyCommand command = CommandForKey(state.screen, character);
            const int screen = static_cast<int>(state.screen);
            // The check runs one way: a command needs its button, but a button without a key
            // passes. On the destination screen Enter gives Next, so shown.next must be true.
            // ConfirmQuit and None match no branch and ask for nothing.
            if (command == KeyCommand::Next) {
                EXPECT_TRUE(shown.next) << screen << " " << character;
            } else if (command == KeyCommand::Previous) {
                EXPECT_TRUE(shown.previous) << screen << " " << character;
            } else if (command == KeyCommand::EndProgram) {
                EXPECT_TRUE(shown.finish) << screen << " " << character;
            }
        }
    }
}

struct FocusCase {
    const char* name;
    ChooserFocus from;
    bool backwards;
    ChooserFocus expected;
};

// A fixture is bound to one parameter type, so each kind of case needs its own class.
class NextChooserFocusTest : public testing::TestWithParam<FocusCase> {};

TEST_P(NextChooserFocusTest, MovesInTheChoosersOrder) {
    EXPECT_EQ(NextChooserFocus(GetParam().from, GetParam().backwards), GetParam().expected);
}

// Each stop appears once in either direction, and the backward rows undo the forward ones. The
// ends must wrap: counting the stops from 0, a step back from DriveBox would be -1 and has to come
// out as 3, Cancel.
INSTANTIATE_TEST_SUITE_P(
    Tab, NextChooserFocusTest,
    testing::Values(
        FocusCase{"DriveBoxToList", ChooserFocus::DriveBox, false, ChooserFocus::FolderList},
        FocusCase{"ListToConfirm", ChooserFocus::FolderList, false, ChooserFocus::Confirm},
        FocusCase{"ConfirmToCancel", ChooserFocus::Confirm, false, ChooserFocus::Cancel},
        FocusCase{"CancelRoundToDriveBox", ChooserFocus::Cancel, false, ChooserFocus::DriveBox},
        FocusCase{"BackDriveBoxRoundToCancel", ChooserFocus::DriveBox, true, ChooserFocus::Cancel},
        FocusCase{"BackCancelToConfirm", ChooserFocus::Cancel, true, ChooserFocus::Confirm},
        FocusCase{"BackConfirmToList", ChooserFocus::Confirm, true, ChooserFocus::FolderList},
        FocusCase{"BackListToDriveBox", ChooserFocus::FolderList, true, ChooserFocus::DriveBox}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

struct ChooserKeyCase {
    const char* name;
    ChooserFocus focus;
    int character;
    KeyCommand expected;
};

class CommandForChooserKeyTest : public testing::TestWithParam<ChooserKeyCase> {};

TEST_P(CommandForChooserKeyTest, RunsTheFocusedButton) {
    EXPECT_EQ(CommandForChooserKey(GetParam().focus, GetParam().character), GetParam().expected);
}

// Enter and Space both press the focused button, while Esc closes whatever has the focus, even
// Confirm, which it must not press.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandForChooserKeyTest,
    testing::Values(
        ChooserKeyCase{"EnterOnConfirm", ChooserFocus::Confirm, kKeyEnter, KeyCommand::Confirm},
        ChooserKeyCase{"SpaceOnConfirm", ChooserFocus::Confirm, kKeySpace, KeyCommand::Confirm},
        ChooserKeyCase{"EnterOnCancel", ChooserFocus::Cancel, kKeyEnter, KeyCommand::Close},
        ChooserKeyCase{"SpaceOnCancel", ChooserFocus::Cancel, kKeySpace, KeyCommand::Close},
        // Enter in the list opens the highlighted folder; the list itself does that.
        ChooserKeyCase{"EnterInList", ChooserFocus::FolderList, kKeyEnter, KeyCommand::None},
        ChooserKeyCase{"EnterOnDriveBox", ChooserFocus::DriveBox, kKeyEnter, KeyCommand::None},
        ChooserKeyCase{"SpaceInList", ChooserFocus::FolderList, kKeySpace, KeyCommand::None},
        ChooserKeyCase{"EscOnConfirm", ChooserFocus::Confirm, kKeyEscape, KeyCommand::Close},
        ChooserKeyCase{"EscInList", ChooserFocus::FolderList, kKeyEscape, KeyCommand::Close},
        ChooserKeyCase{"EscOnDriveBox", ChooserFocus::DriveBox, kKeyEscape, KeyCommand::Close},
        ChooserKeyCase{"LetterOnConfirm", ChooserFocus::Confirm, 'c', KeyCommand::None}),
    [](const testing::TestParamInfo<ChooserKeyCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace vorkal::ui

// Which key does what on which screen. Keys that type a character arrive as that character:
// Esc is 27, Enter 13, Backspace 8, Space 32. Keys that type none (F4, Tab) arrive as their
// virtual-key codes.
#pragma once

namespace vorkal::ui {

// The state a screen is in when a key arrives.
enum class KeyScreen {
    Welcome,
    Destination, // before a run, or after an error stopped it before it hid the navigation
    Installing,  // a run is active
    Stopped,     // an error stopped the run: Next and Previous step are hidden
    Finished,
    Chooser,
    Quit,
};

enum class KeyCommand {
    None,
    Next,        // welcome: go to the destination screen; destination: start the run
    Previous,    // destination: back to the welcome screen
    Change,      // destination: open the folder chooser
    ConfirmQuit, // run the quit confirmation
    EndProgram,
    Confirm, // the folder chooser takes the chosen folder
    Close,   // close the modal screen without changing anything
};

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kVirtualKeyTab = 0x09;
inline constexpr int kVirtualKeyF4 = 0x73;

// A key does what a button on the screen does, and nothing when that button is hidden.
KeyCommand CommandForKey(KeyScreen screen, int character);

// F4 opens the folder chooser, as it opens the list of a drop-down box. Alt+F4 is no plain key
// and stays the window system's close request. Only key-down messages come here: F4's code is
// also the character 's'.
KeyCommand CommandForKeyDown(KeyScreen screen, int virtualKey);

// Where the keyboard is in the folder chooser. Confirm and Cancel are drawn buttons that the
// screen itself marks when they have the focus.
enum class ChooserFocus { DriveBox, FolderList, Confirm, Cancel };

// Tab moves on in this order, Shift+Tab back, both round the end.
ChooserFocus NextChooserFocus(ChooserFocus from, bool backwards);

// Enter or Space on a focused Confirm or Cancel runs it, like a button of the system; Esc
// closes the chooser wherever the focus is.
KeyCommand CommandForChooserKey(ChooserFocus focus, int character);

} // namespace vorkal::ui

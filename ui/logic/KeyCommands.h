// Which key does what on which screen. Esc is character 27, Enter character 13.
#pragma once

namespace vorkal::ui {

// The state a screen is in when a key arrives.
enum class KeyScreen {
    Welcome,
    Destination, // before a run, or after an error stopped one
    Installing,  // a run is active
    Finished,
    Chooser,
    Quit,
};

enum class KeyCommand {
    None,
    Next,        // welcome: go to the destination screen; destination: start the run
    ConfirmQuit, // run the quit confirmation
    EndProgram,
    Close, // close the modal screen without changing anything
};

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

KeyCommand CommandForKey(KeyScreen screen, int character);

} // namespace vorkal::ui

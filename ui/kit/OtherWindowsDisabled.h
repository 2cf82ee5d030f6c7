// Modal to the application: while an object of this class lives, every visible and enabled
// top-level window of the thread but one is disabled, so only that one and the windows made
// meanwhile (a message box, a modal screen) take input.
#pragma once

#include <vector>

#include "win32/Win32Api.h"

namespace vorkal::ui {

class OtherWindowsDisabled {
  public:
    explicit OtherWindowsDisabled(HWND except);
    ~OtherWindowsDisabled() { EnableAgain(); }
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

    // Enables the windows again before the modal window goes, so that the system gives the
    // activation back to one of them and not to another program.
    void EnableAgain();

  private:
    static BOOL CALLBACK DisableOne(HWND window, LPARAM self);

    HWND except_;
    std::vector<HWND> disabled_;
};

} // namespace vorkal::ui

/*
 * Remembers exactly the windows it disabled, so that enabling them again leaves alone a window
 * that was disabled beforehand, for instance by an outer modal scope.
 */
#include "ui/kit/OtherWindowsDisabled.h"

namespace vorkal::ui {

OtherWindowsDisabled::OtherWindowsDisabled(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK OtherWindowsDisabled::DisableOne(HWND window, LPARAM self) {
    auto& scope = *reinterpret_cast<OtherWindowsDisabled*>(self);
    if (window != scope.except_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        scope.disabled_.push_back(window);
    }
    return TRUE;
}

void OtherWindowsDisabled::EnableAgain() {
    for (HWND window : disabled_) {
        EnableWindow(window, TRUE);
    }
    // Emptied so that the destructor's call after an explicit one does nothing.
    disabled_.clear();
}

} // namespace vorkal::ui

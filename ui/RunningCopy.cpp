#include "ui/RunningCopy.h"

#include "ui/kit/Application.h"

namespace vorkal::ui {

// The screens are owned by the application's window; the one last active is the one in front
// of the person, a modal screen or message box included.
bool BringRunningWizardToFront() {
    const HWND application = FindWindowW(kApplicationClassName, nullptr);
    if (application == nullptr) {
        return false;
    }
    const HWND screen = GetLastActivePopup(application);
    if (IsIconic(application)) {
        ShowWindow(application, SW_RESTORE);
    }
    SetForegroundWindow(screen != nullptr ? screen : application);
    return true;
}

} // namespace vorkal::ui

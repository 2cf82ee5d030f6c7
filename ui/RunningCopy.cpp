#include "ui/RunningCopy.h"

#include "ui/kit/Application.h"

namespace vorkal::ui {

// The screens are owned by the application's window; the one last active is the one in front
// of the person, a modal screen or message box included.
void BringRunningWizardToFront() {
    const HWND application = FindWindowW(kApplicationClassName, nullptr);
    if (application == nullptr) {
        return;
    }
    const HWND screen = GetLastActivePopup(application);
    if (IsIconic(application)) {
        ShowWindow(application, SW_RESTORE);
    }
    SetForegroundWindow(screen != nullptr ? screen : application);
}

} // namespace vorkal::ui

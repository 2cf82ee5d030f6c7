/*
 * Turns a message kind into a title and an icon, then blocks until the user closes the box.
 */
#include "ui/kit/MessageBoxes.h"

#include "engine/core/Texts.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

void ShowMessageBox(HWND owner, MessageKind kind, const std::string& text) {
    // Stands for a kind that neither branch below names.
    const char* title = text::kInformation;
    UINT icon = MB_ICONINFORMATION;
    if (kind == MessageKind::Warning) {
        title = text::kWarning;
        icon = MB_ICONWARNING;
    } else if (kind == MessageKind::Error) {
        title = text::kError;
        icon = MB_ICONERROR;
    }
    MessageBoxW(owner, ToUtf16(text).c_str(), ToUtf16(title).c_str(),
                MB_OK | icon | MB_RTLREADING | MB_RIGHT);
}

} // namespace vorkal::ui

// The wizard's own message boxes: modal, titled "Information", "Warning" or "Error", one OK,
// read from right to left.
#pragma once

#include <string>

#include "win32/Win32Api.h"

namespace vorkal::ui {

enum class MessageKind { Information, Warning, Error };

void ShowMessageBox(HWND owner, MessageKind kind, const std::string& text);

} // namespace vorkal::ui

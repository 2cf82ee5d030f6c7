// The text of the application's error box.
#pragma once

#include <string>

namespace vorkal::ui {

// The error's text with a full stop added when it does not end in one.
std::string ErrorBoxText(const std::string& message);

} // namespace vorkal::ui

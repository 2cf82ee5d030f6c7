// The text of the application's error box.
#pragma once

#include <string>

#include "engine/core/InstallError.h"

namespace vorkal::ui {

// The error's text with a full stop added when it does not end in one.
std::string ErrorBoxText(const std::string& message);

struct ErrorBox {
    std::string text;
    bool rightToLeft = false;
};

// The box of an error of the run. A Persian text is read from right to left, its subject and
// the system's reason fenced as NoticeText does; the platform's English texts stay as
// ErrorBoxText gives them, left to right.
ErrorBox ErrorBoxOf(const InstallError& error);

} // namespace vorkal::ui

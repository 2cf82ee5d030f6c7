#include "ui/logic/progress/ErrorText.h"

#include "engine/core/NoticeText.h"

namespace vorkal::ui {

std::string ErrorBoxText(const std::string& message) {
    if (message.empty() || message.back() == '.') {
        return message;
    }
    return message + ".";
}

ErrorBox ErrorBoxOf(const InstallError& error) {
    const char* pattern = ErrorPattern(error.Kind());
    if (pattern != nullptr && IsPersian(pattern)) {
        return {NoticeText(pattern, error.Subject(), error.Reason()), true};
    }
    const std::string text = error.what();
    // Without a pattern the text is the system's own, Persian on a Persian Windows.
    return {ErrorBoxText(text), pattern == nullptr && IsPersian(text)};
}

} // namespace vorkal::ui

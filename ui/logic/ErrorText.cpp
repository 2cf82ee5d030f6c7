/*
 * Closes a message with a full stop; an empty message stays empty.
 */
#include "ui/logic/ErrorText.h"

namespace vorkal::ui {

std::string ErrorBoxText(const std::string& message) {
    if (message.empty() || message.back() == '.') {
        return message;
    }
    return message + ".";
}

} // namespace vorkal::ui

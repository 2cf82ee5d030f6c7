/*
 * Builds the message of an InstallError from its kind, subject and reason while the exception is
 * being constructed.
 */
#include "engine/InstallError.h"

#include <utility>

#include "engine/Texts.h"

namespace vorkal {

std::string FillText(const char* pattern, const std::string& first, const std::string& second) {
    std::string text = pattern;
    size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, first);
        // Searching on behind the inserted text keeps a "%s" within first from being taken for the
        // second place: "%s: %s" with "a%sb" and "c" gives "a%sb: c".
        at = text.find("%s", at + first.size());
        if (at != std::string::npos) {
            text.replace(at, 2, second);
        }
    }
    return text;
}

namespace {

std::string Text(ErrorKind kind, const std::string& subject, const std::string& reason) {
    switch (kind) {
    case ErrorKind::CannotOpen:
        return FillText(text::kCannotOpen, subject, reason);
    case ErrorKind::CannotCreate:
        return FillText(text::kCannotCreate, subject, reason);
    case ErrorKind::ReadError:
        return text::kReadError;
    case ErrorKind::WriteError:
        return text::kWriteError;
    case ErrorKind::SetDataFailed:
        return FillText(text::kSetDataFailed, subject);
    case ErrorKind::InvalidDataType:
        return FillText(text::kInvalidDataType, subject);
    case ErrorKind::CannotList:
        return FillText(text::kCannotList, subject, reason);
    case ErrorKind::NameNotInstallable:
        return FillText(text::kNameNotInstallable, subject);
    case ErrorKind::LinkedFolderOnMedium:
        return FillText(text::kLinkedFolderOnMedium, subject);
    case ErrorKind::InterfaceNotSupported:
        return text::kInterfaceNotSupported;
    // These kinds have no pattern of their own: the reason becomes the whole message and the
    // subject does not appear in it.
    case ErrorKind::InOut:
    case ErrorKind::System:
        break;
    }
    return reason;
}

} // namespace

// The base class is initialised before the members, so Text reads subject and reason before they
// are moved from.
InstallError::InstallError(ErrorKind kind, std::string subject, std::string reason)
    : std::runtime_error(Text(kind, subject, reason)), kind_(kind), subject_(std::move(subject)),
      reason_(std::move(reason)) {}

} // namespace vorkal

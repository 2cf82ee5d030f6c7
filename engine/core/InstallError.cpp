/*
 * Builds the text of an InstallError once, in its constructor, from the pattern of its kind, the
 * subject and the reason. The parts are also kept separately, so the same failure can be made
 * again for another subject, with its text built anew.
 */
#include "engine/core/InstallError.h"

#include <utility>

#include "engine/core/Texts.h"

namespace vorkal {

namespace {

// The pattern with its "%s" places filled in order.
std::string Fill(const char* pattern, const std::string& first, const std::string& second = "") {
    std::string text = pattern;
    size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, first);
        // The search resumes behind the inserted text, so a "%s" inside a path is not taken for a
        // place: "%s: %s" with first "a%s" becomes "a%s: %s", and the search from 3 finds the
        // place at 5. A pattern with one place drops second.
        at = text.find("%s", at + first.size());
        if (at != std::string::npos) {
            text.replace(at, 2, second);
        }
    }
    return text;
}

std::string Text(ErrorKind kind, const std::string& subject, const std::string& reason) {
    const char* pattern = ErrorPattern(kind);
    if (pattern == nullptr) {
        return reason;
    }
    // Fill would lose the reason here if the pattern has a place for the subject only, so it is
    // appended instead.
    if (kind == ErrorKind::CannotList) {
        return Fill(pattern, subject) + "\n" + reason;
    }
    return Fill(pattern, subject, reason);
}

} // namespace

const char* ErrorPattern(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::CannotOpen:
        return text::kCannotOpen;
    case ErrorKind::CannotCreate:
        return text::kCannotCreate;
    case ErrorKind::ReadError:
        return text::kReadError;
    case ErrorKind::WriteError:
        return text::kWriteError;
    case ErrorKind::SetDataFailed:
        return text::kSetDataFailed;
    case ErrorKind::InvalidDataType:
        return text::kInvalidDataType;
    case ErrorKind::CannotList:
        return text::kCannotList;
    case ErrorKind::NameNotInstallable:
        return text::kNameNotInstallable;
    case ErrorKind::LinkedFolderOnMedium:
        return text::kLinkedFolderOnMedium;
    case ErrorKind::MediumAltered:
        return text::kMediumAltered;
    case ErrorKind::InterfaceNotSupported:
        return text::kInterfaceNotSupported;
    case ErrorKind::InOut:
    case ErrorKind::System:
        break;
    }
    return nullptr;
}

// The base class is initialized before the members, so Text reads subject and reason before they
// are moved from.
InstallError::InstallError(ErrorKind kind, std::string subject, std::string reason, uint32_t code)
    : std::runtime_error(Text(kind, subject, reason)), kind_(kind), subject_(std::move(subject)),
      reason_(std::move(reason)), code_(code) {}

std::string ErrorNumberDetail(const std::exception& error) {
    // The cast gives null for an exception of another type, which then adds nothing to the log.
    const auto* install = dynamic_cast<const InstallError*>(&error);
    if (install == nullptr || install->Code() == 0) {
        return std::string();
    }
    return " (Windows error " + std::to_string(install->Code()) + ")";
}

} // namespace vorkal

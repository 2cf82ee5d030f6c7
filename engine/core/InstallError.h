// The one exception type of the engine: a failure that leaves the run. It carries what failed
// (its kind, the file, folder or value it concerns, and the system's reason) and is turned into
// the text the user is shown once, when it is made.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vorkal {

enum class ErrorKind {
    CannotOpen,            // a file to read: subject is its full path, reason the system's text
    CannotCreate,          // a file to write: subject is its full path, reason the system's text
    ReadError,             // a block that could not be read whole
    WriteError,            // a block that could not be written whole
    InOut,                 // a text file: reason is the input/output error text
    SetDataFailed,         // a registry value that could not be written: subject is its name
    InvalidDataType,       // a registry value that is not a string: subject is its name
    CannotList,            // a folder that could not be listed whole: subject is the folder
    NameNotInstallable,    // a medium entry whose name cannot be installed as given
    LinkedFolderOnMedium,  // a folder of the medium that is a link to somewhere else
    MediumAltered,         // a medium file that the release list does not give as it is found
    InterfaceNotSupported, // a COM object without the interface asked for
    System,                // any other failure: reason is its whole text
};

// The text of a kind of error with "%s" where its subject goes, then its reason; none for the
// kinds whose reason is their whole text. A Persian text has a place for the subject only: its
// reason follows on a line of its own.
const char* ErrorPattern(ErrorKind kind);

class InstallError : public std::runtime_error {
  public:
    // code is the Windows error behind the reason, where there is one; 0 otherwise.
    explicit InstallError(ErrorKind kind, std::string subject = std::string(),
                          std::string reason = std::string(), uint32_t code = 0);

    ErrorKind Kind() const { return kind_; }
    const std::string& Subject() const { return subject_; }
    const std::string& Reason() const { return reason_; }
    uint32_t Code() const { return code_; }

    // The same failure concerning another file, for a copy made under a temporary name that
    // the user should see named by its target.
    InstallError ForSubject(const std::string& subject) const {
        return InstallError(kind_, subject, reason_, code_);
    }

  private:
    ErrorKind kind_;
    std::string subject_;
    std::string reason_;
    uint32_t code_;
};

// What a log adds to an error's text: " (Windows error N)" for an InstallError that carries
// the system's code, nothing otherwise.
std::string ErrorNumberDetail(const std::exception& error);

} // namespace vorkal

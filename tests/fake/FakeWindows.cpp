// The fake's start state and the helpers its sections share.
#include "tests/fake/FakeWindows.h"

#include <map>

#include "tests/fake/FakeNodes.h"

namespace vorkal {

std::string FakeLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Compares in place: lookups run for every path part, so they must not copy the names.
bool FakeSameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    for (size_t i = 0; i < a.size(); ++i) {
        const char p = (x[i] >= 'A' && x[i] <= 'Z') ? static_cast<char>(x[i] - 'A' + 'a') : x[i];
        const char q = (y[i] >= 'A' && y[i] <= 'Z') ? static_cast<char>(y[i] - 'A' + 'a') : y[i];
        if (p != q) {
            return false;
        }
    }
    return true;
}

char FakeUpperDrive(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

FakeWindows::FakeWindows() {
    AddDrive('C', 10 * kGiB, 5 * kGiB);
    current_.drive = 'C';
    AddFolder("C:\\WINDOWS\\System32");
    AddFolder("C:\\WINDOWS\\Fonts");
}

FakeWindows::~FakeWindows() = default;

std::string FakeWindows::SystemMessage(uint32_t error) {
    static const std::map<uint32_t, std::string> messages = {
        {kErrorFileNotFound, "The system cannot find the file specified."},
        {kErrorPathNotFound, "The system cannot find the path specified."},
        {kErrorTooManyOpenFiles, "The system cannot open the file."},
        {kErrorAccessDenied, "Access is denied."},
        {kErrorNotSameDevice, "The system cannot move the file to a different disk drive."},
        {kErrorNoMoreFiles, "There are no more files."},
        {kErrorNotReady, "The device is not ready."},
        {kErrorSharingViolation,
         "The process cannot access the file because it is being used by another process."},
        {kErrorHandleDiskFull, "The disk is full."},
        {kErrorNotSupported, "The request is not supported."},
        {kErrorFileExists, "The file exists."},
        {kErrorDiskFull, "There is not enough space on the disk."},
        {kErrorInvalidName, "The filename, directory name, or volume label syntax is incorrect."},
        {kErrorAlreadyExists, "Cannot create a file when that file already exists."},
        {kErrorCancelled, "The operation was canceled by the user."},
    };
    auto it = messages.find(error);
    return it == messages.end() ? "Unknown error " + std::to_string(error) + "." : it->second;
}

} // namespace vorkal

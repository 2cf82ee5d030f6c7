// The fake's start state and the helpers its sections share.
#include "tests/fake/FakeWindows.h"

#include <map>

#include "tests/fake/FakeNodes.h"

namespace vorkal {

namespace {

// The lower-case form of a letter of the Latin-1, Latin Extended-A, Greek or Cyrillic
// alphabets, all of which UTF-8 writes in two bytes, as are their other cases.
uint32_t LowerTwoByte(uint32_t code) {
    if ((code >= 0xC0 && code <= 0xDE && code != 0xD7) ||
        (code >= 0x391 && code <= 0x3AB && code != 0x3A2) || (code >= 0x410 && code <= 0x42F)) {
        return code + 0x20;
    }
    if (code >= 0x400 && code <= 0x40F) {
        return code + 0x50;
    }
    if (code == 0x178) {
        return 0xFF;
    }
    const bool evenUpper = (code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177);
    const bool oddUpper = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
    if ((evenUpper && code % 2 == 0) || (oddUpper && code % 2 == 1)) {
        return code + 1;
    }
    return code;
}

// Folds the character at text[at] in place: an ASCII letter, or a two-byte letter above. The
// number of bytes it takes.
size_t LowerAt(char* text, size_t size, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        if (lead >= 'A' && lead <= 'Z') {
            text[at] = static_cast<char>(lead - 'A' + 'a');
        }
        return 1;
    }
    const auto trail = at + 1 < size ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (lead < 0xC2 || lead > 0xDF || (trail & 0xC0) != 0x80) {
        return 1;
    }
    const uint32_t lower = LowerTwoByte(((lead & 0x1Fu) << 6) | (trail & 0x3Fu));
    text[at] = static_cast<char>(0xC0 | (lower >> 6));
    text[at + 1] = static_cast<char>(0x80 | (lower & 0x3F));
    return 2;
}

} // namespace

std::string FakeLower(std::string text) {
    for (size_t at = 0; at < text.size();) {
        at += LowerAt(&text[0], text.size(), at);
    }
    return text;
}

// Compares in place: lookups run for every path part, so they must not copy the names.
bool FakeSameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size();) {
        char p[2] = {a[i], i + 1 < a.size() ? a[i + 1] : '\0'};
        char q[2] = {b[i], i + 1 < b.size() ? b[i + 1] : '\0'};
        const size_t taken = LowerAt(p, a.size() - i, 0);
        if (LowerAt(q, b.size() - i, 0) != taken || p[0] != q[0] || (taken == 2 && p[1] != q[1])) {
            return false;
        }
        i += taken;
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

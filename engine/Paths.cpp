/*
 * Takes paths apart, joins them and compares names purely as strings, without asking the file
 * system.
 */
#include "engine/Paths.h"

namespace vorkal {

std::string JoinPath(const std::string& folder, const std::string& name) {
    // Without this test an empty folder would become "\", turning a relative name into one at the
    // drive's root.
    if (folder.empty()) {
        return name;
    }
    return WithTrailingBackslash(folder) + name;
}

std::string WithTrailingBackslash(const std::string& path) {
    return (!path.empty() && path.back() == '\\') ? path : path + "\\";
}

std::string WithoutTrailingBackslash(const std::string& path) {
    return (!path.empty() && path.back() == '\\') ? path.substr(0, path.size() - 1) : path;
}

std::string FolderPart(const std::string& path) {
    // The separator stays: "C:\a\b.txt" gives "C:\a\", and "C:b.txt" gives "C:".
    const size_t last = path.find_last_of("\\:");
    return last == std::string::npos ? "" : path.substr(0, last + 1);
}

uint8_t DriveNumber(const std::string& path) {
    const unsigned first = path.empty() ? 0u : static_cast<unsigned char>(path[0]);
    // "C" is 67, giving 3; an empty path wraps round to 192, and lower-case "c" gives 35.
    return static_cast<uint8_t>(first - 64u);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Folds only ASCII letters, as SameName does, so two names have equal keys exactly when SameName
// holds.
std::string NameKey(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return name;
}

} // namespace vorkal

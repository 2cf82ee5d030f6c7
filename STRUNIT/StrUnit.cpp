/*
 * Cuts and splices byte strings, clamping lengths so that substr is not asked for a start beyond
 * the end.
 */
#include "STRUNIT/StrUnit.h"

namespace vorkal {

std::string StrLeft(const std::string& s, size_t n) {
    if (s.empty() || n == 0) {
        return "";
    }
    return s.size() < n ? s : s.substr(0, n);
}

std::string StrRight(const std::string& s, size_t n) {
    if (s.empty() || n == 0) {
        return "";
    }
    return s.size() < n ? s : s.substr(s.size() - n);
}

std::string StrMid(const std::string& s, size_t start, size_t count) {
    if (s.empty() || start == 0 || count == 0 || s.size() < start) {
        return "";
    }
    // Subtracting avoids the overflow that start + count could give. For "abcde", start 4, count
    // 2: 1 < 2, so StrRight takes the last 2, "de".
    if (s.size() - start < count) {
        return StrRight(s, s.size() - start + 1);
    }
    return s.substr(start - 1, count);
}

std::string StrStuff(const std::string& s, size_t pos, size_t count, const std::string& insert) {
    if (s.empty() || pos == 0) {
        return "";
    }
    std::string shortened = s;
    if (count > 0 && pos <= shortened.size()) {
        shortened.erase(pos - 1, count);
    }
    // A pos beyond the end leaves no tail, so insert is appended.
    const std::string tail =
        shortened.size() < pos ? std::string() : StrMid(shortened, pos, shortened.size() - pos + 1);
    return StrLeft(shortened, pos - 1) + insert + tail;
}

} // namespace vorkal

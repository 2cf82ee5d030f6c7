/*
 * Converts between UTF-8 and UTF-16 by asking the system twice, first for the length and then for
 * the text, and checks beforehand whether a text would survive the trip.
 */
#include "win32/Utf16.h"

#include <climits>

#include "win32/Win32Api.h"

namespace vorkal {

std::wstring ToUtf16(const std::string& utf8) {
    // The system takes the length as an int and fails on 0, so empty and oversized texts both give
    // an empty result.
    if (utf8.empty() || utf8.size() > INT_MAX)
        return std::wstring();
    const int length = static_cast<int>(utf8.size());
    // With an explicit length the count includes no terminating zero, and zeros inside the text
    // are kept.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring result(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, &result[0], count);
    return result;
}

std::string ToUtf8(const std::wstring& utf16) {
    if (utf16.empty() || utf16.size() > INT_MAX)
        return std::string();
    const int length = static_cast<int>(utf16.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, &result[0], count, nullptr, nullptr);
    return result;
}

std::string ToUtf8(const wchar_t* utf16) {
    return ToUtf8(std::wstring(utf16));
}

bool HasUnpairedSurrogate(const wchar_t* utf16) {
    for (const wchar_t* at = utf16; *at != L'\0'; ++at) {
        const bool high = *at >= 0xD800 && *at <= 0xDBFF;
        const bool low = *at >= 0xDC00 && *at <= 0xDFFF;
        // Low halves of whole pairs are skipped below, so one met here stands alone.
        if (low)
            return true;
        if (high) {
            // At the end of the text at[1] is the terminating zero, which fails the range test.
            // D83D DE00 passes; D83D 0041 does not.
            if (at[1] < 0xDC00 || at[1] > 0xDFFF)
                return true;
            ++at; // the pair's low half
        }
    }
    return false;
}

} // namespace vorkal

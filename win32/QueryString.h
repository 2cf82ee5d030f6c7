// Windows queries that fill a caller's buffer with a string.
#pragma once

#include <string>

#include "win32/Win32Api.h"

namespace vorkal {

// Calls a Windows query that fills a buffer and, when the buffer is too small, returns the
// size it needs (with the terminating zero); 0 means failure.
template <typename Query> std::wstring QueryString(Query query) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = query(&buffer[0], static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

inline std::wstring FullPathOf(const std::wstring& path) {
    return QueryString([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
}

} // namespace vorkal

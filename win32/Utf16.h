// UTF-8, the strings of the program, and UTF-16, the strings of the W functions.
#pragma once

#include <string>

namespace vorkal {

std::wstring ToUtf16(const std::string& utf8);
std::string ToUtf8(const std::wstring& utf16);
std::string ToUtf8(const wchar_t* utf16); // up to the terminating zero

// True when the text holds half of a UTF-16 pair without its other half: such a text has no
// exact UTF-8 form.
bool HasUnpairedSurrogate(const wchar_t* utf16);

} // namespace vorkal

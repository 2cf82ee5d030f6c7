// Conversion between code page 1256, the Persian Windows code page of the medium's text files,
// and UTF-8.
#pragma once

#include <string>

namespace vorkal {

std::string Cp1256ToUtf8(const std::string& bytes);
// Characters that code page 1256 cannot hold become '?', as Windows converts them.
std::string Utf8ToCp1256(const std::string& utf8);

} // namespace vorkal

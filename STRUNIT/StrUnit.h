// Character-position string helpers. Positions are 1-based and count bytes, which is what the
// callers measure with (path lengths and the ASCII product folder name). Positions and lengths
// are full-width: strings longer than 255 characters are handled like any other.
#pragma once

#include <cstddef>
#include <string>

namespace vorkal {

std::string StrLeft(const std::string& s, size_t n);
std::string StrRight(const std::string& s, size_t n);
std::string StrMid(const std::string& s, size_t start, size_t count);
// s with count characters deleted at pos and insert put in their place.
std::string StrStuff(const std::string& s, size_t pos, size_t count, const std::string& insert);

} // namespace vorkal

// Path helpers for Windows paths held as UTF-8 strings with backslashes.
#pragma once

#include <cstdint>
#include <string>

namespace vorkal {

// folder + "\" + name, with a single backslash between them ("" + name is name).
std::string JoinPath(const std::string& folder, const std::string& name);

// The path with one backslash at its end.
std::string WithTrailingBackslash(const std::string& path);

// The path without one trailing backslash.
std::string WithoutTrailingBackslash(const std::string& path);

// Everything up to and including the last backslash or drive colon; "" when there is none.
std::string FolderPart(const std::string& path);

// The drive number of a path as the free-space query takes it: the code of the first character
// minus 64 in 8-bit arithmetic (A is 1, C is 3, a lower-case c is 35, '@' is 0, the current
// drive).
uint8_t DriveNumber(const std::string& path);

// Names compared as the Windows file system does, without regard to case.
bool SameName(const std::string& a, const std::string& b);

// The form of a name under which SameName names are equal.
std::string NameKey(std::string name);

} // namespace vorkal

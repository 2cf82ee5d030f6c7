// The destination path shown on the destination screen and how the folder chooser changes it.
#pragma once

#include <optional>
#include <string>

namespace vorkal::ui {

// The folder the chooser opens on when the destination's parent no longer exists.
inline constexpr const char* kFallbackParent = "C:\\";

// The drive of the Windows folder plus the product folder: C:\WINDOWS gives C:\Vorkalindex.
std::string InitialDestination(const std::string& windowsDirectory, const std::string& folderName);

// Cuts the last folderName.size() characters off the destination, leaving the parent with its
// trailing backslash. Position and count are 8-bit, as the string helpers take them.
std::string ParentOfDestination(const std::string& destination, const std::string& folderName);

// The destination for a folder picked in the chooser: the folder, a backslash unless it ends in
// one, and the product folder. Empty when the folder's path contains a space, which the product
// cannot run from.
std::optional<std::string> DestinationFromChosen(const std::string& chosen,
                                                 const std::string& folderName);

} // namespace vorkal::ui

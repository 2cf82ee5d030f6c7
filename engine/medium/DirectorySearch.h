// Folder search with an attribute mask, as the engine's walks of the medium use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace vorkal {

// Attribute masks of the searches.
constexpr uint32_t kSearchFolders = kAttrDirectory;
constexpr uint32_t kSearchEverything = 63;

// Of the bits hidden, system, volume label and folder, an entry may carry only those the mask
// holds; every other bit (read-only, archive and the rest) never keeps an entry out. So mask 16
// gives ordinary files and folders, and 63 gives everything.
bool PassesMask(uint32_t attributes, uint32_t mask);

// The entries of the folder that pass the mask, without "." and "..", in the file system's
// order. A folder that is not there has none. Throws InstallError (CannotList, naming the
// folder) when the folder cannot be read or its listing breaks off, so a partial listing is
// never taken for the whole one.
std::vector<FindEntry> SearchDirectory(Platform& platform, const std::string& folder,
                                       uint32_t mask);

// Throws InstallError (NameNotInstallable, naming the entry) when the entry's name cannot be
// installed as given: a name the system reported inexactly, a reserved device name, or a name
// ending in a dot or a space, which Windows would silently change.
void CheckInstallableName(Platform& platform, const std::string& folder, const FindEntry& entry);

} // namespace vorkal

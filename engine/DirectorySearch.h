// Folder search with an attribute mask, as the engine's steps use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace vorkal {

// Attribute masks of the searches.
constexpr uint32_t kSearchFolders = kAttrDirectory;
constexpr uint32_t kSearchEverything = 63;

// Of the bits hidden, system, volume label and folder, an entry may carry only those the mask
// holds; every other bit (read-only, archive and the rest) never keeps an entry out. So mask 16
// gives ordinary files and folders, and 63 gives everything.
bool PassesMask(uint32_t attributes, uint32_t mask);

// The entries of pattern (a folder plus "*.*") that pass the mask, "." and ".." included, in
// the file system's order; none when the folder cannot be searched.
std::vector<FindEntry> SearchDirectory(Platform& platform, const std::string& pattern,
                                       uint32_t mask);

} // namespace vorkal

// The top level of one of the medium's flat folders (System, Fonts), as the step that installs
// it reads it.
#pragma once

#include <string>
#include <vector>

#include "engine/copy/PlaceFile.h"
#include "engine/core/InstallState.h"
#include "engine/core/Platform.h"
#include "engine/medium/DirectorySearch.h"

namespace vorkal {

struct FlatFolder {
    std::vector<FindEntry> entries; // every entry, hidden and system ones included
    ShippedNames shipped;           // the names the folder ships into the target folder
};

// Lists the medium's folder (a name below the start folder), checks it against the release
// list, and names what it ships into targetDir, so that a temporary name never takes one of
// them.
FlatFolder ReadFlatFolder(const TInstallState& state, Platform& platform, const char* folder,
                          const std::string& targetDir);

} // namespace vorkal

/*
 * Pairs a medium folder's listing with the full target path of each entry.
 */
#include "engine/steps/FlatFolder.h"

#include "engine/medium/ReleaseCheck.h"

namespace vorkal {

FlatFolder ReadFlatFolder(const TInstallState& state, Platform& platform, const char* folder,
                          const std::string& targetDir) {
    FlatFolder flat;
    flat.entries = ListFlatFolder(state, platform, folder);
    for (const FindEntry& entry : flat.entries) {
        // Joined as it stands, so targetDir must end with a backslash.
        flat.shipped.Add(targetDir + entry.name);
    }
    return flat;
}

} // namespace vorkal

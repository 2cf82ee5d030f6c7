#include "engine/steps/FlatFolder.h"

#include "engine/core/Paths.h"
#include "engine/medium/ReleaseCheck.h"

namespace vorkal {

FlatFolder ReadFlatFolder(const TInstallState& state, Platform& platform, const char* folder,
                          const std::string& targetDir) {
    FlatFolder flat;
    flat.entries = SearchDirectory(platform, JoinPath(state.StartDir, folder), kSearchEverything);
    CheckFlatFolder(state, platform, folder, flat.entries);
    for (const FindEntry& entry : flat.entries) {
        flat.shipped.Add(targetDir + entry.name);
    }
    return flat;
}

} // namespace vorkal

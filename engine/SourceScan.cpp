// Lists the medium's product tree: every folder before its contents, and every non-empty file,
// in the order the file system returns them. Hidden and system entries are left out by the
// search mask.
#include "engine/DirectorySearch.h"
#include "engine/InstallState.h"
#include "engine/Paths.h"

namespace vorkal {

namespace {

// A junction or symbolic link to a folder could lead back into the tree and never end the walk.
constexpr uint32_t kAttrReparsePoint = 0x400;

bool IsInstalledFolder(uint32_t attributes) {
    return (attributes & kAttrDirectory) != 0 && (attributes & kAttrReparsePoint) == 0;
}

} // namespace

void ScanSourceFolder(TInstallState& state, Platform& platform, const std::string& prefix) {
    const std::string folder = WithTrailingBackslash(JoinPath(state.StartDir, state.SourceDir));
    for (const FindEntry& entry :
         SearchDirectory(platform, folder + prefix + "*.*", kSearchFolders)) {
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        if (IsInstalledFolder(entry.attributes)) {
            state.SourceFolders.push_back(prefix + entry.name);
            ScanSourceFolder(state, platform, prefix + entry.name + "\\");
        } else if ((entry.attributes & kAttrDirectory) == 0 && entry.size != 0) {
            state.SourceFiles.push_back(prefix + entry.name);
            state.SourceSizes.push_back(entry.size);
            state.TotalBytes += entry.size;
        }
    }
}

} // namespace vorkal

// Lists the medium's product tree: every folder before its contents, and every non-empty file,
// in the order the file system returns them. Hidden and system entries are left out by the
// search mask.
#include "engine/medium/SourceScan.h"

#include "engine/core/InstallError.h"
#include "engine/core/Paths.h"
#include "engine/medium/DirectorySearch.h"

namespace vorkal {

void ScanSourceFolder(TInstallState& state, Platform& platform, const std::string& prefix) {
    const std::string folder =
        WithoutTrailingBackslash(JoinPath(JoinPath(state.StartDir, state.SourceDir), prefix));
    for (const FindEntry& entry : SearchDirectory(platform, folder, kSearchFolders)) {
        const bool isFolder = (entry.attributes & kAttrDirectory) != 0;
        if (isFolder && (entry.attributes & kAttrReparsePoint) != 0) {
            // A link could lead anywhere, back into the tree among others; installing it as
            // an empty folder or leaving it out would both make the tree incomplete unseen.
            throw InstallError(ErrorKind::LinkedFolderOnMedium,
                               JoinPath(platform.FullPath(folder), entry.name));
        }
        if (isFolder) {
            CheckInstallableName(platform, folder, entry);
            state.SourceFolders.push_back(prefix + entry.name);
            ScanSourceFolder(state, platform, prefix + entry.name + "\\");
        } else if (entry.size != 0) {
            CheckInstallableName(platform, folder, entry);
            state.SourceFiles.push_back(prefix + entry.name);
            state.SourceSizes.push_back(entry.size);
            state.TotalBytes += entry.size;
        }
    }
}

} // namespace vorkal

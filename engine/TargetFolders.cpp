// Creates the destination folder and the mirror of the medium's folders below it.
#include "engine/InstallState.h"
#include "engine/Paths.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

// Creates the folder and every missing parent; true only if every creation succeeded.
bool CreateFolderWithParents(Platform& platform, const std::string& path) {
    const std::string folder = WithoutTrailingBackslash(path);
    if (folder.size() < 3 || platform.DirectoryExists(folder) || FolderPart(folder) == folder) {
        return true;
    }
    return CreateFolderWithParents(platform, FolderPart(folder)) &&
           platform.CreateDirectory(folder);
}

} // namespace

void CreateTargetFolders(TInstallState& state, Platform& platform, InstallProgress& progress) {
    if (!platform.DirectoryExists(state.InstallDir)) {
        CreateFolderWithParents(platform, state.InstallDir);
        if (!platform.DirectoryExists(state.InstallDir)) {
            progress.ShowNotice(text::kCannotCreateFolder, NoticeKind::Warning);
            platform.EndProcess(0);
        }
    }
    for (const std::string& folder : state.SourceFolders) {
        CreateFolderWithParents(platform, JoinPath(state.InstallDir, folder));
    }
}

} // namespace vorkal

// Creates the destination folder and the mirror of the medium's folders below it. The run has
// administrator rights and the default destination lies where ordinary users may create
// folders, so nothing is written through a link, and the destination is made the
// administrators' own before anything goes into it.
#include "engine/TargetFolders.h"

#include "engine/Paths.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

bool IsLink(Platform& platform, const std::string& path) {
    const uint32_t attributes = platform.FileAttributes(path);
    return attributes != kNoAttributes && (attributes & kAttrReparsePoint) != 0;
}

// True when the path or any folder above it is a junction, symbolic link or mount point.
bool HasLinkedPart(Platform& platform, const std::string& path) {
    for (std::string part = WithoutTrailingBackslash(path); part.size() >= 3;
         part = WithoutTrailingBackslash(FolderPart(part))) {
        if (IsLink(platform, part)) {
            return true;
        }
        if (FolderPart(part) == part) {
            break;
        }
    }
    return false;
}

// A file system without access lists leaves the folder as the system makes it.
bool Protect(Platform& platform, const std::string& folder) {
    const uint32_t error = platform.ProtectFolder(folder);
    return error == 0 || error == kErrorNotSupported;
}

// Creates the folder and every missing parent, each protected as soon as it exists; true only
// if every creation and protection succeeded.
bool CreateFolderWithParents(Platform& platform, const std::string& path) {
    const std::string folder = WithoutTrailingBackslash(path);
    if (folder.size() < 3 || platform.DirectoryExists(folder) || FolderPart(folder) == folder) {
        return true;
    }
    return CreateFolderWithParents(platform, FolderPart(folder)) &&
           platform.CreateDirectory(folder) && Protect(platform, folder);
}

void Refuse(Platform& platform, InstallProgress& progress, const char* notice) {
    progress.ShowNotice(notice, NoticeKind::Warning);
    platform.EndProcess(0);
}

} // namespace

void CreateTargetFolders(TInstallState& state, Platform& platform, InstallProgress& progress) {
    if (HasLinkedPart(platform, state.InstallDir)) {
        Refuse(platform, progress, text::kLinkedDestination);
    }
    if (!platform.DirectoryExists(state.InstallDir)) {
        const bool created = CreateFolderWithParents(platform, state.InstallDir);
        if (!platform.DirectoryExists(state.InstallDir)) {
            Refuse(platform, progress, text::kCannotCreateFolder);
        }
        if (!created) {
            Refuse(platform, progress, text::kCannotProtectFolder);
        }
    } else if (!Protect(platform, state.InstallDir)) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    // Once protected, nobody but an administrator can put a link in; one put there before (or
    // in the moment between a creation and its protection) is found now.
    if (HasLinkedPart(platform, state.InstallDir)) {
        Refuse(platform, progress, text::kLinkedDestination);
    }
    for (const std::string& folder : state.SourceFolders) {
        const std::string target = JoinPath(state.InstallDir, folder);
        if (IsLink(platform, target)) {
            Refuse(platform, progress, text::kLinkedDestination);
        }
        platform.CreateDirectory(target);
    }
}

} // namespace vorkal

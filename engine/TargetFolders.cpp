// Creates the destination folder and the mirror of the medium's folders below it. The run has
// administrator rights and the default destination lies where ordinary users may create
// folders, so every folder the run makes for the destination is born with the product's
// protected access list, the destination is held open from then on so that nobody can rename or
// replace it, and what was there before is taken only when nobody but the administrators can
// have put it there or may change it.
#include "engine/TargetFolders.h"

#include <vector>

#include "engine/NoticeText.h"
#include "engine/Paths.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

void Refuse(Platform& platform, InstallProgress& progress, const std::string& notice) {
    progress.ShowNotice(notice, NoticeKind::Warning);
    platform.EndProcess(0);
}

bool IsLink(uint32_t attributes) {
    return attributes != kNoAttributes && (attributes & kAttrReparsePoint) != 0;
}

// The folders above the destination, from the one below the drive's root down.
std::vector<std::string> FoldersAbove(const std::string& destination) {
    std::vector<std::string> folders;
    for (std::string part = WithoutTrailingBackslash(FolderPart(destination)); part.size() > 3;
         part = WithoutTrailingBackslash(FolderPart(part))) {
        if (WithoutTrailingBackslash(FolderPart(part)) == part) {
            break;
        }
        folders.insert(folders.begin(), part);
    }
    return folders;
}

// The trust of an entry that existed before the run; a file system without owners trusts all.
Trust TrustOf(Platform& platform, InstallProgress& progress, const std::string& path) {
    Trust trust = Trust::Trusted;
    const uint32_t error = platform.QueryTrust(path, trust);
    if (error != 0 && error != kErrorNotSupported) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    return error == 0 ? trust : Trust::Trusted;
}

// A missing folder above the destination is made protected; an existing one must be a plain
// folder of a trusted owner, since its owner could otherwise rename it away later and put a
// link to anywhere in its place.
void PrepareFoldersAbove(Platform& platform, InstallProgress& progress,
                         const std::string& destination) {
    for (const std::string& folder : FoldersAbove(destination)) {
        uint32_t attributes = platform.FileAttributes(folder);
        if (attributes == kNoAttributes) {
            const uint32_t error = platform.CreateProtectedDirectory(folder);
            if (error == 0) {
                continue;
            }
            // Made by someone else in the meantime: looked at like any existing folder.
            attributes = platform.FileAttributes(folder);
        }
        if (IsLink(attributes)) {
            Refuse(platform, progress, text::kLinkedDestination);
        }
        if (attributes == kNoAttributes || (attributes & kAttrDirectory) == 0) {
            Refuse(platform, progress, text::kCannotCreateFolder);
        }
        if (TrustOf(platform, progress, folder) == Trust::ForeignOwner) {
            Refuse(platform, progress, NoticeText(text::kForeignFolderAbove, folder, ""));
        }
    }
}

// Everything an existing destination holds must be the administrators' alone. Called once the
// destination is protected and held, so nothing can be added or changed behind the check.
void CheckContents(Platform& platform, InstallProgress& progress, const std::string& destination,
                   const std::string& folder) {
    std::vector<FindEntry> entries;
    if (platform.ListDirectory(JoinPath(folder, "*.*"), entries) != 0) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    for (const FindEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        const std::string path = JoinPath(folder, entry.name);
        if (!entry.exactName || IsLink(entry.attributes)) {
            Refuse(platform, progress, text::kLinkedDestination);
        }
        if (TrustOf(platform, progress, path) != Trust::Trusted) {
            Refuse(platform, progress, NoticeText(text::kForeignDestination, destination, ""));
        }
        if ((entry.attributes & kAttrDirectory) != 0) {
            CheckContents(platform, progress, destination, path);
        }
    }
}

std::unique_ptr<PlatformFolder> HoldDestination(Platform& platform, InstallProgress& progress,
                                                const std::string& destination) {
    const uint32_t created = platform.CreateProtectedDirectory(destination);
    uint32_t error = 0;
    std::unique_ptr<PlatformFolder> held = platform.HoldFolder(destination, error);
    if (!held) {
        Refuse(platform, progress,
               error == kErrorSharingViolation
                   ? NoticeText(text::kDestinationInUse, destination, "")
                   : text::kCannotCreateFolder);
    }
    if (!held->IsPlainFolder()) {
        Refuse(platform, progress,
               IsLink(platform.FileAttributes(destination)) ? text::kLinkedDestination
                                                            : text::kCannotCreateFolder);
    }
    // Checked before the protection, which would otherwise hide who could change it.
    Trust trust = Trust::Trusted;
    error = held->QueryTrust(trust);
    if (error != 0 && error != kErrorNotSupported) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    if (error == 0 && trust != Trust::Trusted) {
        Refuse(platform, progress, NoticeText(text::kForeignDestination, destination, ""));
    }
    error = held->Protect();
    if (error != 0 && error != kErrorNotSupported) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    if (created != 0) {
        CheckContents(platform, progress, destination, destination);
    }
    return held;
}

} // namespace

std::unique_ptr<PlatformFolder> CreateTargetFolders(TInstallState& state, Platform& platform,
                                                    InstallProgress& progress) {
    PrepareFoldersAbove(platform, progress, state.InstallDir);
    std::unique_ptr<PlatformFolder> held = HoldDestination(platform, progress, state.InstallDir);
    // Below the held and protected destination only administrators can make entries, and what
    // was there is checked: a folder that exists already is one of those.
    for (const std::string& folder : state.SourceFolders) {
        platform.CreateDirectory(JoinPath(state.InstallDir, folder));
    }
    return held;
}

} // namespace vorkal

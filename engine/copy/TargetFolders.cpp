// Creates the destination folder and the mirror of the medium's folders below it. The run has
// administrator rights and the default destination lies where ordinary users may create
// folders, so the path is walked by handle from the drive's root down: each folder is looked up
// in the one held above it, never through a link, and held until the run ends, so that no name
// is looked up twice and nothing can be renamed or swapped behind a check. A folder above the
// destination is taken only when nobody but the administrators can rename it or what it holds;
// every folder the run makes is born with the product's protected access list; and what was
// in an existing destination is taken only when nobody but the administrators can have put it
// there or may change it.
#include "engine/copy/TargetFolders.h"

#include <string>

#include "engine/core/NoticeText.h"
#include "engine/core/Paths.h"
#include "engine/core/Texts.h"

namespace vorkal {

namespace {

// Rights that let their holder rename or remove the folder itself, or take it over to do so.
constexpr uint32_t kRenameRights = kRightDelete | kRightWriteDac | kRightWriteOwner;

void Refuse(Platform& platform, InstallProgress& progress, const std::string& notice) {
    progress.ShowNotice(notice, NoticeKind::Warning);
    platform.EndProcess(0);
}

bool IsLink(uint32_t attributes) {
    return attributes != kNoAttributes && (attributes & kAttrReparsePoint) != 0;
}

// The names below the drive's root ("C:\a\b" gives a and b); none for a path that is not a
// drive path.
std::vector<std::string> NamesBelowRoot(const std::string& path) {
    std::vector<std::string> names;
    if (path.size() < 4 || path[1] != ':' || path[2] != '\\') {
        return names;
    }
    for (size_t start = 3; start < path.size();) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) {
            names.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// The trust of an entry that existed before the run, by name below the held destination.
Trust TrustOf(Platform& platform, InstallProgress& progress, const std::string& path) {
    Trust trust = Trust::Trusted;
    if (platform.QueryTrust(path, trust) != 0) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    return trust;
}

// The folder of that name in the held folder: made with the product's list when missing, else
// the existing one opened as asked, which must be a plain folder. created tells which.
std::unique_ptr<PlatformFolder> OpenOrCreate(Platform& platform, InstallProgress& progress,
                                             PlatformFolder& parent, const std::string& name,
                                             const std::string& path, FolderOpen existing,
                                             bool& created) {
    uint32_t error = 0;
    std::unique_ptr<PlatformFolder> folder =
        parent.OpenFolder(name, FolderOpen::CreateProtected, error);
    created = folder != nullptr;
    if (!folder && error == kErrorAlreadyExists) {
        folder = parent.OpenFolder(name, existing, error);
    }
    if (!folder) {
        Refuse(platform, progress,
               error == kErrorSharingViolation ? NoticeText(text::kDestinationInUse, path, "")
                                               : text::kCannotCreateFolder);
    }
    if (!folder->IsPlainFolder()) {
        // The name is looked at again only to choose the notice's words.
        Refuse(platform, progress,
               IsLink(platform.FileAttributes(path)) ? text::kLinkedDestination
                                                     : text::kCannotCreateFolder);
    }
    return folder;
}

// The rights others hold on a folder above the destination. With the right to delete inside a
// folder, anyone may rename what it holds; with the right to delete, rewrite the list of or take
// over the folder itself, they may rename it: either way they could later put a folder of their
// own, with a planted uninstaller, where the product's shortcuts and uninstall entry lead.
void CheckFolderAbove(Platform& platform, InstallProgress& progress, PlatformFolder& folder,
                      const std::string& path, bool root) {
    uint32_t rights = 0;
    const uint32_t error = folder.QueryForeignRights(rights);
    if (error == kErrorNotSupported) {
        Refuse(platform, progress, text::kDriveWithoutAccessLists);
    }
    if (error != 0) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    if (!root) {
        Trust trust = Trust::Trusted;
        if (folder.QueryTrust(trust) != 0) {
            Refuse(platform, progress, text::kCannotProtectFolder);
        }
        if (trust == Trust::ForeignOwner) {
            Refuse(platform, progress, NoticeText(text::kForeignFolderAbove, path, ""));
        }
    }
    // The root itself cannot be renamed: there only the right to delete inside it counts.
    if ((rights & (kRightDeleteChild | (root ? 0 : kRenameRights))) != 0) {
        Refuse(platform, progress, NoticeText(text::kChangeableFolderAbove, path, ""));
    }
}

// Everything an existing destination holds must be the administrators' alone, and a plain
// entry with a single name: the protection given afterwards, and every later write, would
// otherwise reach a file elsewhere through another of its names. Called before the protection,
// which would otherwise hide who could change it, while the destination is held and nobody but
// the trusted accounts may change it, so nothing can be added or changed behind the check.
void CheckContents(Platform& platform, InstallProgress& progress, const std::string& destination,
                   const std::string& folder) {
    std::vector<FindEntry> entries;
    if (platform.ListDirectory(JoinPath(folder, "*.*"), entries) != 0) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    const std::string foreign = NoticeText(text::kForeignDestination, destination, "");
    for (const FindEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        const std::string path = JoinPath(folder, entry.name);
        if (!entry.exactName || IsLink(entry.attributes)) {
            Refuse(platform, progress, text::kLinkedDestination);
        }
        if (TrustOf(platform, progress, path) != Trust::Trusted) {
            Refuse(platform, progress, foreign);
        }
        if ((entry.attributes & kAttrDirectory) != 0) {
            CheckContents(platform, progress, destination, path);
            continue;
        }
        uint32_t links = 0;
        if (platform.LinkCount(path, links) != 0) {
            Refuse(platform, progress, text::kCannotProtectFolder);
        }
        if (links != 1) {
            Refuse(platform, progress, foreign);
        }
    }
}

// The destination in the held folder above it: made protected, or an existing one the
// administrators alone may change, checked and then protected.
std::unique_ptr<PlatformFolder> HoldDestination(Platform& platform, InstallProgress& progress,
                                                PlatformFolder& parent, const std::string& name,
                                                const std::string& destination, bool& created) {
    std::unique_ptr<PlatformFolder> held =
        OpenOrCreate(platform, progress, parent, name, destination, FolderOpen::ToProtect, created);
    if (created) {
        return held;
    }
    Trust trust = Trust::Trusted;
    if (held->QueryTrust(trust) != 0) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    if (trust != Trust::Trusted) {
        Refuse(platform, progress, NoticeText(text::kForeignDestination, destination, ""));
    }
    CheckContents(platform, progress, destination, destination);
    if (held->Protect() != 0) {
        Refuse(platform, progress, text::kCannotProtectFolder);
    }
    return held;
}

} // namespace

HeldFolders CreateTargetFolders(TInstallState& state, Platform& platform,
                                InstallProgress& progress) {
    const std::string& destination = state.InstallDir;
    const std::vector<std::string> names = NamesBelowRoot(destination);
    if (names.empty()) {
        Refuse(platform, progress, text::kCannotCreateFolder);
    }
    HeldFolders held;
    std::string path = destination.substr(0, 3);
    uint32_t error = 0;
    held.push_back(platform.HoldDriveRoot(path, error));
    if (!held.back()) {
        Refuse(platform, progress, text::kCannotCreateFolder);
    }
    CheckFolderAbove(platform, progress, *held.back(), path, true);
    for (size_t at = 0; at + 1 < names.size(); ++at) {
        path = JoinPath(path, names[at]);
        bool created = false;
        held.push_back(OpenOrCreate(platform, progress, *held.back(), names[at], path,
                                    FolderOpen::Existing, created));
        if (!created) {
            CheckFolderAbove(platform, progress, *held.back(), path, false);
        }
    }
    held.push_back(HoldDestination(platform, progress, *held.back(), names.back(), destination,
                                   state.DestinationIsNew));
    // Below the held and protected destination only administrators can make entries, and what
    // was there is checked: a folder that exists already is one of those.
    for (const std::string& folder : state.SourceFolders) {
        platform.CreateDirectory(JoinPath(destination, folder));
    }
    return held;
}

} // namespace vorkal

/*
 * Loads the release list into state.Release and holds the medium's folders and files to it.
 * Whether a list is there decides the rest: without one, CheckMediumAgainstList returns at once,
 * ListFlatFolder merely lists and ListedFor gives null. So LoadReleaseList has to run first, and
 * the scan must have filled SourceFiles and SourceSizes before CheckMediumAgainstList.
 */
#include "engine/medium/ReleaseCheck.h"

#include <utility>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/Paths.h"
#include "engine/medium/DirectorySearch.h"
#include "engine/start/SetupLog.h"

namespace vorkal {

namespace {

// The medium's folders outside the product tree whose top level a run reads.
const char* const kFlatFolders[] = {"System", "Fonts"};

void Log(const TInstallState& state, const std::string& event) {
    if (state.Log != nullptr) {
        state.Log->Write(event);
    }
}

} // namespace

void LoadReleaseList(TInstallState& state, Platform& platform) {
    state.Release.reset();
    const std::string text = platform.ReleaseList();
    // Only an empty text counts as a build without a list. Any other text must parse or the run
    // stops, so a damaged list is not taken for an absent one.
    if (text.empty()) {
        Log(state, "medium unverified: this setup.exe carries no release list");
        return;
    }
    // Parsed into a local, so state.Release holds a list only once the whole text was accepted.
    MediumList list;
    if (!list.Parse(text)) {
        throw InstallError(ErrorKind::MediumAltered,
                           JoinPath(platform.ProgramFolder(), "setup.exe"));
    }
    Log(state,
        "medium verified against the release list of " + std::to_string(list.Count()) + " files");
    state.Release = std::move(list);
}

void CheckMediumAgainstList(const TInstallState& state, Platform& platform) {
    if (!state.Release) {
        return;
    }
    std::vector<std::pair<std::string, int64_t>> tree;
    for (size_t i = 0; i < state.SourceFiles.size(); ++i) {
        // SourceSizes runs parallel to SourceFiles, one size per name at the same index. SourceDir
        // goes in front because the list's paths start at the medium's folder.
        tree.emplace_back(JoinPath(state.SourceDir, state.SourceFiles[i]), state.SourceSizes[i]);
    }
    CheckListing(*state.Release, platform, state.StartDir, state.SourceDir, true, tree);
    for (const char* folder : kFlatFolders) {
        // Called for its check alone; the entries are dropped.
        ListFlatFolder(state, platform, folder);
    }
}

std::vector<FindEntry> ListFlatFolder(const TInstallState& state, Platform& platform,
                                      const char* folder) {
    const std::string path = JoinPath(state.StartDir, folder);
    if (!platform.DirectoryExists(path)) {
        return {};
    }
    std::vector<FindEntry> entries = SearchDirectory(platform, path, kSearchEverything);
    if (state.Release) {
        std::vector<std::pair<std::string, int64_t>> files;
        for (const FindEntry& entry : entries) {
            if (entry.size != 0) {
                files.emplace_back(JoinPath(folder, entry.name), entry.size);
            }
        }
        // anyDepth is false because the search read only the top level: a listed file deeper down
        // would otherwise be reported as absent.
        CheckListing(*state.Release, platform, state.StartDir, folder, false, files);
    }
    return entries;
}

const ListedFile* ListedFor(const TInstallState& state, Platform& platform,
                            const std::string& relativePath) {
    if (!state.Release) {
        return nullptr;
    }
    const ListedFile* listed = state.Release->Find(relativePath);
    if (listed == nullptr) {
        throw InstallError(ErrorKind::MediumAltered,
                           platform.FullPath(JoinPath(state.StartDir, relativePath)));
    }
    // The entry lives inside state.Release, so the pointer must not outlive that list.
    return listed;
}

} // namespace vorkal

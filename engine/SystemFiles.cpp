// Libraries of the medium's System folder go into the Windows system folder, replacing what is
// there, and those listed in SYSTEM.TXT register themselves once every file of the medium is in
// place.
#include "engine/SystemFiles.h"
#include "engine/DirectorySearch.h"
#include "engine/InstallError.h"
#include "engine/InstallState.h"
#include "engine/Paths.h"
#include "engine/PlaceFile.h"
#include "engine/ReleaseCheck.h"
#include "engine/TextFile.h"

namespace vorkal {

namespace {

constexpr const char* kListName = "SYSTEM.TXT";

// Lines of SYSTEM.TXT name files directly in the system folder; anything else could make the
// program load a library from somewhere else.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string::npos;
}

// A library shared with other programs is never put back to an older version, which would undo
// their fixes, nor replaced by one without a version, which may be anything. Only where the
// installed library has no version is there nothing to keep, and the medium's copy goes in.
bool IsOlderThanInstalled(Platform& platform, const std::string& source,
                          const std::string& target) {
    uint64_t ours = 0;
    uint64_t installed = 0;
    if (!platform.FileVersion(target, installed)) {
        return false;
    }
    return !platform.FileVersion(source, ours) || ours < installed;
}

// The system folder into TargetDir: System\ below the Windows folder up to major version 4,
// System32\ from 5 on.
void SetSystemFolder(TInstallState& state, Platform& platform) {
    state.WinDirBuf = platform.WindowsDirectory();
    const uint8_t major = static_cast<uint8_t>(platform.Version() & 0xFF);
    state.TargetDir = JoinPath(state.WinDirBuf, major <= 4 ? "System\\" : "System32\\");
}

} // namespace

void InstallSystemFiles(TInstallState& state, Platform& platform) {
    state.SystemRegistrations.clear();
    SetSystemFolder(state, platform);

    const std::string source = JoinPath(state.StartDir, "System");
    if (!platform.DirectoryExists(source)) {
        return;
    }

    // SYSTEM.TXT belongs to the medium: a file of that name in the system folder is another
    // program's and stays untouched.
    const std::vector<FindEntry> entries = SearchDirectory(platform, source, kSearchEverything);
    ShippedNames shipped;
    for (const FindEntry& entry : entries) {
        shipped.Add(state.TargetDir + entry.name);
    }
    for (const FindEntry& entry : entries) {
        if (entry.size == 0 || SameName(entry.name, kListName)) {
            continue;
        }
        CheckInstallableName(platform, source, entry);
        state.DestPath = state.TargetDir + entry.name;
        state.SrcPath = JoinPath(source, entry.name);
        const ListedFile* listed = ListedFor(state, platform, JoinPath("System", entry.name));
        // A library in use keeps its old version.
        if (!IsOlderThanInstalled(platform, state.SrcPath, state.DestPath)) {
            PlaceFile(platform, state.SrcPath, state.DestPath, true, shipped, listed);
        }
    }

    const std::string list = JoinPath(source, kListName);
    if (!platform.FileExists(list)) {
        return;
    }
    // Checked against the release list before a line of it is used.
    TextFileReader reader(platform, list,
                          ListedFor(state, platform, JoinPath("System", kListName)));
    while (!reader.Eof()) {
        state.SystemRegistrations.push_back(reader.ReadLine());
    }
}

void RegisterSystemFiles(TInstallState& state, Platform& platform) {
    SetSystemFolder(state, platform);
    for (const std::string& line : state.SystemRegistrations) {
        state.SrcPath = line;
        if (!IsPlainName(state.SrcPath)) {
            continue;
        }
        state.DestPath = state.TargetDir + state.SrcPath;
        if (platform.FileExists(state.DestPath)) {
            RegisterDll(platform, state.DestPath);
        }
    }
}

bool RegisterDll(Platform& platform, const std::string& path) {
    if (!platform.FileExists(path)) {
        return false;
    }
    const LibraryHandle library = platform.LoadLibrary(path);
    if (library == 0) {
        return false;
    }
    const bool called = platform.CallExport(library, "DllRegisterServer");
    platform.FreeLibrary(library);
    return called;
}

} // namespace vorkal

// Libraries of the medium's System folder go into the Windows system folder, replacing what is
// there, and those listed in SYSTEM.TXT register themselves.
#include "engine/DirectorySearch.h"
#include "engine/InstallError.h"
#include "engine/InstallState.h"
#include "engine/Paths.h"
#include "engine/TextFile.h"

namespace vorkal {

namespace {

constexpr const char* kListName = "SYSTEM.TXT";

// True for a name that stays inside the folder it is joined to: no root, no drive, no stream
// and no step up. A part made only of dots and spaces other than "." counts as a step up,
// since Windows trims trailing dots and spaces from path parts.
bool StaysInside(const std::string& name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        const std::string part = name.substr(start, end - start);
        if (part != "." && !part.empty() && part.find_first_not_of(". ") == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// A name in the folder that nothing uses yet.
std::string UnusedName(Platform& platform, const std::string& folder) {
    for (unsigned n = 0;; ++n) {
        const std::string candidate = folder + "~vks" + std::to_string(n) + ".tmp";
        if (!platform.FileExists(candidate) && !platform.DirectoryExists(candidate)) {
            return candidate;
        }
    }
}

// The new copy is written under a temporary name beside the target and then moved over it,
// so a failed copy never costs the system the file it had. A target that cannot be replaced
// (a library in use) keeps its old version.
void ReplaceSystemFile(Platform& platform, const std::string& source, const std::string& folder,
                       const std::string& target) {
    const std::string temporary = UnusedName(platform, folder);
    try {
        CopyFileStream(platform, source, temporary);
    } catch (const InstallError& error) {
        platform.DeleteFile(temporary);
        // The user knows the library, not the name its copy is written under first.
        std::string text = error.what();
        const std::string shown = platform.FullPath(temporary);
        const size_t at = text.find(shown);
        if (at != std::string::npos) {
            text.replace(at, shown.size(), platform.FullPath(target));
        }
        throw InstallError(text);
    } catch (...) {
        platform.DeleteFile(temporary);
        throw;
    }
    if (!platform.MoveFile(temporary, target, true)) {
        platform.DeleteFile(temporary);
    }
}

} // namespace

void InstallSystemFiles(TInstallState& state, Platform& platform) {
    state.WinDirBuf = platform.WindowsDirectory();
    const uint8_t major = static_cast<uint8_t>(platform.Version() & 0xFF);
    state.TargetDir = JoinPath(state.WinDirBuf, major <= 4 ? "System\\" : "System32\\");

    const std::string source = JoinPath(state.StartDir, "System");
    if (!platform.DirectoryExists(source)) {
        return;
    }

    // SYSTEM.TXT belongs to the medium: a file of that name in the system folder is another
    // program's and stays untouched.
    for (const FindEntry& entry :
         SearchDirectory(platform, JoinPath(source, "*.*"), kSearchEverything)) {
        if (entry.name == "." || entry.name == ".." || entry.size == 0 ||
            SameName(entry.name, kListName)) {
            continue;
        }
        state.DestPath = state.TargetDir + entry.name;
        state.SrcPath = JoinPath(source, entry.name);
        ReplaceSystemFile(platform, state.SrcPath, state.TargetDir, state.DestPath);
    }

    const std::string list = JoinPath(source, kListName);
    if (!platform.FileExists(list)) {
        return;
    }
    TextFileReader reader(platform, list);
    while (!reader.Eof()) {
        state.SrcPath = reader.ReadLine();
        // Only libraries inside the system folder are ever loaded.
        if (!StaysInside(state.SrcPath)) {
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

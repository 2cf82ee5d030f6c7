// Libraries of the medium's System folder go into the Windows system folder, replacing what is
// there, and those listed in SYSTEM.TXT register themselves once every file of the medium is in
// place.
#include "engine/steps/SystemFiles.h"
#include "engine/copy/PlaceFile.h"
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/Paths.h"
#include "engine/core/RunOutcome.h"
#include "engine/core/TextFile.h"
#include "engine/core/Texts.h"
#include "engine/medium/DirectorySearch.h"
#include "engine/medium/ReleaseCheck.h"
#include "engine/steps/FlatFolder.h"
#include "engine/steps/Registry.h"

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

// The name a library in use waits under until Windows restarts and gives it its own. Unlike a
// copy's temporary name it outlives the run, so a later run's copy never takes it.
std::string RestartNameOf(const std::string& target) {
    return target + ".~vr";
}

// Where a folder of the system folder really is: a 32-bit program on 64-bit Windows sees the
// 32-bit system folder under the name System32, but what runs at restart (Windows' own move
// and the 64-bit registration command) takes names as they are.
std::string RealSystemPath(const TInstallState& state, Platform& platform,
                           const std::string& path) {
    const std::string system32 = JoinPath(state.WinDirBuf, "System32\\");
    if (!platform.DescribeProcess().wow64 || path.compare(0, system32.size(), system32) != 0) {
        return path;
    }
    return JoinPath(state.WinDirBuf, "SysWOW64\\") + path.substr(system32.size());
}

// A library that cannot be replaced now (a program has it loaded) is copied beside it and
// Windows is asked to put it in place at its next start, before anything loads it again.
void ReplaceAtRestart(TInstallState& state, Platform& platform, const std::string& source,
                      const std::string& target, const ShippedNames& shipped,
                      const ListedFile* listed) {
    const std::string waiting = RestartNameOf(target);
    PlaceFile(platform, source, waiting, true, shipped, listed);
    const uint32_t error = platform.MoveFileAtRestart(RealSystemPath(state, platform, waiting),
                                                      RealSystemPath(state, platform, target));
    if (error != 0) {
        throw InstallError(ErrorKind::CannotCreate, platform.FullPath(target),
                           platform.SystemMessage(error), error);
    }
    state.RestartNeeded = true;
    state.ReplacedAtRestart.push_back(target);
    LogRunEvent(state, "library in use, replaced when Windows restarts: " + target);
}

// Puts one library of the medium in place, or leaves a newer installed one; with listed, only
// the bytes the release list gives.
void InstallLibrary(TInstallState& state, Platform& platform, const ShippedNames& shipped,
                    const ListedFile* listed) {
    const uint32_t attributes = platform.FileAttributes(state.DestPath);
    if (IsOlderThanInstalled(platform, state.SrcPath, state.DestPath)) {
        LogRunEvent(state, "library kept, the installed version is newer: " + state.DestPath);
    } else if (attributes != kNoAttributes && (attributes & kAttrReadOnly) != 0) {
        // Someone made it read-only to keep it, and no restart could replace it either.
        LogRunEvent(state, "library kept, it is read-only: " + state.DestPath);
    } else if (PlaceFile(platform, state.SrcPath, state.DestPath, true, shipped, listed)) {
        LogRunEvent(state, "library replaced: " + state.DestPath);
    } else {
        ReplaceAtRestart(state, platform, state.SrcPath, state.DestPath, shipped, listed);
    }
}

bool WaitsForRestart(const TInstallState& state, const std::string& path) {
    for (const std::string& waiting : state.ReplacedAtRestart) {
        if (SameName(waiting, path)) {
            return true;
        }
    }
    return false;
}

// A library that is put in place only at restart registers itself then: Windows runs the
// command once, when an administrator next logs on.
void RegisterAtRestart(TInstallState& state, Platform& platform, const std::string& path) {
    const std::string real = RealSystemPath(state, platform, path);
    const std::string command = "\"" + FolderPart(real) + "regsvr32.exe\" /s \"" + real + "\"";
    const std::string name =
        std::string(text::kProgramName) + " " + path.substr(FolderPart(path).size());
    RegistryKey key(platform, RootKey::LocalMachine);
    key.Create(text::kRunOnceKey);
    key.WriteString(name, command);
    LogRunEvent(state, std::string("registration at restart: ") + text::kRunOnceKey + "\\" + name +
                           " = " + command);
}

// Registers a library now, and says in the log and to the person how it went.
void RegisterNow(TInstallState& state, Platform& platform, const std::string& path) {
    const Registration result = RegisterLibrary(platform, path);
    if (result.loadError != 0) {
        NoteFailure(state,
                    "registration failed, the library did not load: " + path + ", " +
                        WindowsErrorText(platform, result.loadError),
                    text::kRegistrationFailed, path, platform.SystemMessage(result.loadError));
    } else if (!result.hasEntryPoint) {
        LogRunEvent(state, "not registered, the library has no DllRegisterServer: " + path);
    } else if (result.result < 0) {
        const uint32_t code = static_cast<uint32_t>(result.result);
        NoteFailure(state,
                    "registration failed: " + path + ", DllRegisterServer gave " +
                        ResultCodeText(platform, code),
                    text::kRegistrationFailed, path, ResultCodeText(platform, code));
    } else {
        LogRunEvent(state, "registered: " + path);
    }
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
    const FlatFolder flat = ReadFlatFolder(state, platform, "System", state.TargetDir);
    for (const FindEntry& entry : flat.entries) {
        if (entry.size == 0 || SameName(entry.name, kListName)) {
            continue;
        }
        CheckInstallableName(platform, source, entry);
        state.DestPath = state.TargetDir + entry.name;
        state.SrcPath = JoinPath(source, entry.name);
        InstallLibrary(state, platform, flat.shipped,
                       ListedFor(state, platform, JoinPath("System", entry.name)));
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
        if (WaitsForRestart(state, state.DestPath)) {
            RegisterAtRestart(state, platform, state.DestPath);
        } else if (platform.FileExists(state.DestPath)) {
            RegisterNow(state, platform, state.DestPath);
        }
    }
}

Registration RegisterLibrary(Platform& platform, const std::string& path) {
    Registration registration;
    const LibraryHandle library = platform.LoadLibrary(path, registration.loadError);
    if (library == 0) {
        return registration;
    }
    registration.hasEntryPoint =
        platform.CallExport(library, "DllRegisterServer", registration.result);
    platform.FreeLibrary(library);
    return registration;
}

bool RegisterDll(Platform& platform, const std::string& path) {
    if (!platform.FileExists(path)) {
        return false;
    }
    const Registration registration = RegisterLibrary(platform, path);
    return registration.loadError == 0 && registration.hasEntryPoint;
}

} // namespace vorkal

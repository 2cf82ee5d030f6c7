// Shortcuts to the installed program on the user's desktop and in a Start-menu group, and the
// product's machine-wide uninstall entry.
#include <exception>
#include <limits>

#include "engine/InstallState.h"
#include "engine/Registry.h"
#include "engine/Shortcuts.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

// A drive letter, a colon and a backslash: the only form of a folder the link may go to. The
// user can write anything into the record; a share, a device or a relative name there would
// send an administrator's write somewhere else.
bool IsLocalAbsolutePath(const std::string& path) {
    const char drive = path.size() >= 3 ? path[0] : '\0';
    return ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) && path[1] == ':' &&
           path[2] == '\\';
}

// The folder as Explorer records it for the current user; where that record is missing or is
// not a local folder, the shell's own answer.
std::string UserShellFolder(Platform& platform, const char* valueName, ShellFolder folder) {
    std::string path;
    RegistryKey key(platform, RootKey::CurrentUser);
    if (key.OpenReadOnly(std::string(text::kExplorerKey) + "\\Shell Folders")) {
        path = key.ReadString(valueName);
    }
    if (!IsLocalAbsolutePath(path)) {
        path = platform.ShellFolderPath(folder);
    }
    return path;
}

uint32_t Kilobytes(int64_t bytes) {
    if (bytes <= 0) {
        return 0;
    }
    const int64_t kib = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    return kib > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(kib);
}

// "major.minor.build.revision" of a version resource's file version.
std::string VersionText(uint64_t version) {
    return std::to_string(version >> 48) + "." + std::to_string((version >> 32) & 0xFFFF) + "." +
           std::to_string((version >> 16) & 0xFFFF) + "." + std::to_string(version & 0xFFFF);
}

void WriteUninstallEntry(const TInstallState& state, Platform& platform) {
    const std::string folder = state.InstallDir + "\\";
    RegistryKey key(platform, RootKey::LocalMachine);
    key.Create(text::kUninstallKey + state.ProgramName);
    key.WriteString("UninstallString", folder + "Uninstall.exe");
    key.WriteString("MainProgram", folder + state.ProgramName + ".exe");
    key.WriteString("DisplayName", state.ProgramName);
    key.WriteString("Publisher", text::kPublisher);
    key.WriteString("Author", text::kAuthor);
    // What Windows shows in its list of installed programs.
    key.WriteString("DisplayIcon", folder + state.ProgramName + ".EXE");
    key.WriteString("InstallLocation", state.InstallDir);
    key.WriteDword("EstimatedSize", Kilobytes(state.TotalBytes));
    // The installed version, by which package managers and inventories recognise it.
    uint64_t version = 0;
    if (platform.FileVersion(folder + state.ProgramName + ".EXE", version)) {
        key.WriteString("DisplayVersion", VersionText(version));
    }
}

} // namespace

void CreateShortcuts(TInstallState& state, Platform& platform) {
    const std::unique_ptr<ShellLink> link = platform.CreateShellLink();
    link->SetPath(state.InstallDir + "\\" + state.ProgramName + ".EXE");
    link->SetWorkingDirectory(state.InstallDir);
    const std::string linkName = state.ProductTitle + ".lnk";

    // The uninstall entry is written even when a shell folder cannot be read; that error is
    // raised after it.
    std::exception_ptr failure;
    try {
        // The system's own account, under which management suites install, has no desktop a
        // person sees: the links go to every user's desktop and Start menu.
        const bool systemAccount = platform.RunsAsSystemAccount();
        if (!systemAccount) {
            RegistryKey explorer(platform, RootKey::CurrentUser);
            explorer.Create(text::kExplorerKey);
            explorer.Close();
        }

        // A folder nobody can name gets no link, rather than one at the root of some drive.
        const std::string desktop =
            systemAccount ? platform.ShellFolderPath(ShellFolder::CommonDesktop)
                          : UserShellFolder(platform, "Desktop", ShellFolder::Desktop);
        if (!desktop.empty()) {
            link->Save(desktop + "\\" + linkName);
        }

        const std::string startMenu =
            systemAccount ? platform.ShellFolderPath(ShellFolder::CommonStartMenu)
                          : UserShellFolder(platform, "Start Menu", ShellFolder::StartMenu);
        if (!startMenu.empty()) {
            const std::string group = startMenu + "\\programs\\" + state.GroupName;
            platform.CreateDirectory(group);
            if (platform.DirectoryExists(group)) {
                link->Save(group + "\\" + linkName);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }

    WriteUninstallEntry(state, platform);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace vorkal

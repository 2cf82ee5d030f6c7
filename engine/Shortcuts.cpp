// Shortcuts to the installed program on a desktop and in a Start-menu group.
#include "engine/Shortcuts.h"
#include "engine/InstallState.h"
#include "engine/Registry.h"
#include "engine/RunOutcome.h"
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

// Saves the link, and says in the log and to the person how it went.
void SaveLink(TInstallState& state, Platform& platform, ShellLink& link, const std::string& file) {
    const uint32_t result = link.Save(file);
    if (result == 0) {
        LogRunEvent(state, "shortcut written: " + file);
        return;
    }
    NoteFailure(state,
                "cannot write the shortcut " + file + ", " + ResultCodeText(platform, result),
                text::kShortcutFailed, file, platform.SystemMessage(result));
}

} // namespace

void CreateShortcuts(TInstallState& state, Platform& platform) {
    const std::unique_ptr<ShellLink> link = platform.CreateShellLink();
    link->SetPath(state.InstallDir + "\\" + state.ProgramName + ".EXE");
    link->SetWorkingDirectory(state.InstallDir);
    const std::string linkName = state.ProductTitle + ".lnk";

    // An unattended run installs for the machine, like its uninstall entry: whoever runs it (a
    // management suite's service account, an administrator's script) is not the person who
    // uses the product. So does the system's own account, which has no desktop a person sees.
    const bool machineWide = state.MachineWideShortcuts || platform.RunsAsSystemAccount();
    if (!machineWide) {
        RegistryKey explorer(platform, RootKey::CurrentUser);
        explorer.Create(text::kExplorerKey);
        explorer.Close();
    }

    // A folder nobody can name gets no link, rather than one at the root of some drive.
    const std::string desktop = machineWide
                                    ? platform.ShellFolderPath(ShellFolder::CommonDesktop)
                                    : UserShellFolder(platform, "Desktop", ShellFolder::Desktop);
    if (desktop.empty()) {
        LogRunEvent(state, "no desktop folder: no shortcut there");
    } else {
        SaveLink(state, platform, *link, desktop + "\\" + linkName);
    }

    const std::string startMenu =
        machineWide ? platform.ShellFolderPath(ShellFolder::CommonStartMenu)
                    : UserShellFolder(platform, "Start Menu", ShellFolder::StartMenu);
    if (startMenu.empty()) {
        LogRunEvent(state, "no Start menu folder: no shortcut there");
        return;
    }
    const std::string group = startMenu + "\\programs\\" + state.GroupName;
    platform.CreateDirectory(group);
    if (platform.DirectoryExists(group)) {
        SaveLink(state, platform, *link, group + "\\" + linkName);
    } else {
        NoteFailure(state, "cannot create the Start menu group " + group, text::kShortcutFailed,
                    group + "\\" + linkName, "");
    }
}

} // namespace vorkal

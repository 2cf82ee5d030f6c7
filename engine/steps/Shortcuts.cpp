// Shortcuts to the installed program on a desktop and in a Start-menu group.
#include "engine/steps/Shortcuts.h"

#include <functional>

#include "engine/core/InstallState.h"
#include "engine/core/RunOutcome.h"
#include "engine/core/Texts.h"
#include "engine/steps/Registry.h"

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

// A folder of the person the links are for, or, without one, of this process's account.
std::string OwnFolder(Platform& platform, PlatformPerson* person, const char* valueName,
                      ShellFolder folder) {
    return person != nullptr ? person->ShellFolderPath(folder)
                             : UserShellFolder(platform, valueName, folder);
}

// Runs the writes with the rights of the person the links are for, or, without one, with this
// process's own: 0, or the system's error code when the person's rights could not be taken.
uint32_t WriteAs(PlatformPerson* person, const std::function<void()>& writes) {
    if (person == nullptr) {
        writes();
        return 0;
    }
    return person->ActAsPerson(writes);
}

// Saves the link, and says in the log and to the person how it went.
void SaveLink(TInstallState& state, Platform& platform, ShellLink& link, PlatformPerson* person,
              const std::string& file) {
    uint32_t result = 0;
    const uint32_t acted = WriteAs(person, [&] { result = link.Save(file); });
    if (acted != 0) {
        NoteFailure(state,
                    "cannot write the shortcut " + file + " as the person who started setup, " +
                        WindowsErrorText(platform, acted),
                    text::kShortcutFailed, file, platform.SystemMessage(acted));
        return;
    }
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
    // A wizard approved by another account runs as that account: the links are for the person
    // who started setup, in their folders and written with their rights, so that nothing they
    // put in their own folders can lead an administrator's write anywhere they could not write.
    PlatformPerson* const person = machineWide ? nullptr : state.StartingPerson.get();
    if (!machineWide && person == nullptr && state.StartingPersonError != 0) {
        LogRunEvent(state, "shortcuts for this account's desktop and Start menu: the person "
                           "who started setup cannot be had, " +
                               WindowsErrorText(platform, state.StartingPersonError));
    }
    if (!machineWide && person == nullptr) {
        RegistryKey explorer(platform, RootKey::CurrentUser);
        explorer.Create(text::kExplorerKey);
        explorer.Close();
    }

    // A folder nobody can name gets no link, rather than one at the root of some drive.
    const std::string desktop = machineWide
                                    ? platform.ShellFolderPath(ShellFolder::CommonDesktop)
                                    : OwnFolder(platform, person, "Desktop", ShellFolder::Desktop);
    if (desktop.empty()) {
        LogRunEvent(state, "no desktop folder: no shortcut there");
    } else {
        SaveLink(state, platform, *link, person, desktop + "\\" + linkName);
    }

    const std::string startMenu =
        machineWide ? platform.ShellFolderPath(ShellFolder::CommonStartMenu)
                    : OwnFolder(platform, person, "Start Menu", ShellFolder::StartMenu);
    if (startMenu.empty()) {
        LogRunEvent(state, "no Start menu folder: no shortcut there");
        return;
    }
    const std::string group = startMenu + "\\programs\\" + state.GroupName;
    bool made = false;
    const uint32_t acted = WriteAs(person, [&] {
        platform.CreateDirectory(group);
        made = platform.DirectoryExists(group);
    });
    if (made) {
        SaveLink(state, platform, *link, person, group + "\\" + linkName);
    } else {
        NoteFailure(state,
                    "cannot create the Start menu group " + group +
                        (acted != 0 ? " as the person who started setup, " +
                                          WindowsErrorText(platform, acted)
                                    : std::string()),
                    text::kShortcutFailed, group + "\\" + linkName,
                    acted != 0 ? platform.SystemMessage(acted) : std::string());
    }
}

} // namespace vorkal

#include "ui/UnattendedStart.h"

#include "engine/core/Texts.h"
#include "engine/start/Unattended.h"
#include "ui/RunRequest.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/kit/Application.h"
#include "ui/logic/destination/DestinationPath.h"
#include "win32/ComApartment.h"

namespace vorkal::ui {

unsigned RunUnattendedStart(HINSTANCE instance, Platform& platform) {
    const bool passive = Request.line.mode == RunMode::Passive;
    // Drives without a medium fail quietly instead of asking for one.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    InitInstallState(InstallState, platform);
    std::string destination;
    unsigned code = kExitInstalled;
    if (!PrepareUnattended(Request.line,
                           InitialDestination(platform.WindowsDirectory(), InstallState.FolderName),
                           InstallState, platform, Request.log, destination, code)) {
        return code;
    }
    InstallProgress* screen = nullptr;
    if (passive) {
        JoinComApartment();
        // The application window exists only here: a quiet run has no window at all.
        App.Initialize(instance, platform, text::kApplicationTitle);
        Form3.Create();
        Form4.Create();
        Form5.Create();
        Form3.path->SetText(destination);
        Form3.HideNavigation();
        Form3.change.SetVisible(false);
        App.ShowMainForm(Form3);
        screen = &Form3;
    } else {
        // A quiet run joins its apartment when it first registers a library or makes a
        // shortcut; the window that joining makes is prepared beside the copy meanwhile.
        ConnectWindowSystemAside();
    }
    UnattendedProgress progress(platform, Request.log, screen);
    return InstallUnattended(InstallState, platform, Request.log, destination, progress);
}

} // namespace vorkal::ui

// Start-up: the welcome screen is created, the installed product looked for and the start
// settled (medium, rights) before anything shows; the welcome screen is shown, and only then
// are COM joined and the other screens created; then the event loop runs until the program
// ends.
#include "engine/core/Texts.h"
#include "engine/start/StartUp.h"
#include "engine/start/Unattended.h"
#include "ui/RunRequest.h"
#include "ui/RunningCopy.h"
#include "ui/UnattendedStart.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/kit/Application.h"
#include "ui/kit/MessageBoxes.h"
#include "win32/ComApartment.h"
#include "win32/SystemFunction.h"
#include "win32/Win32Platform.h"

namespace {

// Libraries are loaded from the system folder only, where the system can be told so (it cannot
// before Windows 7 without its update, nor on XP). Where it cannot, at least the current folder,
// which may be anyone's medium, leaves the search.
void LoadLibrariesFromSystemOnly() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCWSTR);
    const auto setDefaultDllDirectories = vorkal::SystemFunction<SetDefaultDllDirectoriesFunction>(
        L"kernel32.dll", "SetDefaultDllDirectories");
    if (setDefaultDllDirectories != nullptr) {
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
        return;
    }
    const auto setDllDirectory =
        vorkal::SystemFunction<SetDllDirectoryFunction>(L"kernel32.dll", "SetDllDirectoryW");
    if (setDllDirectory != nullptr) {
        setDllDirectory(L"");
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace vorkal::ui;
    using vorkal::StartAction;
    LoadLibrariesFromSystemOnly();
    static LoggedPlatform platform;
    // Without arguments nothing of this shows: no log, and the wizard as it always was.
    const std::vector<std::string> arguments = vorkal::CallerArguments(platform);
    Request.line = vorkal::ParseSwitches(arguments);
    const vorkal::StartPlan plan =
        vorkal::PlanStart(Request.line, arguments, platform, Request.log);
    unsigned code = plan.exitCode;
    switch (plan.action) {
    case StartAction::Wizard:
        // A copy without rights holds no lock; the one it would start for rights would find the
        // running wizard's lock only after the consent prompt. A wizard already shown on this
        // desktop (which only its own user's programs reach) is brought to the front at once.
        if (platform.ProcessElevation() == vorkal::Elevation::Limited &&
            !vorkal::StartedForRights(platform) && BringRunningWizardToFront()) {
            Request.log.Write("the wizard runs already: its screen comes to the front");
            platform.EndProcess(code);
        }
        break;
    case StartAction::Unattended:
        code = RunUnattendedStart(instance, platform);
        break;
    case StartAction::ShowSwitches:
        ShowMessageBox(nullptr, MessageKind::Information, vorkal::SwitchList());
        break;
    case StartAction::ShowFault:
        ShowMessageBox(nullptr, MessageKind::Warning,
                       vorkal::InvalidCommandLineBox(Request.line.fault));
        break;
    case StartAction::FrontOtherCopy:
        BringRunningWizardToFront();
        break;
    case StartAction::ShowNotice:
        ShowMessageBox(nullptr, MessageKind::Warning, plan.notice);
        break;
    case StartAction::End:
        break;
    }
    if (plan.action != StartAction::Wizard) {
        platform.EndProcess(code);
    }
    vorkal::ui::InstallState.Log = &Request.log;
    // Before any window: the first copy ends once this copy waits for input, and the person it
    // ran as is taken from it while it is still there.
    vorkal::HoldStartingPerson(vorkal::ui::InstallState, platform);
    App.Initialize(instance, platform, vorkal::text::kApplicationTitle);
    Form1.Create();
    App.Guarded([] { Form3.PrepareStart(); });
    App.ShowMainForm(Form1);
    // Nothing reaches the other screens before the event loop runs, nor needs COM (folder icons,
    // shortcuts, screen readers): made after the first screen is shown, they do not delay it.
    vorkal::JoinComApartment();
    Form3.Create();
    Form4.Create();
    Form5.Create();
    App.Run();
    return 0;
}

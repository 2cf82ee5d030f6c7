// Start-up: the screens are created in the order welcome, destination, folder chooser, quit
// confirmation, the welcome screen shown as soon as the destination screen's creation has
// settled the start, and COM joined only then; then the event loop runs until the program ends.
#include "engine/Texts.h"
#include "ui/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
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
    LoadLibrariesFromSystemOnly();
    static vorkal::Win32Platform platform;
    App.Initialize(instance, platform, vorkal::text::kApplicationTitle);
    Form1.Create();
    Form3.Create();
    // The folder chooser and the quit confirmation are made once the first screen is shown:
    // nothing reaches them before the event loop runs, and the first screen comes sooner.
    App.ShowMainForm(Form1);
    // For the folder icons, the shortcuts and the screen readers, all after the first screen.
    vorkal::JoinComApartment();
    Form4.Create();
    Form5.Create();
    App.Run();
    return 0;
}

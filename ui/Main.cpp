// Start-up: the welcome screen is created, the installed product looked for and the start
// settled (medium, rights) before anything shows; the welcome screen is shown, and only then
// are COM joined and the other screens created; then the event loop runs until the program
// ends.
#include "engine/Texts.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/kit/Application.h"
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

// Start-up: the screens are created in the order welcome, destination, folder chooser, quit
// confirmation, and the event loop runs until the program ends.
#include "ui/Application.h"
#include "ui/Picture.h"
#include "engine/Texts.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "win32/Win32Platform.h"

namespace {

// Libraries are loaded from the system folder only, where the system can be told so (it cannot
// before Windows 7 without its update, nor on XP).
void LoadLibrariesFromSystemOnly() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const auto address = reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories"));
    if (address != nullptr) {
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(address)(0x00000800); // SYSTEM32
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace vorkal::ui;
    LoadLibrariesFromSystemOnly();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    static vorkal::Win32Platform platform;
    App.Initialize(instance, platform, vorkal::text::kApplicationTitle);
    {
        GdiPlusSession gdiplus;
        Form1.Create();
        Form3.Create();
        Form4.Create();
        Form5.Create();
    }
    App.Run(Form1);
    return 0;
}

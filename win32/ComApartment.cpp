#include "win32/ComApartment.h"

#include "win32/LateLibraries.h"

namespace vorkal {

namespace {

// The window goes with the thread that made it, as the thread ends.
DWORD WINAPI ConnectWindowSystem(void*) {
    CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return 0;
}

} // namespace

void JoinComApartment() {
    // The apartment stays until the process ends; a thread already in one keeps it.
    static const HRESULT joined = late::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)joined;
}

void ConnectWindowSystemAside() {
    // Nothing waits for the thread: a run that needs no window loses nothing when it fails.
    const HANDLE thread = CreateThread(nullptr, 0, &ConnectWindowSystem, nullptr, 0, nullptr);
    if (thread != nullptr) {
        CloseHandle(thread);
    }
}

} // namespace vorkal

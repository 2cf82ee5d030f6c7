// Stands in for a self-registering library on the sample medium: its registration entry point
// records the library's own path under HKEY_CURRENT_USER\Software\VorkalindexSample, value
// "Registered", and the COM apartment of the thread that called it, value "Apartment": "single",
// "multi" or "none". COM servers register their classes from inside an apartment.
#include <objbase.h>
#include <windows.h>

namespace {
HMODULE self;

// Asking for a single-threaded apartment tells which one the thread is in.
const wchar_t* CallersApartment() {
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (joined == RPC_E_CHANGED_MODE) {
        return L"multi";
    }
    CoUninitialize();
    return joined == S_FALSE ? L"single" : L"none";
}

void SetText(HKEY key, const wchar_t* name, const wchar_t* text, DWORD length) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   (length + 1) * sizeof(wchar_t));
}
} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
    }
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    HKEY key;
    if (length == 0 ||
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VorkalindexSample", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return E_FAIL;
    }
    SetText(key, L"Registered", path, length);
    const wchar_t* apartment = CallersApartment();
    SetText(key, L"Apartment", apartment, static_cast<DWORD>(wcslen(apartment)));
    RegCloseKey(key);
    return S_OK;
}

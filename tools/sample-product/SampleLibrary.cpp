// Stands in for a self-registering library on the sample medium: its registration entry point
// records the library's own path under HKEY_CURRENT_USER\Software\VorkalindexSample.
#include <windows.h>

namespace {
HMODULE self;
}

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
    RegSetValueExW(key, L"Registered", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   (length + 1) * sizeof(wchar_t));
    RegCloseKey(key);
    return S_OK;
}

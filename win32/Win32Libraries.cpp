// Libraries: loading, calling an entry point, and the system's own libraries.
#include "win32/QueryString.h"
#include "win32/SystemFunction.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

HMODULE ModuleHandle(LibraryHandle library) {
    return reinterpret_cast<HMODULE>(library);
}

} // namespace

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    const std::wstring folder =
        QueryString([](wchar_t* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); });
    if (folder.empty())
        return nullptr;
    return LoadLibraryW((folder + L"\\" + fileName).c_str());
}

LibraryHandle Win32Platform::LoadLibrary(const std::string& path, uint32_t& error) {
    // The library's dependencies come from its own folder and the system folder only, never
    // from the current folder (the medium) or the PATH. Systems that cannot be told so search
    // the library's own folder first.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const bool searchFlags = SystemFunction<SetDefaultDllDirectoriesFunction>(
                                 L"kernel32.dll", "SetDefaultDllDirectories") != nullptr;
    const DWORD flags = searchFlags
                            ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                            : LOAD_WITH_ALTERED_SEARCH_PATH;
    const HMODULE module = LoadLibraryExW(ToUtf16(path).c_str(), nullptr, flags);
    error = module ? 0 : GetLastError();
    return reinterpret_cast<LibraryHandle>(module);
}

bool Win32Platform::CallExport(LibraryHandle library, const std::string& name, int32_t& result) {
    const FARPROC address = GetProcAddress(ModuleHandle(library), name.c_str());
    if (!address)
        return false;
    // Through the generic function pointer type, which converts to any other without warning.
    using EntryPoint = HRESULT(STDAPICALLTYPE*)();
    const auto entryPoint = reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(address));
    result = static_cast<int32_t>(entryPoint());
    return true;
}

void Win32Platform::FreeLibrary(LibraryHandle library) {
    ::FreeLibrary(ModuleHandle(library));
}

} // namespace vorkal

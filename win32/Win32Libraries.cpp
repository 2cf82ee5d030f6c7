// Libraries: loading, calling an entry point, and the system's own libraries.
#include <string>

#include "win32/ComApartment.h"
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

// The process's PATH set to one folder, and given back as it was when this goes out of scope.
class PathDuringLoad {
  public:
    explicit PathDuringLoad(const std::wstring& folder) {
        DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
        had_ = size != 0;
        while (size != 0) {
            old_.assign(size, L'\0');
            const DWORD length = GetEnvironmentVariableW(L"PATH", &old_[0], size);
            if (length < size) {
                old_.resize(length);
                break;
            }
            size = length;
        }
        ok_ = SetEnvironmentVariableW(L"PATH", folder.c_str()) != FALSE;
    }
    PathDuringLoad(const PathDuringLoad&) = delete;
    PathDuringLoad& operator=(const PathDuringLoad&) = delete;
    ~PathDuringLoad() { SetEnvironmentVariableW(L"PATH", had_ ? old_.c_str() : nullptr); }
    bool ok() const { return ok_; }

  private:
    std::wstring old_;
    bool had_ = false;
    bool ok_ = false;
};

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
    // from the current folder (the medium) or the PATH.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const std::wstring library = ToUtf16(path);
    HMODULE module = nullptr;
    if (SystemFunction<SetDefaultDllDirectoriesFunction>(L"kernel32.dll",
                                                         "SetDefaultDllDirectories") != nullptr) {
        module = LoadLibraryExW(library.c_str(), nullptr,
                                LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        error = module ? 0 : GetLastError();
        return reinterpret_cast<LibraryHandle>(module);
    }
    // Systems that cannot be told so search the library's own folder, the system folders and
    // the Windows folder (the current folder left the search at start-up), then every folder
    // of PATH, which may hold folders that users can write. PATH is the system folder alone
    // for as long as the load takes, so a missing dependency is never found elsewhere.
    const std::wstring systemFolder =
        QueryString([](wchar_t* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); });
    if (systemFolder.empty()) {
        error = GetLastError();
        return 0;
    }
    const PathDuringLoad narrowed(systemFolder);
    if (!narrowed.ok()) {
        error = GetLastError();
        return 0;
    }
    module = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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
    // The entry points called are registrations of COM servers, which expect an apartment.
    JoinComApartment();
    result = static_cast<int32_t>(entryPoint());
    return true;
}

void Win32Platform::FreeLibrary(LibraryHandle library) {
    ::FreeLibrary(ModuleHandle(library));
}

} // namespace vorkal

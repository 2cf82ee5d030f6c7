// The file version of a file's version resource, read as data: nothing of the file is run.
#include <vector>

#include "win32/SystemFunction.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

using GetFileVersionInfoSizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
using GetFileVersionInfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
using VerQueryValueFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

// version.dll for the time of one query, loaded from the system folder.
class VersionLibrary {
  public:
    VersionLibrary() : module_(LoadSystemLibrary(L"version.dll")) {}
    // A copy would release the same module a second time, so copying is ruled out.
    VersionLibrary(const VersionLibrary&) = delete;
    VersionLibrary& operator=(const VersionLibrary&) = delete;
    ~VersionLibrary() {
        if (module_)
            ::FreeLibrary(module_);
    }

    // The pointer returned is good only while this object lives, since the destructor may unload
    // the code behind it.
    template <typename Function> Function Get(const char* name) const {
        return FunctionOf<Function>(module_, name);
    }

  private:
    HMODULE module_;
};

} // namespace

// Writes version only on success; every false return leaves the caller's value as it was.
bool Win32Platform::FileVersion(const std::string& path, uint64_t& version) {
    const VersionLibrary library;
    const auto infoSize = library.Get<GetFileVersionInfoSizeFunction>("GetFileVersionInfoSizeW");
    const auto info = library.Get<GetFileVersionInfoFunction>("GetFileVersionInfoW");
    const auto query = library.Get<VerQueryValueFunction>("VerQueryValueW");
    if (!infoSize || !info || !query)
        return false;

    const std::wstring name = FileSystemPath(path);
    DWORD unused = 0;
    const DWORD size = infoSize(name.c_str(), &unused);
    // Zero covers a file that can't be read as well as one without a version resource.
    if (size == 0)
        return false;
    std::vector<BYTE> data(size);
    if (!info(name.c_str(), 0, size, data.data()))
        return false;
    // Will point into data rather than to a copy, so data must outlive its use.
    void* fixed = nullptr;
    UINT length = 0;
    if (!query(data.data(), L"\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    const auto* fileInfo = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    if (fileInfo->dwSignature != VS_FFI_SIGNATURE)
        return false;
    version = (static_cast<uint64_t>(fileInfo->dwFileVersionMS) << 32) | fileInfo->dwFileVersionLS;
    return true;
}

} // namespace vorkal

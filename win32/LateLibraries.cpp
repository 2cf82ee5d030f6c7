/*
 * Each function here stands in for the system function of the same name: it finds the real one on
 * its first call and hands the arguments on. The shell, COM and automation ones go through Late,
 * which loads the library; the kernel32 ones go through SystemFunction, which looks only in the
 * module already loaded. The pointer sits in a function-local static, so the lookup runs once even
 * when threads race, and a failed lookup is kept too: it is not tried again in this process.
 */
#include "win32/LateLibraries.h"

#include "win32/SystemFunction.h"

namespace vorkal::late {

namespace {

constexpr wchar_t kShell[] = L"shell32.dll";
constexpr wchar_t kCom[] = L"ole32.dll";
constexpr wchar_t kAutomation[] = L"oleaut32.dll";
constexpr wchar_t kKernel[] = L"kernel32.dll";

// The library stays loaded for the rest of the process, as an imported one would.
template <typename Function> Function Late(const wchar_t* library, const char* name) {
    // A failed load gives a null module, which FunctionOf turns into a null function, so callers
    // test one pointer for both failures. The module is not freed here, since the static pointers
    // lead into it.
    return FunctionOf<Function>(LoadSystemLibrary(library), name);
}

// ERROR_MOD_NOT_FOUND is 126, so this is 0x8007007E, which FAILED() recognises.
const HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);

} // namespace

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) {
    // The leading :: picks the system's declaration; without it the name would mean this very
    // function, whose type lacks the system's calling convention. Inside decltype nothing is
    // called or linked, so no import arises.
    static const auto function =
        Late<decltype(&::CommandLineToArgvW)>(kShell, "CommandLineToArgvW");
    if (function == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return function(commandLine, count);
}

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags) {
    static const auto function = Late<decltype(&::SHGetFileInfoW)>(kShell, "SHGetFileInfoW");
    // 0 is the failure value; info is then left unwritten.
    return function != nullptr ? function(path, attributes, info, size, flags) : 0;
}

HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path) {
    static const auto function = Late<decltype(&::SHGetFolderPathW)>(kShell, "SHGetFolderPathW");
    return function != nullptr ? function(owner, folder, token, flags, path) : kNotFound;
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
    static const auto function = Late<decltype(&::ShellExecuteExW)>(kShell, "ShellExecuteExW");
    if (function == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return function(info);
}

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                        INT show) {
    static const auto function = Late<decltype(&::ShellExecuteW)>(kShell, "ShellExecuteW");
    if (function == nullptr) {
        // ShellExecuteW reports success by a value above 32, so the error code itself travels as
        // the handle.
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
    }
    return function(owner, verb, file, parameters, folder, show);
}

HRESULT CoInitializeEx(LPVOID reserved, DWORD model) {
    static const auto function = Late<decltype(&::CoInitializeEx)>(kCom, "CoInitializeEx");
    return function != nullptr ? function(reserved, model) : kNotFound;
}

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId,
                         LPVOID* object) {
    static const auto function = Late<decltype(&::CoCreateInstance)>(kCom, "CoCreateInstance");
    // The out pointer is cleared as COM does on failure, so a caller that releases whatever is not
    // null finds nothing to release.
    if (function == nullptr) {
        *object = nullptr;
        return kNotFound;
    }
    return function(classId, outer, context, interfaceId, object);
}

BSTR SysAllocString(const OLECHAR* text) {
    static const auto function = Late<decltype(&::SysAllocString)>(kAutomation, "SysAllocString");
    return function != nullptr ? function(text) : nullptr;
}

void SysFreeString(BSTR text) {
    static const auto function = Late<decltype(&::SysFreeString)>(kAutomation, "SysFreeString");
    if (function != nullptr) {
        function(text);
    }
}

HANDLE CreateBoundaryDescriptorW(LPCWSTR name, ULONG flags) {
    using Function = HANDLE(WINAPI*)(LPCWSTR, ULONG);
    // A lookup without loading is enough, as kernel32 is present in every Win32 process.
    static const auto function = SystemFunction<Function>(kKernel, "CreateBoundaryDescriptorW");
    if (function == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return function(name, flags);
}

BOOL AddSIDToBoundaryDescriptor(HANDLE* boundary, PSID sid) {
    using Function = BOOL(WINAPI*)(HANDLE*, PSID);
    static const auto function = SystemFunction<Function>(kKernel, "AddSIDToBoundaryDescriptor");
    // The descriptor is read here, so boundary itself must not be null. A missing function and a
    // null descriptor give the same error.
    if (function == nullptr || *boundary == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return function(boundary, sid);
}

void DeleteBoundaryDescriptor(HANDLE boundary) {
    using Function = VOID(WINAPI*)(HANDLE);
    static const auto function = SystemFunction<Function>(kKernel, "DeleteBoundaryDescriptor");
    // Null is accepted, so cleanup may run even after CreateBoundaryDescriptorW failed.
    if (function != nullptr && boundary != nullptr) {
        function(boundary);
    }
}

HANDLE CreatePrivateNamespaceW(SECURITY_ATTRIBUTES* attributes, void* boundary, LPCWSTR alias) {
    using Function = HANDLE(WINAPI*)(SECURITY_ATTRIBUTES*, void*, LPCWSTR);
    static const auto function = SystemFunction<Function>(kKernel, "CreatePrivateNamespaceW");
    if (function == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return function(attributes, boundary, alias);
}

HANDLE OpenPrivateNamespaceW(void* boundary, LPCWSTR alias) {
    using Function = HANDLE(WINAPI*)(void*, LPCWSTR);
    static const auto function = SystemFunction<Function>(kKernel, "OpenPrivateNamespaceW");
    if (function == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return function(boundary, alias);
}

DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD flags) {
    using Function = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const auto function = SystemFunction<Function>(kKernel, "GetFinalPathNameByHandleW");
    if (function == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        // Passed on through QueryString, 0 ends its loop with an empty string.
        return 0;
    }
    return function(file, path, size, flags);
}

BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR name, DWORD* size) {
    using Function = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, DWORD*);
    static const auto function = SystemFunction<Function>(kKernel, "QueryFullProcessImageNameW");
    if (function == nullptr) {
        // This code differs from ERROR_INSUFFICIENT_BUFFER, so ImageOf ends with an empty name
        // instead of doubling its buffer and asking again.
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return function(process, flags, name, size);
}

} // namespace vorkal::late

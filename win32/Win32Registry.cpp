// The registry.
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

// A value that keeps growing between the size query and the read is given up on after this
// many reads, as if it were missing.
constexpr int kReadTries = 4;

HKEY RootHandle(RootKey root) {
    return root == RootKey::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

HKEY KeyHandle(RegHandle key) {
    return reinterpret_cast<HKEY>(key);
}

bool IsString(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

} // namespace

bool Win32Platform::RegCreateKey(RootKey root, const std::string& path, RegHandle& key) {
    HKEY handle = nullptr;
    const LONG result = RegCreateKeyExW(RootHandle(root), ToUtf16(path).c_str(), 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    key = result == ERROR_SUCCESS ? reinterpret_cast<RegHandle>(handle) : 0;
    return result == ERROR_SUCCESS;
}

bool Win32Platform::RegOpenKey(RootKey root, const std::string& path, bool readOnly,
                               RegHandle& key) {
    HKEY handle = nullptr;
    const LONG result = RegOpenKeyExW(RootHandle(root), ToUtf16(path).c_str(), 0,
                                      readOnly ? KEY_READ : KEY_ALL_ACCESS, &handle);
    key = result == ERROR_SUCCESS ? reinterpret_cast<RegHandle>(handle) : 0;
    return result == ERROR_SUCCESS;
}

bool Win32Platform::RegSetString(RegHandle key, const std::string& name, const std::string& value) {
    const std::wstring data = ToUtf16(value);
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(KeyHandle(key), ToUtf16(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()), bytes) == ERROR_SUCCESS;
}

bool Win32Platform::RegSetDword(RegHandle key, const std::string& name, uint32_t value) {
    const DWORD data = value;
    return RegSetValueExW(KeyHandle(key), ToUtf16(name).c_str(), 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&data), sizeof(data)) == ERROR_SUCCESS;
}

RegRead Win32Platform::RegQueryString(RegHandle key, const std::string& name, std::string& value) {
    const std::wstring valueName = ToUtf16(name);
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(KeyHandle(key), valueName.c_str(), nullptr, &type, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return RegRead::Missing;
    for (int tries = 0; tries < kReadTries; ++tries) {
        if (!IsString(type))
            return RegRead::WrongType;
        // Room for every byte, a trailing half character of an odd count included, and one
        // zero character more, so text stored without its zero ends too.
        std::wstring data((bytes + 1) / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        const LONG result = RegQueryValueExW(KeyHandle(key), valueName.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(&data[0]), &bytes);
        if (result == ERROR_SUCCESS) {
            if (!IsString(type))
                return RegRead::WrongType;
            value = ToUtf8(data.c_str());
            return RegRead::Ok;
        }
        if (result != ERROR_MORE_DATA) // the value changed under us and is gone
            return RegRead::Missing;
    }
    return RegRead::Missing;
}

void Win32Platform::RegCloseKey(RegHandle key) {
    ::RegCloseKey(KeyHandle(key));
}

} // namespace vorkal

// The system, the current folder and the system's texts.
#include "win32/Win32Platform.h"

#include "win32/QueryString.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"

namespace vorkal {

std::string Win32Platform::WindowsDirectory() {
    return ToUtf8(QueryString(
        [](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }));
}

uint32_t Win32Platform::Version() {
    return GetVersion();
}

std::string Win32Platform::CurrentDirectory() {
    // GetCurrentDirectoryW takes the size first and the buffer second, the reverse of
    // GetWindowsDirectoryW, so the lambda swaps them to fit QueryString.
    return ToUtf8(QueryString(
        [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }));
}

bool Win32Platform::SetCurrentDirectory(const std::string& path) {
    return SetCurrentDirectoryW(ToUtf16(path).c_str()) != FALSE;
}

std::string Win32Platform::FullPath(const std::string& path) {
    return ToUtf8(FullPathOf(ToUtf16(path)));
}

std::string Win32Platform::SystemMessage(uint32_t error) {
    wchar_t buffer[1024];
    // Without FORMAT_MESSAGE_IGNORE_INSERTS, a text holding %1 would ask for arguments that are
    // not passed. A code with no text leaves length at 0 and gives "", which CreateShellLink tests
    // for.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, buffer, ARRAYSIZE(buffer), nullptr);
    // "Done.\r\n" goes from 7 characters to 5. Testing length first keeps the index inside the
    // buffer.
    while (length > 0 && (buffer[length - 1] == L' ' || buffer[length - 1] == L'\t' ||
                          buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n'))
        --length;
    return ToUtf8(std::wstring(buffer, length));
}

} // namespace vorkal

// The folder chooser's drives and current folder.
#include <string>
#include <vector>

#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

uint32_t Win32Platform::EnterDirectory(const std::string& path) {
    return SetCurrentDirectoryW(ToUtf16(path).c_str()) ? 0 : GetLastError();
}

// The folder can change between asking for the size and reading it; then the size is asked
// for again.
uint32_t Win32Platform::QueryCurrentDirectory(std::string& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), &buffer[0]);
        if (length == 0) {
            const DWORD error = GetLastError();
            return error != 0 ? error : ERROR_INVALID_FUNCTION;
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            path = ToUtf8(buffer);
            return 0;
        }
        buffer.resize(length);
    }
}

std::vector<DriveEntry> Win32Platform::Drives() {
    std::vector<DriveEntry> drives;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((mask & (1u << i)) == 0) {
            continue;
        }
        DriveEntry drive;
        drive.letter = static_cast<char>('A' + i);
        const std::wstring root = {static_cast<wchar_t>(L'A' + i), L':', L'\\'};
        drive.fixed = GetDriveTypeW(root.c_str()) == DRIVE_FIXED;
        // Only a fixed drive is asked for its label: a removable one would be waited for.
        wchar_t label[MAX_PATH + 1] = L"";
        if (drive.fixed && GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr,
                                                 nullptr, nullptr, nullptr, 0)) {
            drive.label = ToUtf8(label);
        }
        drives.push_back(drive);
    }
    return drives;
}

} // namespace vorkal

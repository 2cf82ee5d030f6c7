// Stands in for the product's program on the sample medium: it records the folder it was
// started in, in launched.txt inside that folder, so a run can tell that the setup program
// launched the installed product and where.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) {
        return 1;
    }
    const HANDLE file = CreateFileW(L"launched.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    char utf8[MAX_PATH * 3];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, folder, static_cast<int>(length), utf8,
                                          sizeof utf8, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, utf8, static_cast<DWORD>(bytes), &written, nullptr);
    CloseHandle(file);
    return 0;
}

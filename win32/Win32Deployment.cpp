// What a deployment needs to see and to finish: facts of the process for the log, the
// program's own version, the account's temporary folder, and a file put in place at restart.
#include "win32/SystemFunction.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

// IsWow64Process came with Windows XP SP2, so it is looked up rather than imported.
bool RunsUnderWow64() {
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto isWow64 = SystemFunction<IsWow64ProcessFunction>(L"kernel32.dll", "IsWow64Process");
    BOOL wow64 = FALSE;
    return isWow64 != nullptr && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

} // namespace

ProcessFacts Win32Platform::DescribeProcess() {
    ProcessFacts facts;
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &length))
        facts.computerName = ToUtf8(std::wstring(name, length));
    facts.processId = GetCurrentProcessId();
    facts.bits = static_cast<int>(sizeof(void*) * 8);
    facts.wow64 = RunsUnderWow64();
    return facts;
}

bool Win32Platform::ProgramVersion(uint64_t& version) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return false;
        // A path that fills the buffer may have been cut off, so it is asked for with more room.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return FileVersion(ToUtf8(path), version);
}

uint32_t Win32Platform::MoveFileAtRestart(const std::string& from, const std::string& to) {
    // Windows keeps the pair in PendingFileRenameOperations and moves the file before anything
    // can load the library it replaces.
    if (MoveFileExW(FileSystemPath(from).c_str(), FileSystemPath(to).c_str(),
                    MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING))
        return 0;
    return GetLastError();
}

} // namespace vorkal

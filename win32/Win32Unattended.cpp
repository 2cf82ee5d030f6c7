// What unattended starts use: the account, the local time, the log file and the product's one
// installation at a time.
#include <vector>

#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

// Held, never closed, for the life of the process; in the global namespace, so a run under
// another account or in another session counts as well.
const wchar_t kSingleRunName[] = L"Global\\VorkalindexSetupRun";

class Win32AppendFile : public AppendFile {
  public:
    explicit Win32AppendFile(HANDLE handle) : handle_(handle) {}
    Win32AppendFile(const Win32AppendFile&) = delete;
    Win32AppendFile& operator=(const Win32AppendFile&) = delete;
    ~Win32AppendFile() override { CloseHandle(handle_); }
    bool Append(const std::string& bytes) override {
        DWORD written = 0;
        return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) &&
               written == bytes.size();
    }

  private:
    HANDLE handle_;
};

// The token's user; empty when the token cannot be asked.
std::vector<BYTE> TokenUser() {
    std::vector<BYTE> user;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return user;
    DWORD length = 0;
    GetTokenInformation(token, ::TokenUser, nullptr, 0, &length);
    user.resize(length);
    if (length == 0 || !GetTokenInformation(token, ::TokenUser, user.data(), length, &length))
        user.clear();
    CloseHandle(token);
    return user;
}

} // namespace

std::string Win32Platform::AccountName() {
    const std::vector<BYTE> user = TokenUser();
    if (user.empty())
        return std::string();
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use))
        return std::string();
    return ToUtf8(std::wstring(domain) + L"\\" + name);
}

bool Win32Platform::RunsAsSystemAccount() {
    const std::vector<BYTE> user = TokenUser();
    if (user.empty())
        return false;
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    if (!AllocateAndInitializeSid(&authority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0,
                                  &system))
        return false;
    const bool same =
        EqualSid(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, system) != FALSE;
    FreeSid(system);
    return same;
}

LocalTime Win32Platform::CurrentTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

std::unique_ptr<AppendFile> Win32Platform::OpenAppendFile(const std::string& path,
                                                          uint32_t& error) {
    // Append access alone makes every write land at the end, also beside another writer.
    const HANDLE handle =
        CreateFileW(FileSystemPath(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    // A link at the name was opened as itself: it is not written through. A file with a second
    // name may be someone else's file under a name the caller chose.
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        information.nNumberOfLinks > 1) {
        CloseHandle(handle);
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32AppendFile>(handle);
}

bool Win32Platform::ClaimSingleRun() {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, kSingleRunName);
    // A mutex that another account made and this one may not open is held by that run.
    if (mutex == nullptr)
        return GetLastError() != ERROR_ACCESS_DENIED;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

} // namespace vorkal

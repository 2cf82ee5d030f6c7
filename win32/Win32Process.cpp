// The running process: its program's folder, its arguments, its rights, and starting it again
// with more.
#include "engine/start/CommandLine.h"
#include "win32/ComApartment.h"
#include "win32/LateLibraries.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

// The full path of the running program's file; "" when the system does not give it.
std::wstring ProgramPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        // A path that fills the buffer may have been cut off (XP does not even end it with a
        // zero then), so it is asked for again with more room.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Closes a handle when it goes out of scope.
class HandleCloser {
  public:
    explicit HandleCloser(HANDLE handle) : handle_(handle) {}
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;
    ~HandleCloser() { CloseHandle(handle_); }

  private:
    HANDLE handle_;
};

// The copy started for rights takes the person and the log from this process as it starts, so
// this process stays until that copy waits for input (its first screen or box is up) or has
// ended. Where the handle the consent gave does not let the system tell (it may carry no more
// than the rights to wait for the process and read its exit code), the wait is for the end;
// either is bounded, so a copy that never waits for input only delays this one's end.
void AwaitRelaunchedStart(HANDLE process) {
    const DWORD kStartLimitMs = 30000;
    if (process != nullptr && WaitForInputIdle(process, kStartLimitMs) == WAIT_FAILED)
        WaitForSingleObject(process, kStartLimitMs);
}

} // namespace

std::string Win32Platform::ProgramFolder() {
    const std::wstring path = ProgramPath();
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::string() : ToUtf8(path.substr(0, slash));
}

std::string Win32Platform::TemporaryFolder() {
    // The system never gives more than MAX_PATH + 1 characters here.
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) {
        return std::string();
    }
    std::wstring path(buffer, length);
    // Windows XP gives it in short names (C:\DOCUME~1\...), which the program's own path,
    // as the shell starts it, does not have.
    const DWORD needed = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed != 0) {
        std::wstring full(needed, L'\0');
        const DWORD written = GetLongPathNameW(path.c_str(), &full[0], needed);
        if (written != 0 && written < needed) {
            full.resize(written);
            path = full;
        }
    }
    return ToUtf8(path);
}

Elevation Win32Platform::ProcessElevation() {
    if ((GetVersion() & 0xFF) < 6)
        return Elevation::Unavailable;
    HANDLE token = nullptr;
    // A token that cannot be asked counts as limited: asking for the rights is the way that
    // cannot go wrong silently.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return Elevation::Limited;
    const HandleCloser closer(token);
    TOKEN_ELEVATION elevation = {};
    DWORD length = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &length))
        return Elevation::Limited;
    return elevation.TokenIsElevated ? Elevation::Elevated : Elevation::Limited;
}

// Read without the shell's parser, which would load its library before the first screen.
std::vector<std::string> Win32Platform::Arguments() {
    std::vector<std::string> arguments = SplitCommandLine(ToUtf8(GetCommandLineW()));
    arguments.erase(arguments.begin());
    return arguments;
}

uint32_t Win32Platform::RelaunchElevated(const std::string& folder,
                                         const std::vector<std::string>& arguments) {
    JoinComApartment();
    const std::wstring program = ProgramPath();
    const std::wstring directory = ToUtf16(folder);
    std::string line;
    for (const std::string& argument : arguments) {
        line += (line.empty() ? "" : " ") + QuoteArgument(argument);
    }
    const std::wstring parameters = ToUtf16(line);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // Started before this call returns, since the caller ends the process right after; any
    // refusal is reported here, not shown by the shell.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (late::ShellExecuteExW(&info)) {
        relaunched_ = info.hProcess;
        AwaitRelaunchedStart(info.hProcess);
        return 0;
    }
    const DWORD error = GetLastError();
    // A failure must never read as a start.
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

unsigned Win32Platform::WaitForRelaunched() {
    // Without a process to wait for, the outcome is unknown: a failure, never a success.
    DWORD code = ERROR_INSTALL_FAILURE;
    if (relaunched_ != nullptr) {
        WaitForSingleObject(relaunched_, INFINITE);
        if (!GetExitCodeProcess(relaunched_, &code))
            code = ERROR_INSTALL_FAILURE;
        CloseHandle(relaunched_);
        relaunched_ = nullptr;
    }
    return code;
}

void Win32Platform::Wait(unsigned milliseconds) {
    Sleep(milliseconds);
}

void Win32Platform::EndProcess(unsigned code) {
    ExitProcess(code);
}

} // namespace vorkal

/*
 * Prepares and inspects real files, shell links, registry values and processes for the Windows
 * tests. Paths are kept as UTF-8 strings and turned into UTF-16 where Windows is called. A scratch
 * folder is made by a constructor and taken away by its destructor, which ignores failed
 * deletions, so handles and programs using its contents must be finished before it goes out of
 * scope. Helpers that return a value after a failure add a gtest failure or return a marker value,
 * and the calling test goes on running.
 */
#include "tests/win32/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Texts.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal::test {

namespace {

// Removes a folder tree given in its "\\?\" form, whatever the attributes of its entries.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = folder + L"\\" + name;
            // DeleteFileW and RemoveDirectoryW refuse read-only entries, so the attributes are
            // reset first. The folder check below still works because it reads the attributes
            // saved by the listing, not the new ones.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &data));
        // The search handle keeps the folder open, so it has to be closed before the folder itself
        // can be removed.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

ScratchFolder::ScratchFolder() {
    // The counter tells apart folders made within one clock tick of one process; the process id
    // and tick count in the name separate different runs.
    static unsigned counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    swprintf(name, 64, L"vorkal-test-%lu-%u-%llu", GetCurrentProcessId(), ++counter,
             static_cast<unsigned long long>(GetTickCount64()));
    std::wstring folder = temp;
    // GetTempPathW ends its result with a backslash. It is dropped here so that the join below
    // puts exactly one between folder and name.
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    path_ = ToUtf8(folder + L"\\" + name);
    MakeFolder(path_);
}

ScratchFolder::~ScratchFolder() {
    // The prefix lifts the MAX_PATH limit, and RemoveTree keeps it on the child paths it builds,
    // so deeply nested entries are reached too.
    RemoveTree(L"\\\\?\\" + ToUtf16(path_));
}

void MakeFolder(const std::string& path) {
    EXPECT_TRUE(CreateDirectoryW(FileSystemPath(path).c_str(), nullptr)) << path;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(FileSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A fatal assertion leaves only this function; the calling test continues unless it checks for
    // the failure itself.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    CloseHandle(file);
}

std::string ReadBytes(const std::string& path) {
    // Shared every way: a file just renamed into place may still be held, for a moment, by the
    // handle that renamed it, which holds the right to delete it.
    const HANDLE file = CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot read " << path << ": " << SystemText(GetLastError());
        return std::string();
    }
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // The end of the file shows as a successful read of zero bytes: 5000 bytes arrive as 4096,
    // then 904, then 0.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void SetAttributes(const std::string& path, DWORD attributes) {
    EXPECT_TRUE(SetFileAttributesW(FileSystemPath(path).c_str(), attributes)) << path;
}

bool RemoveFile(const std::string& path) {
    // Failure is only returned, not reported to gtest, so RecordedFolder can call this repeatedly
    // while the file is still in use.
    return DeleteFileW(FileSystemPath(path).c_str()) != FALSE;
}

std::string FixturePath(const std::string& fileName) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    // Cuts the last backslash and the file name: "C:\out\tests.exe" becomes "C:\out".
    folder.erase(folder.find_last_of(L'\\'));
    return ToUtf8(folder) + "\\" + fileName;
}

HeldFile::HeldFile(const std::string& path, DWORD shareMode, DWORD access)
    : handle_(CreateFileW(FileSystemPath(path).c_str(), access, shareMode, nullptr, OPEN_EXISTING,
                          0, nullptr)) {
    // The failure is not fatal, so an object without a valid handle can exist; the destructor
    // checks for that.
    EXPECT_TRUE(IsOpen()) << path;
}

HeldFile::~HeldFile() {
    if (IsOpen())
        CloseHandle(handle_);
}

bool RunningOnWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function and the one in Windows does not.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool RunningOnWineAsRoot() {
    wchar_t name[256];
    DWORD length = 256;
    return RunningOnWine() && GetUserNameW(name, &length) && std::wstring(name) == L"root";
}

void ExpectUnlessWineGap(bool holds, bool gapHere, const std::string& what) {
    if (!gapHere) {
        EXPECT_TRUE(holds) << what;
    } else if (holds) {
        ADD_FAILURE() << "Wine now does this; remove the gap mark: " << what;
    } else {
        // The gap goes to both the console and the test report. A second gap in the same test
        // replaces the first in the report, as both use one key.
        std::printf("[ KNOWN WINE GAP ] %s\n", what.c_str());
        ::testing::Test::RecordProperty("wine_gap", what);
    }
}

std::vector<std::string> TreeOf(const std::string& folder) {
    std::vector<std::string> tree;
    // A std::function lets the lambda call itself. The prefix is empty or ends in a backslash, so
    // for "a\" the search covers folder\a\* and a file b is listed as "a\b".
    std::function<void(const std::string&)> walk = [&](const std::string& prefix) {
        WIN32_FIND_DATAW data;
        const HANDLE find =
            FindFirstFileW(FileSystemPath(folder + "\\" + prefix + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = ToUtf8(data.cFileName);
            if (name == "." || name == "..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                tree.push_back(prefix + name + "\\");
                walk(prefix + name + "\\");
            } else {
                tree.push_back(prefix + name);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    };
    walk("");
    // The order of a directory listing depends on the file system; sorting makes results
    // comparable.
    std::sort(tree.begin(), tree.end());
    return tree;
}

std::string SystemText(DWORD error) {
    wchar_t buffer[512];
    // No insert arguments are supplied, so placeholders such as %1 must stay as text.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, buffer, 512, nullptr);
    // System messages end in a line break. An unknown code gives length 0, which skips the loop
    // and yields an empty string.
    while (length > 0 && std::wstring(L" \t\r\n").find(buffer[length - 1]) != std::wstring::npos)
        --length;
    return ToUtf8(std::wstring(buffer, length));
}

LinkContent ReadLink(const std::string& linkFile) {
    LinkContent content;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        ADD_FAILURE() << "no shell link object";
        return content;
    }
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        EXPECT_TRUE(SUCCEEDED(file->Load(ToUtf16(linkFile).c_str(), STGM_READ))) << linkFile;
        wchar_t buffer[MAX_PATH] = L"";
        // The raw path keeps environment variables unexpanded, as the link stores them.
        EXPECT_TRUE(SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH)));
        content.target = ToUtf8(buffer);
        // Cleared so that a failed call below cannot pass the target off as the working folder.
        buffer[0] = L'\0';
        EXPECT_TRUE(SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH)));
        content.folder = ToUtf8(buffer);
        file->Release();
    }
    link->Release();
    return content;
}

void RemoveProductLinks(Win32Platform& platform) {
    const std::string link = std::string(text::kProductTitle) + ".lnk";
    const std::string group =
        platform.ShellFolderPath(ShellFolder::StartMenu) + "\\programs\\" + text::kGroupName;
    RemoveFile(platform.ShellFolderPath(ShellFolder::Desktop) + "\\" + link);
    RemoveFile(group + "\\" + link);
    // Removes only an empty folder, so a group that still holds other entries stays.
    RemoveDirectoryW(ToUtf16(group).c_str());
}

std::string RecordedFolder(Win32Platform& platform, const std::string& program) {
    // For "C:\t\run.exe" the record is "C:\t\folder.txt".
    const std::string record = program.substr(0, program.find_last_of('\\') + 1) + "folder.txt";
    if (!WaitFor([&] { return platform.FileExists(record); }, 30000)) {
        ADD_FAILURE() << "the program left no record";
        return std::string();
    }
    // The program may still be ending; its folder can be removed only after it has.
    WaitFor([&] { return RemoveFile(program); }, 10000);
    return ReadBytes(record);
}

bool KeyExists(HKEY root, const std::string& path) {
    HKEY key;
    // Any failure to open counts as absent, including denied access.
    if (RegOpenKeyExW(root, ToUtf16(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::string RegistryText(HKEY root, const std::string& key, const std::string& name) {
    wchar_t data[1024];
    // The size is in bytes, not characters. A text that does not fit, terminator included, also
    // comes back as "<missing>".
    DWORD bytes = sizeof(data);
    if (RegGetValueW(root, ToUtf16(key).c_str(), ToUtf16(name).c_str(), RRF_RT_REG_SZ, nullptr,
                     data, &bytes) != ERROR_SUCCESS)
        return "<missing>";
    return ToUtf8(data);
}

DWORD RunProgram(const std::wstring& commandLine, const std::string& folder) {
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring line = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        ToUtf16(folder).c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << ToUtf8(commandLine) << ": error " << GetLastError();
        return STILL_ACTIVE;
    }
    // Stays unchanged on a timeout, so the caller sees STILL_ACTIVE and not the 99 given to
    // TerminateProcess.
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    else
        TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

} // namespace vorkal::test

#include "win32/Win32Platform.h"

#include <algorithm>
#include <cstdio>

#include "engine/InstallError.h"
#include "engine/Texts.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"

namespace vorkal {

namespace {

// CreateDirectoryW refuses plain paths that leave no room for an 8.3 name below MAX_PATH, so
// the long form starts there for every file function.
constexpr size_t kLongPathStart = MAX_PATH - 12;

// Calls a Windows query that fills a buffer and, when the buffer is too small, returns the
// size it needs (with the terminating zero); 0 means failure.
template <typename Query> std::wstring QueryString(Query query) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = query(&buffer[0], static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

std::wstring FullPathOf(const std::wstring& path) {
    return QueryString([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
}

HKEY RootHandle(RootKey root) {
    return root == RootKey::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

HKEY KeyHandle(RegHandle key) {
    return reinterpret_cast<HKEY>(key);
}

HMODULE ModuleHandle(LibraryHandle library) {
    return reinterpret_cast<HMODULE>(library);
}

class Win32File : public PlatformFile {
  public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;
    ~Win32File() override { CloseHandle(handle_); }

    int64_t Size() override {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(handle_, &size))
            return -1;
        return size.QuadPart;
    }

    size_t Read(void* buffer, size_t count) override {
        size_t done = 0;
        while (done < count) {
            DWORD moved = 0;
            const DWORD block = static_cast<DWORD>(std::min<size_t>(count - done, kMaxBlock));
            if (!ReadFile(handle_, static_cast<char*>(buffer) + done, block, &moved, nullptr) ||
                moved == 0)
                break;
            done += moved;
        }
        return done;
    }

    size_t Write(const void* buffer, size_t count) override {
        size_t done = 0;
        while (done < count) {
            DWORD moved = 0;
            const DWORD block = static_cast<DWORD>(std::min<size_t>(count - done, kMaxBlock));
            if (!WriteFile(handle_, static_cast<const char*>(buffer) + done, block, &moved,
                           nullptr) ||
                moved == 0)
                break;
            done += moved;
        }
        return done;
    }

  private:
    static constexpr size_t kMaxBlock = 0x40000000; // one ReadFile/WriteFile call at most
    HANDLE handle_;
};

// Releases a COM interface when it goes out of scope.
template <typename Interface> class ComRef {
  public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (pointer_)
            pointer_->Release();
    }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    void** out() { return reinterpret_cast<void**>(&pointer_); }
    Interface* release() {
        Interface* pointer = pointer_;
        pointer_ = nullptr;
        return pointer;
    }

  private:
    Interface* pointer_ = nullptr;
};

class Win32ShellLink : public ShellLink {
  public:
    Win32ShellLink(IShellLinkW* link, IPersistFile* file) : link_(link), file_(file) {}
    Win32ShellLink(const Win32ShellLink&) = delete;
    Win32ShellLink& operator=(const Win32ShellLink&) = delete;
    ~Win32ShellLink() override {
        file_->Release();
        link_->Release();
    }

    void SetPath(const std::string& target) override { link_->SetPath(ToUtf16(target).c_str()); }

    void SetWorkingDirectory(const std::string& folder) override {
        link_->SetWorkingDirectory(ToUtf16(folder).c_str());
    }

    bool Save(const std::string& linkFile) override {
        return SUCCEEDED(file_->Save(ToUtf16(linkFile).c_str(), FALSE));
    }

  private:
    IShellLinkW* link_;
    IPersistFile* file_;
};

bool QueryDisk(uint8_t drive, ULARGE_INTEGER& freeToCaller, ULARGE_INTEGER& total) {
    const wchar_t root[] = {static_cast<wchar_t>(static_cast<uint8_t>(drive + 64)), L':', L'\\',
                            L'\0'};
    // A drive without a medium must fail quietly instead of asking the user to insert one.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const BOOL ok =
        GetDiskFreeSpaceExW(drive == 0 ? nullptr : root, &freeToCaller, &total, nullptr);
    SetErrorMode(previousMode);
    return ok != FALSE;
}

} // namespace

std::wstring FileSystemPath(const std::string& path) {
    const std::wstring wide = ToUtf16(path);
    if (wide.compare(0, 4, L"\\\\?\\") == 0)
        return wide;
    const std::wstring full = FullPathOf(wide);
    const bool drivePath = full.size() >= 3 && full[1] == L':' && full[2] == L'\\';
    if (!drivePath || (full.size() < kLongPathStart && wide.size() < kLongPathStart))
        return wide;
    return L"\\\\?\\" + full;
}

std::string Win32Platform::WindowsDirectory() {
    return ToUtf8(QueryString(
        [](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }));
}

uint32_t Win32Platform::Version() {
    return GetVersion();
}

std::string Win32Platform::CurrentDirectory() {
    return ToUtf8(QueryString(
        [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }));
}

bool Win32Platform::SetCurrentDirectory(const std::string& path) {
    return SetCurrentDirectoryW(ToUtf16(path).c_str()) != FALSE;
}

std::string Win32Platform::FullPath(const std::string& path) {
    return ToUtf8(FullPathOf(ToUtf16(path)));
}

bool Win32Platform::ListDirectory(const std::string& pattern, std::vector<FindEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(FileSystemPath(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        // A folder without a single matching entry (an empty drive root) is still searchable.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
    }
    do {
        FindEntry entry;
        entry.name = ToUtf8(data.cFileName);
        entry.size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
                                          data.nFileSizeLow);
        entry.attributes = data.dwFileAttributes;
        entries.push_back(std::move(entry));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

bool Win32Platform::FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Platform::DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Platform::CreateDirectory(const std::string& path) {
    return CreateDirectoryW(FileSystemPath(path).c_str(), nullptr) != FALSE;
}

bool Win32Platform::DeleteFile(const std::string& path) {
    return DeleteFileW(FileSystemPath(path).c_str()) != FALSE;
}

bool Win32Platform::MoveFile(const std::string& from, const std::string& to, bool replace) {
    return MoveFileExW(FileSystemPath(from).c_str(), FileSystemPath(to).c_str(),
                       replace ? MOVEFILE_REPLACE_EXISTING : 0) != FALSE;
}

std::unique_ptr<PlatformFile> Win32Platform::OpenFile(const std::string& path, FileAccess access,
                                                      uint32_t& error) {
    const std::wstring name = FileSystemPath(path);
    const HANDLE handle = access == FileAccess::ReadExclusive
                              ? CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
                              : CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32File>(handle);
}

std::string Win32Platform::SystemMessage(uint32_t error) {
    wchar_t buffer[1024];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, buffer, ARRAYSIZE(buffer), nullptr);
    while (length > 0 && (buffer[length - 1] == L' ' || buffer[length - 1] == L'\t' ||
                          buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n'))
        --length;
    return ToUtf8(std::wstring(buffer, length));
}

int64_t Win32Platform::DiskFree(uint8_t drive) {
    ULARGE_INTEGER freeToCaller, total;
    if (!QueryDisk(drive, freeToCaller, total))
        return -1;
    return static_cast<int64_t>(freeToCaller.QuadPart);
}

int64_t Win32Platform::DiskSize(uint8_t drive) {
    ULARGE_INTEGER freeToCaller, total;
    if (!QueryDisk(drive, freeToCaller, total))
        return -1;
    return static_cast<int64_t>(total.QuadPart);
}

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
    std::wstring data;
    for (;;) {
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return RegRead::WrongType;
        // One character more than the value holds, so text stored without its zero ends too.
        data.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        const LONG result = RegQueryValueExW(KeyHandle(key), valueName.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(&data[0]), &bytes);
        if (result == ERROR_SUCCESS)
            break;
        if (result != ERROR_MORE_DATA) // the value changed under us and is gone
            return RegRead::Missing;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return RegRead::WrongType;
    value = ToUtf8(data.c_str());
    return RegRead::Ok;
}

void Win32Platform::RegCloseKey(RegHandle key) {
    ::RegCloseKey(KeyHandle(key));
}

LibraryHandle Win32Platform::LoadLibrary(const std::string& path) {
    // With a full path, the library's own folder is searched for its dependencies first.
    return reinterpret_cast<LibraryHandle>(
        LoadLibraryExW(ToUtf16(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

bool Win32Platform::CallExport(LibraryHandle library, const std::string& name) {
    const FARPROC address = GetProcAddress(ModuleHandle(library), name.c_str());
    if (!address)
        return false;
    // Through the generic function pointer type, which converts to any other without warning.
    using EntryPoint = HRESULT(STDAPICALLTYPE*)();
    const auto entryPoint = reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(address));
    entryPoint();
    return true;
}

void Win32Platform::FreeLibrary(LibraryHandle library) {
    ::FreeLibrary(ModuleHandle(library));
}

std::unique_ptr<ShellLink> Win32Platform::CreateShellLink() {
    ComRef<IUnknown> object;
    const HRESULT result =
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                         IID_IUnknown, object.out());
    if (FAILED(result)) {
        std::string text = SystemMessage(static_cast<uint32_t>(result));
        if (text.empty()) {
            char code[32];
            std::snprintf(code, sizeof(code), text::kOleError, static_cast<unsigned>(result));
            text = code;
        }
        throw InstallError(text);
    }
    ComRef<IShellLinkW> link;
    ComRef<IPersistFile> file;
    if (FAILED(object->QueryInterface(IID_IShellLinkW, link.out())) ||
        FAILED(object->QueryInterface(IID_IPersistFile, file.out())))
        throw InstallError(text::kInterfaceNotSupported);
    auto shellLink = std::make_unique<Win32ShellLink>(link.get(), file.get());
    link.release();
    file.release();
    return shellLink;
}

std::string Win32Platform::ShellFolderPath(ShellFolder folder) {
    const int csidl = folder == ShellFolder::Desktop ? CSIDL_DESKTOPDIRECTORY : CSIDL_STARTMENU;
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return std::string();
    return ToUtf8(path);
}

void Win32Platform::ShellExecute(uintptr_t owner, const std::string& verb, const std::string& file,
                                 const std::string& parameters, const std::string& folder,
                                 int show) {
    ShellExecuteW(reinterpret_cast<HWND>(owner), ToUtf16(verb).c_str(), ToUtf16(file).c_str(),
                  ToUtf16(parameters).c_str(), ToUtf16(folder).c_str(), show);
}

bool Win32Platform::AddFontResource(const std::string& path) {
    return AddFontResourceW(ToUtf16(path).c_str()) != 0;
}

void Win32Platform::BroadcastFontChange() {
    SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
}

void Win32Platform::EndProcess(unsigned code) {
    ExitProcess(code);
}

} // namespace vorkal

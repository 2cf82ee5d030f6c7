// Folders, files and volumes.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "win32/QueryString.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

#include <winternl.h>

namespace vorkal {

namespace {

// CreateDirectoryW refuses plain paths that leave no room for an 8.3 name below MAX_PATH, so
// the long form starts there for every file function.
constexpr size_t kLongPathStart = MAX_PATH - 12;

// The system's own name of a path, which the native rename takes: the full path behind the
// \??\ prefix, a share as \??\UNC\server\share.
std::wstring NativePathOf(const std::string& path) {
    const std::wstring full = FileSystemPath(path);
    if (full.compare(0, 4, L"\\\\?\\") == 0) {
        return L"\\??\\" + full.substr(4);
    }
    const std::wstring absolute = FullPathOf(full);
    if (absolute.compare(0, 2, L"\\\\") == 0) {
        return L"\\??\\UNC\\" + absolute.substr(2);
    }
    return L"\\??\\" + absolute;
}

class Win32File : public PlatformFile {
  public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;
    ~Win32File() override { CloseHandle(handle_); }

    int64_t Size(uint32_t& error) override {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(handle_, &size)) {
            error = GetLastError();
            return -1;
        }
        error = 0;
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

    // Renamed through its own handle: one call, where a move by name would open the file again
    // and look the target up twice more, which costs more than the copy of a small file.
    uint32_t Rename(const std::string& target, bool replace) override {
        const std::wstring name = NativePathOf(target);
        const ULONG nameBytes = static_cast<ULONG>(name.size() * sizeof(wchar_t));
        std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFORMATION, FileName) + nameBytes);
        auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
        rename->ReplaceIfExists = replace ? TRUE : FALSE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = nameBytes;
        std::memcpy(rename->FileName, name.data(), nameBytes);
        IO_STATUS_BLOCK io = {};
        const NTSTATUS status = NtSetInformationFile(
            handle_, &io, rename, static_cast<ULONG>(buffer.size()), FileRenameInformation);
        return NT_SUCCESS(status) ? 0 : RtlNtStatusToDosError(status);
    }

    // The file goes when the last handle on it closes, whatever its name is by then.
    uint32_t Discard() override {
        struct {
            BOOLEAN DeleteFile;
        } disposition = {TRUE};
        IO_STATUS_BLOCK io = {};
        const NTSTATUS status = NtSetInformationFile(
            handle_, &io, &disposition, sizeof(disposition), FileDispositionInformation);
        return NT_SUCCESS(status) ? 0 : RtlNtStatusToDosError(status);
    }

    bool IsPlainFile() override {
        BY_HANDLE_FILE_INFORMATION info;
        return GetFileInformationByHandle(handle_, &info) &&
               !(info.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
               info.nNumberOfLinks == 1;
    }

  private:
    static constexpr size_t kMaxBlock = 0x40000000; // one ReadFile/WriteFile call at most
    HANDLE handle_;
};

// Opens a file of the medium: the entry itself, refused unless it is a plain file, so a link
// planted on the medium is never followed. The entry is checked on the handle by its attributes
// alone: the fuller query of GetFileInformationByHandle also asks for the volume's serial
// number, which costs more than the copy of a small file (under Wine, a request to another
// process per file).
std::unique_ptr<PlatformFile> OpenSharedRead(const std::wstring& name, uint32_t& error) {
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    // FILE_ATTRIBUTE_TAG_INFORMATION, which the headers give only for Vista and later, though
    // the query itself is answered since Windows 2000.
    struct {
        ULONG FileAttributes;
        ULONG ReparseTag;
    } entry = {};
    IO_STATUS_BLOCK io = {};
    const NTSTATUS status =
        NtQueryInformationFile(handle, &io, &entry, sizeof(entry), FileAttributeTagInformation);
    if (!NT_SUCCESS(status)) {
        error = RtlNtStatusToDosError(status);
        CloseHandle(handle);
        return nullptr;
    }
    if (entry.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
        error = ERROR_CANT_ACCESS_FILE;
        CloseHandle(handle);
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32File>(handle);
}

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

FindEntry EntryOf(const WIN32_FIND_DATAW& data) {
    FindEntry entry;
    entry.name = ToUtf8(data.cFileName);
    entry.exactName = !HasUnpairedSurrogate(data.cFileName);
    entry.size =
        static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    entry.attributes = data.dwFileAttributes;
    return entry;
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

uint32_t Win32Platform::ListDirectory(const std::string& pattern, std::vector<FindEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(FileSystemPath(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        // A folder without a single matching entry (an empty drive root) is read whole.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    do {
        entries.push_back(EntryOf(data));
    } while (FindNextFileW(find, &data));
    const DWORD error = GetLastError();
    FindClose(find);
    return error == ERROR_NO_MORE_FILES ? 0 : error;
}

bool Win32Platform::FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Platform::DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

uint32_t Win32Platform::FileAttributes(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? kNoAttributes : attributes;
}

bool Win32Platform::CreateDirectory(const std::string& path) {
    return CreateDirectoryW(FileSystemPath(path).c_str(), nullptr) != FALSE;
}

uint32_t Win32Platform::MoveFile(const std::string& from, const std::string& to, bool replace) {
    // Never MOVEFILE_COPY_ALLOWED: a copy across volumes would leave a half file under the
    // target's name if it broke off.
    if (MoveFileExW(FileSystemPath(from).c_str(), FileSystemPath(to).c_str(),
                    replace ? MOVEFILE_REPLACE_EXISTING : 0))
        return 0;
    return GetLastError();
}

std::unique_ptr<PlatformFile> Win32Platform::OpenFile(const std::string& path, FileAccess access,
                                                      uint32_t& error) {
    const std::wstring name = FileSystemPath(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    switch (access) {
    case FileAccess::ReadShared:
        return OpenSharedRead(name, error);
    case FileAccess::ExistingEntry:
        handle = CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, 0, nullptr,
                             OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        break;
    case FileAccess::CreateNew:
        handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32File>(handle);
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

} // namespace vorkal

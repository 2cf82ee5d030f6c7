// The log file. A process with no more rights than the person who named it opens the name; one
// with rights of its own opens it through no link at all; the copy started for rights opens no
// name, but takes the file over from the process that started it.
#include <string>
#include <vector>

#include "win32/LateLibraries.h"
#include "win32/OwnedHandle.h"
#include "win32/QueryString.h"
#include "win32/StartingCopy.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

#include <winternl.h>

namespace vorkal {

namespace {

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
    // The handle's value in this process, which the copy started for rights duplicates.
    std::string HandOver() override {
        return std::to_string(
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle_)));
    }

  private:
    HANDLE handle_;
};

// An ordinary file: not a folder, not a link, and no other name leads to it (a second name may
// be someone else's file under a name the caller chose).
bool IsPlainSingleFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes &
            (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
           information.nNumberOfLinks == 1;
}

bool IsLink(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    return !GetFileInformationByHandle(handle, &information) ||
           (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::wstring Upper(std::wstring text) {
    if (!text.empty())
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// Opens one part of a path below an open folder, the entry itself even where it is a link.
DWORD OpenBelow(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG disposition,
                ULONG options, OwnedHandle& opened) {
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.c_str());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    const NTSTATUS status = NtCreateFile(
        &handle, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
        options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (!NT_SUCCESS(status))
        return RtlNtStatusToDosError(status);
    opened.Reset(handle);
    return 0;
}

// Splits a full path into its root ("C:\", "\\?\C:\", "\\server\share\") and its parts; false
// for any other form, or an empty part.
bool SplitPath(const std::wstring& full, std::wstring& root, std::vector<std::wstring>& parts) {
    size_t start = 0;
    const size_t verbatim = full.compare(0, 4, L"\\\\?\\") == 0 ? 4 : 0;
    if (full.size() >= verbatim + 3 && full[verbatim + 1] == L':' && full[verbatim + 2] == L'\\') {
        start = verbatim + 3;
    } else if (verbatim == 0 && full.compare(0, 2, L"\\\\") == 0) {
        const size_t server = full.find(L'\\', 2);
        const size_t share = server == std::wstring::npos ? server : full.find(L'\\', server + 1);
        if (server == std::wstring::npos || share == std::wstring::npos || server == 2 ||
            share == server + 1)
            return false;
        start = share + 1;
    } else {
        return false;
    }
    root = full.substr(0, start);
    parts.clear();
    while (start <= full.size()) {
        size_t end = full.find(L'\\', start);
        if (end == std::wstring::npos)
            end = full.size();
        parts.push_back(full.substr(start, end - start));
        if (parts.back().empty())
            return false;
        start = end + 1;
    }
    return true;
}

// The path the system gives for the open file, in its "\\?\" form; "" where it gives none
// (Windows XP has no such query).
std::wstring FinalPathOf(HANDLE handle) {
    return QueryString([&](wchar_t* buffer, DWORD size) {
        return late::GetFinalPathNameByHandleW(handle, buffer, size, 0);
    });
}

// The "\\?\" form the system gives for the full path, short names made long.
std::wstring ExpectedFinalPath(const std::wstring& root, const std::vector<std::wstring>& parts) {
    std::wstring folder = root;
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        folder += parts[i] + L"\\";
    const std::wstring longFolder = QueryString([&](wchar_t* buffer, DWORD size) {
        return GetLongPathNameW(folder.c_str(), buffer, size);
    });
    std::wstring path = (longFolder.empty() ? folder : longFolder) + parts.back();
    if (path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    if (path.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

// Every part of the path is opened below the one before as itself, and refused where it is a
// link, so that nothing the path passes through can lead elsewhere; where the system can say
// which file was opened, it must be the one the full path names.
HANDLE OpenThroughNoLink(const std::string& path, DWORD& error) {
    std::wstring root;
    std::vector<std::wstring> parts;
    if (!SplitPath(FullPathOf(ToUtf16(path)), root, parts)) {
        error = ERROR_INVALID_NAME;
        return nullptr;
    }
    OwnedHandle folder(CreateFileW(root.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (folder.Get() == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        OwnedHandle next;
        error = OpenBelow(folder.Get(), parts[i], FILE_READ_ATTRIBUTES | FILE_TRAVERSE, FILE_OPEN,
                          FILE_DIRECTORY_FILE, next);
        // A folder on the way that is not there is a path not found, as the file functions say.
        if (error == ERROR_FILE_NOT_FOUND)
            error = ERROR_PATH_NOT_FOUND;
        if (error != 0)
            return nullptr;
        if (IsLink(next.Get())) {
            error = ERROR_ACCESS_DENIED;
            return nullptr;
        }
        folder.Reset(next.Release());
    }
    OwnedHandle file;
    // Append access alone makes every write land at the end, also beside another writer.
    error = OpenBelow(folder.Get(), parts.back(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                      FILE_OPEN_IF, FILE_NON_DIRECTORY_FILE, file);
    if (error != 0)
        return nullptr;
    const std::wstring final = FinalPathOf(file.Get());
    if (!IsPlainSingleFile(file.Get()) ||
        (!final.empty() && Upper(final) != Upper(ExpectedFinalPath(root, parts)))) {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    error = 0;
    return file.Release();
}

// The link at the name itself is opened as itself and refused; links on the way are followed,
// as the person who named the file may follow them anyway.
HANDLE OpenAtName(const std::string& path, DWORD& error) {
    OwnedHandle file(CreateFileW(FileSystemPath(path).c_str(),
                                 FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    if (!IsPlainSingleFile(file.Get())) {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    error = 0;
    return file.Release();
}

} // namespace

std::unique_ptr<AppendFile> Win32Platform::OpenAppendFile(const std::string& path, LinkRule links,
                                                          uint32_t& error) {
    DWORD code = 0;
    const HANDLE file =
        links == LinkRule::EveryPart ? OpenThroughNoLink(path, code) : OpenAtName(path, code);
    error = code;
    return file != nullptr ? std::make_unique<Win32AppendFile>(file) : nullptr;
}

// The elevated copy is not the first copy's child in terms of handles (the system starts it
// on the consent's behalf), so it pulls the handle from the process that started it, having
// made sure that process is the first copy; with append access only, whatever the handle had.
std::unique_ptr<AppendFile> Win32Platform::TakeAppendFile(const std::string& handed,
                                                          uint32_t& error) {
    if (handed.empty() || handed.find_first_not_of("0123456789") != std::string::npos ||
        handed.size() > (sizeof(uintptr_t) == 8 ? 19 : 9)) {
        error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    DWORD code = 0;
    const OwnedHandle parent(OpenStartingCopy(PROCESS_DUP_HANDLE, code));
    if (parent.Get() == nullptr) {
        error = code;
        return nullptr;
    }
    // Read digit by digit: the C runtime's number readers pull in functions XP's lacks.
    uintptr_t value = 0;
    for (const char digit : handed)
        value = value * 10 + static_cast<uintptr_t>(digit - '0');
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(parent.Get(), reinterpret_cast<HANDLE>(value), GetCurrentProcess(),
                         &duplicate, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FALSE,
                         0)) {
        error = GetLastError();
        return nullptr;
    }
    OwnedHandle file(duplicate);
    if (GetFileType(file.Get()) != FILE_TYPE_DISK || !IsPlainSingleFile(file.Get())) {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32AppendFile>(file.Release());
}

} // namespace vorkal

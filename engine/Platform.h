// The Windows services the installation engine uses, at the level of the system calls.
// Every rule above this seam (paths, masks, arithmetic, order of steps) lives in the engine,
// so it runs unchanged against the real system and against the in-memory fake of the tests.
//
// All strings are UTF-8; paths use backslashes as Windows writes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorkal {

// File attribute bits as Windows defines them.
enum : uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolume = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

// Windows error codes the engine and the tests refer to by meaning.
enum : uint32_t {
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorNotReady = 21,
    kErrorSharingViolation = 32,
    kErrorHandleDiskFull = 39,
    kErrorInvalidName = 123,
    kErrorDiskFull = 112,
};

// One entry of a folder listing, as FindFirstFile/FindNextFile report it.
struct FindEntry {
    std::string name;
    int64_t size = 0; // the full 64-bit size
    uint32_t attributes = 0;
};

// An open byte file. Read and Write return how many bytes they moved; a short count is a fault.
class PlatformFile {
  public:
    virtual ~PlatformFile() = default;
    virtual int64_t Size() = 0;
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t count) = 0;
};

enum class FileAccess {
    ReadExclusive,   // existing file, read access, no sharing
    CreateExclusive, // create always with normal attributes, read and write access, no sharing
};

enum class RootKey { CurrentUser, LocalMachine };

enum class RegRead { Ok, Missing, WrongType };

using RegHandle = uintptr_t;
using LibraryHandle = uintptr_t;

// The shell's link object, created once per use.
class ShellLink {
  public:
    virtual ~ShellLink() = default;
    virtual void SetPath(const std::string& target) = 0;
    virtual void SetWorkingDirectory(const std::string& folder) = 0;
    virtual bool Save(const std::string& linkFile) = 0;
};

enum class ShellFolder { Desktop, StartMenu };

class Platform {
  public:
    virtual ~Platform() = default;

    // System.
    virtual std::string WindowsDirectory() = 0;
    virtual uint32_t Version() = 0; // as GetVersion: the low byte is the major version

    // Current folder.
    virtual std::string CurrentDirectory() = 0;
    virtual bool SetCurrentDirectory(const std::string& path) = 0;
    virtual std::string FullPath(const std::string& path) = 0; // against the current folder

    // Folders and files.
    // Lists every entry matching pattern (a folder plus "*.*"), "." and ".." included, in the
    // file system's order. False when the folder cannot be searched.
    virtual bool ListDirectory(const std::string& pattern, std::vector<FindEntry>& entries) = 0;
    virtual bool FileExists(const std::string& path) = 0;      // true for files only
    virtual bool DirectoryExists(const std::string& path) = 0; // true for folders only
    virtual bool CreateDirectory(const std::string& path) = 0; // one level
    virtual bool DeleteFile(const std::string& path) = 0;
    virtual bool MoveFile(const std::string& from, const std::string& to, bool replace) = 0;

    // Byte files. On failure, null and the system's error code.
    virtual std::unique_ptr<PlatformFile> OpenFile(const std::string& path, FileAccess access,
                                                   uint32_t& error) = 0;
    virtual std::string SystemMessage(uint32_t error) = 0; // the system's text for an error code

    // Space on the drive with the given number: 0 is the current folder's drive, otherwise the
    // root is the character (number + 64) followed by ":\". -1 when the query fails.
    virtual int64_t DiskFree(uint8_t drive) = 0;
    virtual int64_t DiskSize(uint8_t drive) = 0;

    // Registry. Keys are opened under a root; a failed open or create gives false.
    virtual bool RegCreateKey(RootKey root, const std::string& path, RegHandle& key) = 0;
    virtual bool RegOpenKey(RootKey root, const std::string& path, bool readOnly,
                            RegHandle& key) = 0;
    virtual bool RegSetString(RegHandle key, const std::string& name, const std::string& value) = 0;
    virtual bool RegSetDword(RegHandle key, const std::string& name, uint32_t value) = 0;
    // REG_SZ and REG_EXPAND_SZ give their text as stored.
    virtual RegRead RegQueryString(RegHandle key, const std::string& name, std::string& value) = 0;
    virtual void RegCloseKey(RegHandle key) = 0;

    // Libraries.
    virtual LibraryHandle LoadLibrary(const std::string& path) = 0; // 0 on failure
    // Calls the named export without arguments; false when the library has no such export.
    virtual bool CallExport(LibraryHandle library, const std::string& name) = 0;
    virtual void FreeLibrary(LibraryHandle library) = 0;

    // Shell. CreateShellLink throws InstallError when the object cannot be made.
    virtual std::unique_ptr<ShellLink> CreateShellLink() = 0;
    // The shell's own query for the folder; "" if it has none.
    virtual std::string ShellFolderPath(ShellFolder folder) = 0;
    virtual void ShellExecute(uintptr_t owner, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& folder,
                              int show) = 0;

    // Fonts in the running session.
    virtual bool AddFontResource(const std::string& path) = 0;
    virtual void BroadcastFontChange() = 0;

    // Ends the process at once with the given exit code.
    [[noreturn]] virtual void EndProcess(unsigned code) = 0;
};

} // namespace vorkal

// The real Windows behind vorkal::Platform: W functions only, UTF-8 strings converted at each
// call. Absolute paths too long for the plain calls are handed to the file functions in their
// "\\?\" form, so deep product trees can be installed.
#pragma once

#include <string>

#include "engine/core/Platform.h"

namespace vorkal {

class Win32Platform : public Platform {
  public:
    std::string WindowsDirectory() override;
    uint32_t Version() override;

    std::string CurrentDirectory() override;
    bool SetCurrentDirectory(const std::string& path) override;
    std::string FullPath(const std::string& path) override;

    uint32_t ListDirectory(const std::string& pattern, std::vector<FindEntry>& entries) override;
    bool FileExists(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    uint32_t FileAttributes(const std::string& path) override;
    bool CreateDirectory(const std::string& path) override;
    uint32_t CreateProtectedDirectory(const std::string& path) override;
    std::unique_ptr<PlatformFolder> HoldFolder(const std::string& path, uint32_t& error) override;
    std::unique_ptr<PlatformFolder> HoldDriveRoot(const std::string& root,
                                                  uint32_t& error) override;
    uint32_t LinkCount(const std::string& path, uint32_t& links) override;
    uint32_t QueryTrust(const std::string& path, Trust& trust) override;
    uint32_t MoveFile(const std::string& from, const std::string& to, bool replace) override;
    bool FileVersion(const std::string& path, uint64_t& version) override;

    std::unique_ptr<PlatformFile> OpenFile(const std::string& path, FileAccess access,
                                           uint32_t& error) override;
    std::string SystemMessage(uint32_t error) override;

    int64_t DiskFree(uint8_t drive) override;
    int64_t DiskSize(uint8_t drive) override;

    bool RegCreateKey(RootKey root, const std::string& path, RegHandle& key) override;
    bool RegOpenKey(RootKey root, const std::string& path, bool readOnly, RegHandle& key) override;
    bool RegSetString(RegHandle key, const std::string& name, const std::string& value) override;
    bool RegSetDword(RegHandle key, const std::string& name, uint32_t value) override;
    RegRead RegQueryString(RegHandle key, const std::string& name, std::string& value) override;
    void RegCloseKey(RegHandle key) override;

    LibraryHandle LoadLibrary(const std::string& path, uint32_t& error) override;
    bool CallExport(LibraryHandle library, const std::string& name, int32_t& result) override;
    void FreeLibrary(LibraryHandle library) override;

    std::unique_ptr<ShellLink> CreateShellLink() override;
    std::string ShellFolderPath(ShellFolder folder) override;
    void ShellExecute(uintptr_t owner, const std::string& verb, const std::string& file,
                      const std::string& parameters, const std::string& folder, int show) override;

    bool ShellExecuteAsDesktopUser(const std::string& file, const std::string& folder,
                                   int show) override;
    bool AddFontResource(const std::string& path) override;
    void BroadcastFontChange() override;

    std::string AccountName() override;
    bool RunsAsSystemAccount() override;
    LocalTime CurrentTime() override;
    std::unique_ptr<AppendFile> OpenAppendFile(const std::string& path, LinkRule links,
                                               uint32_t& error) override;
    std::unique_ptr<AppendFile> TakeAppendFile(const std::string& handed, uint32_t& error) override;
    SingleRun ClaimSingleRun() override;

    std::string ProgramFolder() override;
    std::string TemporaryFolder() override;
    std::string ReleaseList() override;
    Elevation ProcessElevation() override;
    std::vector<std::string> Arguments() override;
    uint32_t RelaunchElevated(const std::string& folder,
                              const std::vector<std::string>& arguments) override;
    unsigned WaitForRelaunched() override;

    void Wait(unsigned milliseconds) override;
    std::unique_ptr<PlatformWorker> CreateWorker() override;
    [[noreturn]] void EndProcess(unsigned code) override;

    ProcessFacts DescribeProcess() override;
    bool ProgramVersion(uint64_t& version) override;
    uint32_t MoveFileAtRestart(const std::string& from, const std::string& to) override;

    uint32_t EnterDirectory(const std::string& path) override;
    uint32_t QueryCurrentDirectory(std::string& path) override;
    std::vector<DriveEntry> Drives() override;

    std::unique_ptr<PlatformPerson> TakeStartingPerson(uint32_t& error) override;

  private:
    void* relaunched_ = nullptr; // the process RelaunchElevated started, while it is waited for
};

// The form of a path to hand to the file functions: the path itself, or, when its full form is
// too long for them, "\\?\" followed by the normalised full path.
std::wstring FileSystemPath(const std::string& path);

// The shell's path of the folder for the account of the token (an impersonation token), or for
// this process's own account with none; "" where the shell gives none.
std::string ShellFolderPathFor(ShellFolder folder, void* token);

} // namespace vorkal

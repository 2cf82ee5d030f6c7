// The Windows services the installation engine uses, at the level of the system calls.
// Every rule above this seam (paths, masks, arithmetic, order of steps) lives in the engine,
// so it runs unchanged against the real system and against the in-memory fake of the tests.
//
// All strings are UTF-8; paths use backslashes as Windows writes them.
#pragma once

#include <cstdint>
#include <functional>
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
    kAttrReparsePoint = 0x400, // a junction, symbolic link or mount point
};

// What FileAttributes gives when nothing has the name.
constexpr uint32_t kNoAttributes = 0xFFFFFFFF;

// Windows error codes the engine and the tests refer to by meaning.
enum : uint32_t {
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorNoMoreFiles = 18,
    kErrorNotReady = 21,
    kErrorSharingViolation = 32,
    kErrorHandleDiskFull = 39,
    kErrorNotSupported = 50,
    kErrorFileExists = 80,
    kErrorAlreadyExists = 183,
    kErrorCancelled = 1223,
    kErrorInvalidName = 123,
    kErrorCantAccessFile = 1920,
    kErrorDiskFull = 112,
};

// One entry of a folder listing, as FindFirstFile/FindNextFile report it.
struct FindEntry {
    std::string name;
    int64_t size = 0; // the full 64-bit size
    uint32_t attributes = 0;
    // False when the system's name has no exact UTF-8 form (an unpaired UTF-16 half), so the
    // name above is not the entry's real name.
    bool exactName = true;
};

// An open byte file. Read and Write return how many bytes they moved; a short count is a fault.
class PlatformFile {
  public:
    virtual ~PlatformFile() = default;
    // The full 64-bit size; -1 and the system's error code when the query fails.
    virtual int64_t Size(uint32_t& error) = 0;
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t count) = 0;
    // Gives the open file the name target in one step, within its volume, replacing an existing
    // target only with replace; 0 or the system's error code (kErrorAlreadyExists when the
    // target exists and not replace). Only a file opened by CreateNew, which holds the right
    // to delete, can be renamed; it stays open under its new name.
    virtual uint32_t Rename(const std::string& target, bool replace) = 0;
    // Marks the file itself, whatever its name is now, to go when this handle closes; 0 or the
    // system's error code. Only a file opened with the right to delete can be discarded.
    virtual uint32_t Discard() = 0;
    // True when the entry this handle holds is an ordinary file: not a folder, not a link, and
    // no other name leads to it.
    virtual bool IsPlainFile() = 0;
};

// A second thread for work beside the calling one: the copy hashes the block it has just read
// there while it writes that block and reads the next.
class PlatformWorker {
  public:
    virtual ~PlatformWorker() = default;
    // Starts the work on the second thread; the work started before must have been waited for.
    virtual void Start(std::function<void()> work) = 0;
    // Returns once the work started last has finished.
    virtual void Wait() = 0;
};

// Access rights as Windows numbers them, for the rights others hold on a folder.
enum : uint32_t {
    kRightAddSubfolder = 0x4,  // create folders inside
    kRightDeleteChild = 0x40,  // delete or rename anything inside, whatever its own list says
    kRightDelete = 0x10000,    // delete or rename the entry itself
    kRightWriteDac = 0x40000,  // rewrite its access list
    kRightWriteOwner = 0x80000 // take it over
};

// Who may change an entry, as far as a folder of the product can trust it.
enum class Trust {
    Trusted,       // owned by the administrators, SYSTEM, TrustedInstaller or the running account,
                   // and no other account may change it
    ForeignWriter, // owned by one of those, but another account may change it
    ForeignOwner,  // owned by another account, who may always change it
};

class PlatformFolder;

// How PlatformFolder::OpenFolder opens a folder.
enum class FolderOpen {
    Existing,  // an existing entry, to look at and hold
    ToProtect, // an existing entry, with the rights to give it the product's access list too
    // A new folder born with the product's access list (see CreateProtectedDirectory).
    CreateProtected,
};

// A folder held open: nobody can rename or remove it while this lives, and what is asked of it
// is asked of the folder that was opened, whatever its name leads to later.
class PlatformFolder {
  public:
    virtual ~PlatformFolder() = default;
    // True when the entry held is a folder and not a junction, symbolic link or mount point.
    virtual bool IsPlainFolder() = 0;
    // 0 and the folder's trust, kErrorNotSupported where the file system keeps no owners, or
    // the system's error code.
    virtual uint32_t QueryTrust(Trust& trust) = 0;
    // Gives the folder the installed product's access list (see CreateProtectedDirectory); the
    // system spreads it to everything below that inherits. 0, kErrorNotSupported where the
    // file system keeps no access lists, or the system's error code.
    virtual uint32_t Protect() = 0;
    // The rights that accounts other than the administrators, SYSTEM, TrustedInstaller and the
    // running account are granted on the folder itself, as one access mask; an owner outside
    // them counts as holding every right, and so does a folder without any list. 0 and the
    // mask, kErrorNotSupported where the file system keeps no access lists, or the system's
    // error code.
    virtual uint32_t QueryForeignRights(uint32_t& rights) = 0;
    // Opens the entry of that name (one name, no backslash) in this folder, looked up in this
    // folder and never through a link at the name, and holds it as HoldFolder does. On
    // failure, null and the system's error code (kErrorAlreadyExists when CreateProtected finds
    // anything with the name).
    virtual std::unique_ptr<PlatformFolder> OpenFolder(const std::string& name, FolderOpen how,
                                                       uint32_t& error) = 0;
};

enum class FileAccess {
    // An existing file, read access; others may read it too but nobody may write, rename or
    // delete it while it is open. The entry itself is opened: a link at the name is refused
    // (kErrorCantAccessFile), never followed.
    ReadShared,
    // The existing entry itself, never what a link leads to, with the right to delete it and
    // no sharing: to look at it and discard it through the same handle.
    ExistingEntry,
    // A new file with normal attributes, read, write and delete access, no sharing. Fails with
    // kErrorFileExists when anything has the name, a link included, so nothing existing is
    // ever opened.
    CreateNew,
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
    // 0 or the result code of the failed save.
    virtual uint32_t Save(const std::string& linkFile) = 0;
};

enum class ShellFolder { Desktop, StartMenu, CommonDesktop, CommonStartMenu };

// The local time, to the millisecond.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// A file lines are added to at its end; each Append lands whole.
class AppendFile {
  public:
    virtual ~AppendFile() = default;
    virtual bool Append(const std::string& bytes) = 0;
    // The text by which the copy this process starts for rights takes this very file over
    // (Platform::TakeAppendFile), so that copy never opens a name itself.
    virtual std::string HandOver() = 0;
};

// How OpenAppendFile treats links on the way to the file.
enum class LinkRule {
    // A link at the name itself is not followed; one on the way is. For a process with no more
    // rights than the person who named the file.
    LastPart,
    // No part of the path may be a link, and the file opened must be the one the full path
    // names: for a process with rights of its own, which must not be led anywhere else.
    EveryPart,
};

// What claiming the product's one installation at a time gives.
enum class SingleRun {
    Claimed, // this process holds it for the rest of its life
    Taken,   // another installation holds it
    // It could not be claimed for another reason (an object of another account or another
    // type under its name, a refusal): no installation may start.
    Failed,
};

// A drive as the folder chooser lists it.
struct DriveEntry {
    char letter = 0;    // upper case
    bool fixed = false; // a fixed disk, not a removable, network or optical drive
    std::string label;  // the volume's label, read for fixed drives only; "" when it has none
};

// What a support log says of the process.
struct ProcessFacts {
    std::string computerName;
    uint32_t processId = 0;
    int bits = 32;      // the program's own: 32 or 64
    bool wow64 = false; // a 32-bit program on 64-bit Windows
};

// The rights the process runs with.
enum class Elevation {
    Unavailable, // the system has no elevation (before Vista): the rights are what they are
    Elevated,    // a full administrator token
    Limited,     // the system can elevate, this process is not elevated
};

// The person who started the copy of the program that started this one for rights, as that
// copy ran: whoever approved the consent prompt, this is who will use the product.
class PlatformPerson {
  public:
    virtual ~PlatformPerson() = default;
    // That person's own shell folder (ShellFolder::Desktop or ShellFolder::StartMenu); "" when
    // the shell names none.
    virtual std::string ShellFolderPath(ShellFolder folder) = 0;
    // Runs the work on the calling thread with that person's rights, and returns to this
    // process's own rights afterwards, also when the work throws: what it writes is written as
    // that person could, and owned by them. 0, or the system's error code when the person's
    // rights could not be taken (the work then has not run).
    virtual uint32_t ActAsPerson(const std::function<void()>& work) = 0;
};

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
    // file system's order. 0 when the whole listing was read (a folder without a single match,
    // such as an empty drive root, included); otherwise the system's error code, with the
    // entries read so far: kErrorPathNotFound when the folder is not there, any other code when
    // it could not be read or the listing broke off.
    virtual uint32_t ListDirectory(const std::string& pattern, std::vector<FindEntry>& entries) = 0;
    virtual bool FileExists(const std::string& path) = 0;      // true for files only
    virtual bool DirectoryExists(const std::string& path) = 0; // true for folders only
    // The attribute word of the entry itself, never of what a link leads to; kNoAttributes when
    // nothing has the name.
    virtual uint32_t FileAttributes(const std::string& path) = 0;
    virtual bool CreateDirectory(const std::string& path) = 0; // one level
    // One level, born with the installed product's access list, so that it never has a moment
    // with the list it would inherit: the administrators own it, the system and the
    // administrators have full control, users read and execute, inherited below and nothing
    // inherited from above (where the file system keeps access lists). 0 or the system's error
    // code (kErrorAlreadyExists when anything has the name).
    virtual uint32_t CreateProtectedDirectory(const std::string& path) = 0;
    // Opens the folder itself, never what a link at the name leads to, and holds it without
    // letting anyone rename or remove it. On failure, null and the system's error code
    // (kErrorSharingViolation when another program holds it so that it cannot be held).
    virtual std::unique_ptr<PlatformFolder> HoldFolder(const std::string& path,
                                                       uint32_t& error) = 0;
    // Opens the root folder of the drive ("C:\\") and holds it, to walk down from by handle.
    // On failure, null and the system's error code.
    virtual std::unique_ptr<PlatformFolder> HoldDriveRoot(const std::string& root,
                                                          uint32_t& error) = 0;
    // How many names lead to the file or folder itself (never what a link leads to); 0 and the
    // count, or the system's error code.
    virtual uint32_t LinkCount(const std::string& path, uint32_t& links) = 0;
    // The trust of the entry itself, never of what a link leads to: 0, kErrorNotSupported
    // where the file system keeps no owners, or the system's error code.
    virtual uint32_t QueryTrust(const std::string& path, Trust& trust) = 0;
    // One move within a volume; with replace, an existing target is replaced in the same step.
    // 0 or the system's error code (kErrorAlreadyExists when the target exists and not replace).
    virtual uint32_t MoveFile(const std::string& from, const std::string& to, bool replace) = 0;
    // The file version of the file's version resource (major in the top 16 bits down to the
    // build number in the lowest); false when it has none. Nothing of the file is run.
    virtual bool FileVersion(const std::string& path, uint64_t& version) = 0;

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
    // 0 and the system's error code on failure.
    virtual LibraryHandle LoadLibrary(const std::string& path, uint32_t& error) = 0;
    // Calls the named export without arguments, giving its result code (an HRESULT); false when
    // the library has no such export.
    virtual bool CallExport(LibraryHandle library, const std::string& name, int32_t& result) = 0;
    virtual void FreeLibrary(LibraryHandle library) = 0;

    // Shell. CreateShellLink throws InstallError when the object cannot be made.
    virtual std::unique_ptr<ShellLink> CreateShellLink() = 0;
    // The shell's own query for the folder; "" if it has none.
    virtual std::string ShellFolderPath(ShellFolder folder) = 0;
    virtual void ShellExecute(uintptr_t owner, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& folder,
                              int show) = 0;
    // Opens the file through the shell of the signed-in person's desktop, so that it runs with
    // that person's rights, not with this process's; false, with nothing started, where there
    // is no such shell to ask (the system's account, no desktop shell running).
    virtual bool ShellExecuteAsDesktopUser(const std::string& file, const std::string& folder,
                                           int show) = 0;

    // Fonts in the running session.
    virtual bool AddFontResource(const std::string& path) = 0;
    virtual void BroadcastFontChange() = 0;

    // Unattended starts: the account, the clock, the log file and the one run at a time.
    virtual std::string AccountName() = 0; // the account the process runs as, as "DOMAIN\name"
    // True for the system's own account (SYSTEM), which has no desktop of its own.
    virtual bool RunsAsSystemAccount() = 0;
    virtual LocalTime CurrentTime() = 0;
    // Opens the file for adding lines at its end, creating it when missing; others may read it
    // and add to it meanwhile. Links are treated by the rule; an existing entry that is not a
    // plain file with one name is refused. Null and the system's error code on failure.
    virtual std::unique_ptr<AppendFile> OpenAppendFile(const std::string& path, LinkRule links,
                                                       uint32_t& error) = 0;
    // In the copy started for rights: the file the process that started it handed over with
    // that text (AppendFile::HandOver), taken from that process, which must be this same
    // program and still running. Null and the system's error code on failure.
    virtual std::unique_ptr<AppendFile> TakeAppendFile(const std::string& handed,
                                                       uint32_t& error) = 0;
    // Claims the product's one installation at a time for the rest of the process's life, in a
    // place only the administrators and the system can make it.
    virtual SingleRun ClaimSingleRun() = 0;

    // The process and its rights.
    virtual std::string ProgramFolder() = 0; // the folder holding the running program's file
    // The system's folder for temporary files of the running account, as GetTempPath gives it,
    // in long names; "" when the system gives none.
    virtual std::string TemporaryFolder() = 0;
    // The list of the medium's files that the release tool wrote into the running program's
    // own file (see MediumList), read from the program's image as the loader mapped it, so that
    // it is the list the signature covered; "" when the program carries none.
    virtual std::string ReleaseList() = 0;
    virtual Elevation ProcessElevation() = 0;
    // The arguments the program was started with, after its own name.
    virtual std::vector<std::string> Arguments() = 0;
    // Starts the running program again with administrator rights and the given arguments, in
    // the given current folder. 0 when it started, kErrorCancelled when the user refused, or
    // the system's error code. Returns once that copy is past its start (it waits for input,
    // or has ended), or after a bounded wait: what it takes from this process at its start is
    // still there, even when this process ends right after.
    virtual uint32_t RelaunchElevated(const std::string& folder,
                                      const std::vector<std::string>& arguments) = 0;
    // Waits until the copy RelaunchElevated started has ended; its exit code.
    virtual unsigned WaitForRelaunched() = 0;

    // Lets the given time pass on the calling thread.
    virtual void Wait(unsigned milliseconds) = 0;
    // A second thread; null when the system cannot make one, and the work then stays on the
    // calling thread.
    virtual std::unique_ptr<PlatformWorker> CreateWorker() = 0;

    // Ends the process at once with the given exit code.
    [[noreturn]] virtual void EndProcess(unsigned code) = 0;

    // What a deployment needs to see and to finish: facts of the process for its log, the
    // program's own version, where a log goes unasked, and a file put in place at restart.
    virtual ProcessFacts DescribeProcess() = 0;
    // The version resource of the running program's own file; false when it has none.
    virtual bool ProgramVersion(uint64_t& version) = 0;
    // Has Windows move from to to when it next starts, replacing what is there then (for a
    // file in use now). 0 or the system's error code.
    virtual uint32_t MoveFileAtRestart(const std::string& from, const std::string& to) = 0;

    // The folder chooser's drives and current folder, with the system's error codes.
    // Makes path the current folder: 0 or the system's error code.
    virtual uint32_t EnterDirectory(const std::string& path) = 0;
    // The current folder into path: 0, or the system's error code with path as it was.
    virtual uint32_t QueryCurrentDirectory(std::string& path) = 0;
    // The drives the system has now, in the order of their letters.
    virtual std::vector<DriveEntry> Drives() = 0;

    // In the copy started for rights: the person who started the process that started it,
    // taken from that process, which must be this same program and still running. Null and
    // the system's error code on failure.
    virtual std::unique_ptr<PlatformPerson> TakeStartingPerson(uint32_t& error) = 0;
};

} // namespace vorkal

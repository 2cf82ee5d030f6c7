// An in-memory Windows for host tests: drives with free space, a case-insensitive file system
// with attribute words, links and access lists, a registry, libraries, shell links and the few
// shell and process calls the engine makes, plus switches that inject the failures the engine
// has to live with. Wherever a test relies on it, it is as strict as Windows.
//
// Paths are resolved like Windows does: "C:\x" is absolute, "\x" is the root of the current
// drive, anything else is relative to the current folder; "." and ".." are understood; a part
// loses one trailing dot, and the last part (unless a backslash follows it) all its trailing
// dots and spaces; a device name (CON, NUL, COM1, ...) names the device in any folder.
// "\\?\C:\..." takes the rest as it is, so a scene can hold names like "a." or "con".
// A path through a link reaches what the link leads to.
// Files added by a test are taken as already counted in their drive's free space; only writes
// and deletes made through the Platform interface move it, in whole allocation units.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace vorkal {

// Thrown by EndProcess, so a test sees where and how the process would have ended.
struct ProcessEnded {
    unsigned code;
};

// Windows error codes only the fake gives.
enum : uint32_t {
    kErrorInvalidHandle = 6,  // a handle that is not there
    kErrorNotSameDevice = 17, // a move from one volume to another
    kErrorDirNotEmpty = 145,  // a folder with entries cannot go
    kErrorDirectory = 267,    // a folder was asked for and something else has the name
    kErrorModNotFound = 126,  // a library that is not there
    kErrorBadExeFormat = 193, // a file that is no library
};

// How a drive is formatted.
struct FakeDriveFormat {
    int64_t clusterSize = 4096; // the allocation unit: every file takes whole ones
    bool accessLists = true;    // false for a file system without them (FAT)
};

// A folder's or file's access list as the tests read it.
struct FakeAccessList {
    bool protectedList = false; // true where nothing is inherited from above
    std::string owner;
    std::vector<std::string> entries; // own, then inherited: "SYSTEM:full", "Users:modify", ...

    bool operator==(const FakeAccessList& other) const {
        return protectedList == other.protectedList && owner == other.owner &&
               entries == other.entries;
    }
};

// Registry value types as Windows numbers them.
enum : uint32_t {
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
};

struct FakeRegValue {
    std::string name;
    uint32_t type = kRegSz;
    std::string text;   // strings and binary data
    uint32_t dword = 0; // REG_DWORD
    // When set, a string value's stored bytes (UTF-16LE of any length, an odd one included),
    // in place of text.
    std::optional<std::string> raw;
};

struct FakeRegWrite {
    RootKey root;
    std::string key; // as the writer spelled it
    std::string name;
    std::string text;
};

struct FakeShellLinkRecord {
    std::string file; // full path of the saved .lnk
    std::string target;
    std::string workingDirectory;
};

struct FakeShellExecute {
    uintptr_t owner;
    std::string verb;
    std::string file;
    std::string parameters;
    std::string folder;
    int show;
};

enum class SearchOrder { Insertion, Sorted, Reversed };

class FakeWindows : public Platform {
  public:
    static constexpr int64_t kGiB = int64_t(1) << 30;

    FakeWindows();
    ~FakeWindows() override;

    // ---- Scene setting ----
    // The total and free space are rounded down to whole allocation units, as a volume counts.
    void AddDrive(char letter, int64_t total, int64_t free,
                  const FakeDriveFormat& format = FakeDriveFormat());
    void SetWindowsVersion(uint8_t major, uint8_t minor = 0) { version_ = major | (minor << 8); }
    // Creates the folder and its missing parents (all with kAttrDirectory, the last one with
    // the given attributes, which must include kAttrDirectory).
    void AddFolder(const std::string& path, uint32_t attributes = kAttrDirectory);
    // Creates or replaces a file, creating missing parent folders.
    void AddFile(const std::string& path, const std::string& content,
                 uint32_t attributes = kAttrArchive);
    // A file of any logical size whose bytes are not stored: reads give PatternByte(offset).
    void AddLargeFile(const std::string& path, int64_t size, uint32_t attributes = kAttrArchive);
    void SetAttributes(const std::string& path, uint32_t attributes);
    void SetSearchOrder(SearchOrder order) { order_ = order; }
    // A folder link (a junction) at path leading to target: paths through it reach the
    // target's contents; the link itself shows kAttrDirectory | kAttrReparsePoint.
    void AddLink(const std::string& path, const std::string& target);
    // The entry's real name has no exact UTF-8 form (an unpaired UTF-16 half): its listing
    // entry says so.
    void MarkNameInexact(const std::string& path);
    // That many names lead to the file: it has hard links elsewhere, out of the scene.
    void SetLinkCount(const std::string& path, uint32_t links);
    // The file gets a version resource. The version is part of the file's bytes, so a copy
    // carries it: identical bytes cannot carry two versions.
    void SetFileVersion(const std::string& path, uint64_t version);
    void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
    // The account's folder for temporary files, as the system gives it ("" for none).
    void SetTemporaryFolder(const std::string& folder) { temporaryFolder_ = folder; }
    // The list the release tool put into the program; "" for a plain build.
    void SetReleaseList(std::string list) { releaseList_ = std::move(list); }
    void SetElevation(Elevation elevation) { elevation_ = elevation; }
    void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    void SetRelaunchResult(uint32_t error) { relaunchResult_ = error; } // 0 or kErrorCancelled
    // The exit code the copy started for rights ends with.
    void SetRelaunchedExitCode(unsigned code) { relaunchedExitCode_ = code; }
    // The copy RelaunchElevated starts runs as this function when WaitForRelaunched waits for
    // it: on this same machine, as a process of its own with administrator rights, with the
    // arguments and in the folder it was given, and this process as the one that started it;
    // what it returns (or ends the process with) is its exit code. Otherwise that copy ends
    // with the code above.
    void SetRelaunchedCopy(std::function<unsigned()> copy) { relaunchedCopy_ = std::move(copy); }
    void SetAccount(const std::string& name, bool systemAccount) {
        accountName_ = name;
        systemAccount_ = systemAccount;
    }
    void SetTime(const LocalTime& time) { time_ = time; }
    void SetProcessFacts(const ProcessFacts& facts) { processFacts_ = facts; }
    // The running program's own version resource; none unless set.
    void SetProgramVersion(uint64_t version) { programVersion_ = version; }
    // Another installation holds the product's one installation at a time; or (false) none
    // does, as when the process that held it has ended.
    void SetSingleRunTaken(bool taken);
    // Whether the system has private namespaces (Windows Vista and later; not XP, nor Wine 8).
    void SetPrivateNamespaces(bool available) { privateNamespaces_ = available; }
    // Another process of the account made a kernel object of the type ("mutex", "event", ...)
    // under the name: a "Global\" name, or in the product's private namespace (its name
    // after "Private\"), which Windows lets only the administrators and SYSTEM make.
    void AddNamedObject(const std::string& name, const std::string& type,
                        const std::string& account);
    // Every entry has an owner: "Administrators" for what the scene or the program makes,
    // unless set here. An own entry such as "Users:modify" stays through every change above
    // it. The rights full, modify and write change an entry; read and read-execute do not;
    // delete, delete-child, write-dac, write-owner and create-folders are the single rights of
    // those names. An entry without any list (the scene never gave one) grants nobody else
    // anything; the owner, if not trusted, may do everything.
    void SetOwner(const std::string& path, const std::string& owner);
    void Grant(const std::string& path, const std::string& entry);
    // The account the program runs as, trusted beside the administrators, SYSTEM and
    // TrustedInstaller.
    void SetRunningAccount(const std::string& account) { runningAccount_ = account; }

    // ---- Injected conditions ----
    void HoldOpen(const std::string& path); // another program has it open without sharing
    void LetGo(const std::string& path);    // and closes it again
    // Another program reads it and lets others read it too, as a second machine reading a
    // medium on a share does.
    void HoldOpenForReading(const std::string& path);
    void SetInUse(const std::string& path); // cannot be deleted or replaced (a running program)
    void FailWritesAfter(char drive, int64_t bytes); // the disk fills after that; -1 lifts it
    void FailReadsAfter(const std::string& path, int64_t bytes); // reads past that offset fail
    void VanishAfterRead(char drive, int64_t bytes);             // the medium goes away after that
    void RemoveMedium(char drive); // from now on the drive is not ready
    // Listing the folder gives that many entries ("." and ".." counted), then the error; an
    // error of 0 lifts it.
    void FailListing(const std::string& folder, size_t afterEntries, uint32_t error);
    void FailSizeQuery(const std::string& path, uint32_t error); // the open file's size query
    void FailProtect(const std::string& path, uint32_t error);   // its Protect gives the error
    // Another program deletes the file by name, as Windows lets it when nothing holds it.
    bool DeleteFile(const std::string& path);
    // Runs the action once, as another program would act, the next time the program calls the
    // Platform function of that name (CreateProtectedDirectory, HoldFolder, QueryTrust, OpenFile,
    // Wait, HoldDriveRoot, LinkCount, OpenFolder of a held folder, RelaunchElevated): the moment
    // between a check and the action it guards, or the consent prompt.
    void BeforeCall(const std::string& call, std::function<void()> action);
    // What an ordinary user's program may do, with the rights the access lists give that
    // account (a member of Users, Authenticated Users and Everyone): rename an entry it may
    // change into a folder it may change, make a link in such a folder, or turn an empty folder
    // it may change into a link. 0 or the error.
    uint32_t MoveAs(const std::string& account, const std::string& from, const std::string& to);
    uint32_t LinkAs(const std::string& account, const std::string& path, const std::string& target);

    // ---- Inspection ----
    bool Exists(const std::string& path);
    std::string FileContent(const std::string& path); // the stored bytes of a small file
    int64_t FileSize(const std::string& path);        // -1 when there is no such file
    uint32_t Attributes(const std::string& path);     // 0xFFFFFFFF when nothing is there
    // True when the file's whole content is the pattern of AddLargeFile for its size.
    bool IsPatternContent(const std::string& path);
    // Every entry below the folder as a path relative to it, folders ending with "\", sorted
    // case-insensitively.
    std::vector<std::string> Tree(const std::string& folder);
    int64_t Free(char drive);
    static uint8_t PatternByte(int64_t offset);
    // The access list the entry has, its own or inherited; none when it was never given one.
    std::optional<FakeAccessList> AccessList(const std::string& path);
    // What MoveFileAtRestart left for Windows to do at its next start: (from, to) pairs.
    const std::vector<std::pair<std::string, std::string>>& PendingRenames() const {
        return pendingRenames_;
    }
    const std::vector<std::string>& Relaunches() const { return relaunches_; } // their folders
    unsigned TimeWaited() const { return waited_; } // milliseconds, in all
    // No second thread can be made, as when the system has no room for one: the copy then does
    // everything on its own thread, one file after the other.
    void RefuseWorkers() { workersRefused_ = true; }
    // A second thread's work runs as late as it may, when its result is waited for, instead of
    // at once when it is started: both orders are ones a real system can take.
    void RunWorkersLate() { workersLate_ = true; }

    const std::vector<std::vector<std::string>>& RelaunchArguments() const {
        return relaunchArguments_;
    }

    // ---- Registry ----
    // Key creation and opening for writing fail below the prefix ("" refuses the whole root).
    void DenyRegistryKeys(RootKey root, const std::string& prefix);
    // Keys below the prefix open, but every value write fails.
    void RefuseRegistryWrites(RootKey root, const std::string& prefix);
    void SetRegValue(RootKey root, const std::string& key, const FakeRegValue& value);
    std::optional<FakeRegValue> RegValue(RootKey root, const std::string& key,
                                         const std::string& name);
    std::vector<FakeRegValue> RegValues(RootKey root, const std::string& key); // first-write order
    bool RegKeyExists(RootKey root, const std::string& key);
    const std::vector<FakeRegWrite>& RegWrites() const { return regWrites_; }
    int OpenRegKeys() const { return static_cast<int>(regHandles_.size()); }

    // ---- Libraries ----
    // The file must exist at path. onRegister runs when "DllRegisterServer" is called, which
    // then returns registerResult (an HRESULT).
    void AddLibrary(const std::string& path, bool hasRegisterExport,
                    std::function<void()> onRegister = nullptr, int32_t registerResult = 0);
    const std::vector<std::string>& LibraryLoads() const { return libraryLoads_; }
    const std::vector<std::string>& LibraryUnloads() const { return libraryUnloads_; }
    const std::vector<std::string>& ExportCalls() const { return exportCalls_; } // "path!name"
    int LoadedLibraries() const { return static_cast<int>(loaded_.size()); }

    // ---- Shell ----
    void FailShellLinkCreation(const std::string& text) { shellLinkError_ = text; }
    // Saving a link fails with the result code (an HRESULT) while it is set; 0 lifts it.
    void FailLinkSaves(uint32_t result) { linkSaveError_ = result; }
    void SetShellFolderPath(ShellFolder folder, const std::string& path) {
        shellFolders_[folder] = path;
    }
    const std::vector<FakeShellLinkRecord>& SavedLinks() const { return links_; }
    // Every launch, its verb "desktop-user" where it went through the desktop's shell.
    const std::vector<FakeShellExecute>& ShellExecutes() const { return executes_; }
    // Whether a desktop shell runs to start programs as the signed-in person (it does unless
    // this says otherwise; the system's account never has one).
    void SetDesktopShell(bool running) { desktopShell_ = running; }
    const std::vector<std::string>& FontResources() const { return fontResources_; }
    int FontChangeBroadcasts() const { return fontBroadcasts_; }

    // ---- Platform ----
    std::string WindowsDirectory() override { return windowsDirectory_; }
    uint32_t Version() override { return version_; }
    std::string CurrentDirectory() override { return Join(current_); }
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
    void BroadcastFontChange() override { ++fontBroadcasts_; }
    std::vector<std::string> Arguments() override { return arguments_; }
    std::string ProgramFolder() override { return programFolder_; }
    std::string TemporaryFolder() override { return temporaryFolder_; }
    std::string ReleaseList() override { return releaseList_; }
    Elevation ProcessElevation() override { return elevation_; }
    std::string AccountName() override { return accountName_; }
    bool RunsAsSystemAccount() override { return systemAccount_; }
    LocalTime CurrentTime() override { return time_; }
    std::unique_ptr<AppendFile> OpenAppendFile(const std::string& path, LinkRule links,
                                               uint32_t& error) override;
    std::unique_ptr<AppendFile> TakeAppendFile(const std::string& handed, uint32_t& error) override;
    SingleRun ClaimSingleRun() override;
    uint32_t RelaunchElevated(const std::string& folder,
                              const std::vector<std::string>& arguments) override;
    unsigned WaitForRelaunched() override;
    void Wait(unsigned milliseconds) override;
    std::unique_ptr<PlatformWorker> CreateWorker() override;
    [[noreturn]] void EndProcess(unsigned code) override;
    ProcessFacts DescribeProcess() override { return processFacts_; }
    bool ProgramVersion(uint64_t& version) override;
    uint32_t MoveFileAtRestart(const std::string& from, const std::string& to) override;

    // Used by the fake's own file and link objects.
    struct Node;
    // A log file handed over by a process to the copy it started for rights.
    std::string HandOverFile(const std::shared_ptr<Node>& node);
    void CloseHandedFile(const std::string& handed);
    struct Volume;
    size_t ReadNode(Node& node, int64_t offset, void* buffer, size_t count);
    size_t WriteNode(Node& node, const void* buffer, size_t count);
    // A move by name, or of an open file by its own handle: ownHandles are the mover's handles
    // on the source, which do not stand in its way.
    uint32_t MoveNode(const std::string& from, const std::string& to, bool replace, int ownHandles);
    uint32_t SaveLink(const FakeShellLinkRecord& link);
    uint32_t TrustOfNode(const Node& node, Trust& trust) const;
    uint32_t ProtectNode(Node& node);
    uint32_t ForeignRightsOf(const Node& node, uint32_t& rights) const;
    std::unique_ptr<PlatformFolder> OpenChildFolder(const std::shared_ptr<Node>& folder,
                                                    const std::string& name, FolderOpen how,
                                                    uint32_t& error);
    void RemoveNode(Node& node); // a discarded entry whose last handle closed

    // ---- The person who started the program ----
    // The first copy runs as this account, whose own desktop and Start menu these are (folders
    // the scene gives that account). A copy started for rights, while the first copy waits for
    // it, takes that person; what it writes acting as the person (ActAsPerson) needs the
    // person's rights to the folder and file and is owned by the person. With a refusal set,
    // taking the person fails with that error (the first copy gone, its token refused).
    void SetStartingPerson(const std::string& account, const std::string& desktop,
                           const std::string& startMenu);
    void RefuseStartingPerson(uint32_t error);
    // The account whose rights the program acts with now: "" for its own.
    std::string ActingAccount() const;
    std::string Owner(const std::string& path); // of the entry itself
    std::unique_ptr<PlatformPerson> TakeStartingPerson(uint32_t& error) override;
    struct PersonScene;
    // Used by the fake's person: runs the work acting as the account.
    uint32_t ActAs(const std::string& account, const std::function<void()>& work);

    // ---- The folder chooser's drives and current folder ----
    // The drive is a fixed one with that volume label, or (not fixed) a removable, network or
    // optical one; a drive is fixed without a label unless this says otherwise.
    void SetDriveKind(char letter, bool fixed, const std::string& label = "");
    // QueryCurrentDirectory fails with the error; 0 lifts it.
    void FailCurrentDirectoryQuery(uint32_t error) { currentQueryError_ = error; }
    uint32_t EnterDirectory(const std::string& path) override;
    uint32_t QueryCurrentDirectory(std::string& path) override;
    std::vector<DriveEntry> Drives() override;

  private:
    struct Resolved {
        char drive = 0;
        std::vector<std::string> parts; // from the root, "." and ".." already applied
        bool trailingSeparator = false; // the path ended with a backslash after a name
        bool device = false;            // the last part is a device name
    };
    // Where a path leads: the folder that holds its last part (links on the way followed) and
    // the entry itself, or the error Windows gives for the path.
    struct Located {
        std::shared_ptr<Node> parent;
        std::shared_ptr<Node> node; // null when the name is free
        uint32_t error = 0;         // set when the parent cannot be reached or the name is bad
    };
    struct RegKey {
        std::string path; // as first created
        std::vector<FakeRegValue> values;
    };
    struct RegOpen {
        RootKey root;
        std::string key; // lower case
        std::string spelled;
        bool readOnly;
    };
    struct Library {
        bool hasRegisterExport;
        std::function<void()> onRegister;
        std::string path;
        int32_t registerResult;
    };

    bool Resolve(const std::string& path, Resolved& out) const;
    Volume* VolumeOf(char drive) const;
    Volume* Usable(char drive) const; // null when missing or not ready
    Located Locate(const Resolved& where, int depth = 0) const;
    std::shared_ptr<Node> Find(const Resolved& where) const;
    std::shared_ptr<Node> FindPath(const std::string& path) const;
    std::shared_ptr<Node> Follow(std::shared_ptr<Node> node, int depth = 0) const;
    // A new entry in the folder, on the folder's volume, inheriting its access list.
    std::shared_ptr<Node> NewChild(Node& parent, const std::string& name, uint32_t attributes);
    std::shared_ptr<Node> MakeFolders(const Resolved& where, const std::string& path);
    std::shared_ptr<Node> SetUpFile(const std::string& path, uint32_t attributes);
    static std::string Join(const Resolved& where);
    void Release(Node& node, Volume& volume);
    void RunHooks(const std::string& call);
    bool TrustedAccount(const std::string& account) const;
    bool MayChange(const std::string& account, const Node& node) const;
    std::optional<uint64_t> VersionOf(const Node& node) const;
    bool RegDenied(const std::vector<std::pair<RootKey, std::string>>& rules, RootKey root,
                   const std::string& key) const;
    RegKey* Key(RootKey root, const std::string& key);
    RegKey& MakeKey(RootKey root, const std::string& key);
    bool RegSet(RegHandle key, const FakeRegValue& value);

    std::map<char, std::unique_ptr<Volume>> volumes_;
    std::string windowsDirectory_ = "C:\\WINDOWS";
    Resolved current_;
    uint32_t version_ = 5;
    SearchOrder order_ = SearchOrder::Insertion;
    std::map<std::string, uint64_t> versions_; // by the bytes that carry them

    std::map<std::string, RegKey> registry_[2];
    std::vector<std::pair<RootKey, std::string>> deniedKeys_;
    std::vector<std::pair<RootKey, std::string>> refusedWrites_;
    std::map<RegHandle, RegOpen> regHandles_;
    RegHandle nextRegHandle_ = 0x100;
    std::vector<FakeRegWrite> regWrites_;

    std::map<std::string, Library> libraries_; // by lower-case full path
    std::map<LibraryHandle, std::string> loaded_;
    LibraryHandle nextLibrary_ = 0x10000;
    std::vector<std::string> libraryLoads_;
    std::vector<std::string> libraryUnloads_;
    std::vector<std::string> exportCalls_;

    std::optional<std::string> shellLinkError_;
    uint32_t linkSaveError_ = 0;
    std::map<ShellFolder, std::string> shellFolders_;
    std::vector<FakeShellLinkRecord> links_;
    std::vector<FakeShellExecute> executes_;
    std::vector<std::string> fontResources_;
    int fontBroadcasts_ = 0;

    std::string programFolder_ = "C:\\";
    // As GetTempPath gives it: with its trailing backslash.
    std::string releaseList_;
    unsigned waited_ = 0;
    bool workersRefused_ = false;
    bool workersLate_ = false;
    Elevation elevation_ = Elevation::Unavailable;
    std::vector<std::string> arguments_;
    uint32_t relaunchResult_ = 0;
    std::vector<std::string> relaunches_;
    std::vector<std::vector<std::string>> relaunchArguments_;

    std::string runningAccount_ = "Admin";
    std::string creatorOwner_ = "Administrators";
    std::vector<std::pair<std::string, std::function<void()>>> hooks_;

    std::string accountName_ = "MACHINE\\user";
    bool systemAccount_ = false;
    LocalTime time_ = {2024, 3, 1, 9, 30, 5, 42};
    static constexpr int kAnotherProcess = -1;
    int singleRunHolder_ = 0; // the process that holds it; 0 for none
    bool privateNamespaces_ = false;
    struct NamedObject {
        std::string type;
        std::string account;
        int process = kAnotherProcess;
    };
    std::map<std::string, NamedObject> namedObjects_; // by lower-case name
    unsigned relaunchedExitCode_ = 0;
    ProcessFacts processFacts_ = {"MACHINE", 4242, 32, false};
    std::optional<uint64_t> programVersion_;
    std::string temporaryFolder_ = "C:\\Temp";
    std::vector<std::pair<std::string, std::string>> pendingRenames_;
    std::function<unsigned()> relaunchedCopy_;
    int process_ = 1;       // the process the fake plays now
    int parentProcess_ = 0; // the one that started it for rights; 0 for none
    int nextProcess_ = 2;
    struct Handed {
        int process;
        std::shared_ptr<Node> node;
    };
    std::map<std::string, Handed> handed_;
    int nextHanded_ = 0x40;
    bool desktopShell_ = true;

    std::shared_ptr<PersonScene> person_; // the starting person; null until a scene sets one
    std::map<char, DriveEntry> driveKinds_;
    uint32_t currentQueryError_ = 0;
};

} // namespace vorkal

// The installed product's access list, who owns an entry and who may change it, and folders held
// open while a run fills them.
#include <memory>
#include <vector>

#include <aclapi.h>
#include <winternl.h>

#include "win32/QueryString.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

// A security identifier of the NT authority, freed when it goes out of scope.
class NtSid {
  public:
    NtSid(BYTE count, DWORD a, DWORD b = 0, DWORD c = 0, DWORD d = 0, DWORD e = 0, DWORD f = 0) {
        SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
        if (!AllocateAndInitializeSid(&authority, count, a, b, c, d, e, f, 0, 0, &sid_))
            sid_ = nullptr;
    }
    NtSid(const NtSid&) = delete;
    NtSid& operator=(const NtSid&) = delete;
    ~NtSid() {
        if (sid_)
            FreeSid(sid_);
    }
    PSID get() const { return sid_; }

  private:
    PSID sid_ = nullptr;
};

// Closes a handle when it goes out of scope.
class OwnedHandle {
  public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr)
            CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// The product's access list: the system and the administrators have full control, users read
// and execute, all of it inherited below. Freed when it goes out of scope.
class ProductList {
  public:
    ProductList()
        : system_(1, SECURITY_LOCAL_SYSTEM_RID),
          administrators_(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS),
          users_(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS) {
        if (!system_.get() || !administrators_.get() || !users_.get()) {
            error_ = GetLastError();
            return;
        }
        EXPLICIT_ACCESSW entries[] = {
            Allow(system_.get(), FILE_ALL_ACCESS),
            Allow(administrators_.get(), FILE_ALL_ACCESS),
            Allow(users_.get(), FILE_GENERIC_READ | FILE_GENERIC_EXECUTE),
        };
        error_ = SetEntriesInAclW(ARRAYSIZE(entries), entries, nullptr, &dacl_);
    }
    ProductList(const ProductList&) = delete;
    ProductList& operator=(const ProductList&) = delete;
    ~ProductList() {
        if (dacl_)
            LocalFree(dacl_);
    }
    DWORD error() const { return error_; }
    PACL dacl() const { return dacl_; }
    PSID owner() const { return administrators_.get(); }

  private:
    static EXPLICIT_ACCESSW Allow(PSID sid, DWORD rights) {
        EXPLICIT_ACCESSW access = {};
        access.grfAccessPermissions = rights;
        access.grfAccessMode = SET_ACCESS;
        access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
        access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        access.Trustee.ptstrName = static_cast<LPWSTR>(sid);
        return access;
    }

    NtSid system_;
    NtSid administrators_;
    NtSid users_;
    PACL dacl_ = nullptr;
    DWORD error_ = 0;
};

// Whether the volume holding the path keeps access lists; on failure the system's error code.
DWORD KeepsAccessLists(const std::string& path, bool& keeps) {
    const std::wstring fullPath = FullPathOf(ToUtf16(path));
    std::wstring volume(fullPath.size() + 2, L'\0');
    DWORD flags = 0;
    if (!GetVolumePathNameW(fullPath.c_str(), &volume[0], static_cast<DWORD>(volume.size())) ||
        !GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
        return GetLastError();
    keeps = (flags & FS_PERSISTENT_ACLS) != 0;
    return 0;
}

// The accounts an installation may trust: the administrators, SYSTEM, TrustedInstaller and the
// account the program runs as.
class TrustedAccounts {
  public:
    TrustedAccounts()
        : system_(1, SECURITY_LOCAL_SYSTEM_RID),
          administrators_(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS),
          installer_(6, SECURITY_SERVICE_ID_BASE_RID, 956008885, 3418522649, 1831038044, 1853292631,
                     2271478464) {
        HANDLE token = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
            const OwnedHandle closer(token);
            DWORD length = 0;
            GetTokenInformation(token, TokenUser, nullptr, 0, &length);
            user_.resize(length);
            if (length == 0 ||
                !GetTokenInformation(token, TokenUser, user_.data(), length, &length))
                user_.clear();
        }
    }

    bool Contains(PSID sid) const {
        const PSID accounts[] = {system_.get(), administrators_.get(), installer_.get(), User()};
        for (const PSID account : accounts) {
            if (account != nullptr && EqualSid(account, sid))
                return true;
        }
        return false;
    }

  private:
    PSID User() const {
        return user_.empty() ? nullptr
                             : reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid;
    }

    NtSid system_;
    NtSid administrators_;
    NtSid installer_;
    std::vector<unsigned char> user_;
};

// Rights that let an account change an entry: its bytes, its entries, its attributes, its name
// or its access list.
constexpr DWORD kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                                WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// The owner and access list of the entry behind an open handle that holds the right to read its
// security; error is the system's code when they cannot be read.
class HandleSecurity {
  public:
    explicit HandleSecurity(HANDLE handle)
        : error(GetSecurityInfo(handle, SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                nullptr, &dacl, nullptr, &descriptor_)) {}
    HandleSecurity(const HandleSecurity&) = delete;
    HandleSecurity& operator=(const HandleSecurity&) = delete;
    ~HandleSecurity() { LocalFree(descriptor_); }

    PSID owner = nullptr;
    PACL dacl = nullptr;
    const DWORD error;

    // Calls grant(sid, mask) for every entry that allows something of the entry itself: entries
    // only for what is made below apply to nothing that exists, and entries that deny are not
    // weighed, since what they take away is no reason to trust a grant.
    template <class Grant> void ForEachGrant(Grant grant) const {
        for (DWORD at = 0; dacl != nullptr && at < dacl->AceCount; ++at) {
            void* entry = nullptr;
            if (!GetAce(dacl, at, &entry))
                continue;
            const auto* header = static_cast<const ACE_HEADER*>(entry);
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
                continue;
            const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            grant(PSID(const_cast<DWORD*>(&allowed->SidStart)), allowed->Mask);
        }
    }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// The trust of the entry behind an open handle that holds the right to read its security.
DWORD TrustOfHandle(HANDLE handle, Trust& trust) {
    const HandleSecurity security(handle);
    if (security.error != ERROR_SUCCESS)
        return security.error;
    const TrustedAccounts trusted;
    if (security.owner == nullptr || !trusted.Contains(security.owner)) {
        trust = Trust::ForeignOwner;
    } else if (security.dacl == nullptr) {
        trust = Trust::ForeignWriter; // no list at all lets everyone do everything
    } else {
        trust = Trust::Trusted;
        security.ForEachGrant([&](PSID sid, DWORD mask) {
            if ((mask & kChangeRights) != 0 && !trusted.Contains(sid))
                trust = Trust::ForeignWriter;
        });
    }
    return 0;
}

// The rights that accounts outside the trusted ones are granted on the entry behind an open
// handle that holds the right to read its security.
DWORD ForeignRightsOfHandle(HANDLE handle, uint32_t& rights) {
    const HandleSecurity security(handle);
    if (security.error != ERROR_SUCCESS)
        return security.error;
    const TrustedAccounts trusted;
    if (security.owner == nullptr || !trusted.Contains(security.owner) ||
        security.dacl == nullptr) {
        rights = FILE_ALL_ACCESS; // an owner may give itself anything; no list lets all do all
        return 0;
    }
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    rights = 0;
    security.ForEachGrant([&](PSID sid, DWORD mask) {
        if (trusted.Contains(sid))
            return;
        MapGenericMask(&mask, &mapping);
        rights |= mask;
    });
    return 0;
}

// Opens the entry itself, never what a link leads to, files and folders alike.
HANDLE OpenEntry(const std::string& path, DWORD access, DWORD sharing) {
    return CreateFileW(FileSystemPath(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Rights a held folder carries: to list it (a right sharing governs, so that the hold binds
// others), to look up names in it and read its list and attributes.
constexpr DWORD kHoldRights =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | READ_CONTROL | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

// A name the file system would store as it is but Win32 paths cannot name: Win32 drops a last
// dot or space, so the folder could not be reached again by its path.
bool IsPlainName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos && name.back() != L'.' &&
           name.back() != L' ';
}

class Win32Folder : public PlatformFolder {
  public:
    Win32Folder(HANDLE handle, bool keepsLists) : handle_(handle), keepsLists_(keepsLists) {}

    bool IsPlainFolder() override {
        BY_HANDLE_FILE_INFORMATION info;
        return GetFileInformationByHandle(handle_.get(), &info) &&
               (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
               !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

    uint32_t QueryTrust(Trust& trust) override {
        return keepsLists_ ? TrustOfHandle(handle_.get(), trust) : ERROR_NOT_SUPPORTED;
    }

    uint32_t Protect() override {
        if (!keepsLists_)
            return ERROR_NOT_SUPPORTED;
        const ProductList list;
        if (list.error() != ERROR_SUCCESS)
            return list.error();
        // Protected: nothing is inherited from the folders above, whoever may write there.
        return SetSecurityInfo(handle_.get(), SE_FILE_OBJECT,
                               OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                   PROTECTED_DACL_SECURITY_INFORMATION,
                               list.owner(), nullptr, list.dacl(), nullptr);
    }

    uint32_t QueryForeignRights(uint32_t& rights) override {
        return keepsLists_ ? ForeignRightsOfHandle(handle_.get(), rights) : ERROR_NOT_SUPPORTED;
    }

    // Looked up relative to this handle, so the name is found in the folder held, whatever
    // became of the names above it; a link at the name is opened as itself.
    std::unique_ptr<PlatformFolder> OpenFolder(const std::string& name, FolderOpen how,
                                               uint32_t& error) override {
        std::wstring wide = ToUtf16(name);
        if (!IsPlainName(wide)) {
            error = ERROR_INVALID_NAME;
            return nullptr;
        }
        const ProductList list;
        SECURITY_DESCRIPTOR descriptor;
        const bool create = how == FolderOpen::CreateProtected;
        if (create) {
            if (list.error() != ERROR_SUCCESS) {
                error = list.error();
                return nullptr;
            }
            if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
                !SetSecurityDescriptorOwner(&descriptor, list.owner(), FALSE) ||
                !SetSecurityDescriptorDacl(&descriptor, TRUE, list.dacl(), FALSE) ||
                !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
                error = GetLastError();
                return nullptr;
            }
        }
        UNICODE_STRING objectName;
        objectName.Buffer = &wide[0];
        objectName.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
        objectName.MaximumLength = objectName.Length;
        OBJECT_ATTRIBUTES attributes;
        InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, handle_.get(),
                                   create ? &descriptor : nullptr);
        const DWORD access =
            kHoldRights | (how == FolderOpen::Existing ? 0 : WRITE_DAC | WRITE_OWNER);
        HANDLE child = nullptr;
        IO_STATUS_BLOCK io = {};
        const NTSTATUS status =
            NtCreateFile(&child, access, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, create ? FILE_CREATE : FILE_OPEN,
                         FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT |
                             FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT,
                         nullptr, 0);
        if (!NT_SUCCESS(status)) {
            error = RtlNtStatusToDosError(status);
            return nullptr;
        }
        error = 0;
        return std::make_unique<Win32Folder>(child, keepsLists_);
    }

  private:
    OwnedHandle handle_;
    bool keepsLists_;
};

} // namespace

uint32_t Win32Platform::CreateProtectedDirectory(const std::string& path) {
    const ProductList list;
    if (list.error() != ERROR_SUCCESS)
        return list.error();
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor, list.owner(), FALSE) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, list.dacl(), FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return GetLastError();
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), &descriptor, FALSE};
    if (CreateDirectoryW(FileSystemPath(path).c_str(), &attributes))
        return 0;
    return GetLastError();
}

std::unique_ptr<PlatformFolder> Win32Platform::HoldFolder(const std::string& path,
                                                          uint32_t& error) {
    bool keeps = false;
    if ((error = KeepsAccessLists(path, keeps)) != 0)
        return nullptr;
    // Reading and writing inside stay open to all; deleting or renaming the folder itself does
    // not, for as long as the handle lives. The system weighs sharing only for handles that
    // read, write or delete, so the handle also holds the right to list the folder: without it
    // the sharing asked for would bind nobody.
    const HANDLE handle = OpenEntry(path,
                                    FILE_LIST_DIRECTORY | READ_CONTROL | WRITE_DAC | WRITE_OWNER |
                                        FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32Folder>(handle, keeps);
}

uint32_t Win32Platform::QueryTrust(const std::string& path, Trust& trust) {
    bool keeps = false;
    if (const DWORD error = KeepsAccessLists(path, keeps))
        return error;
    if (!keeps)
        return ERROR_NOT_SUPPORTED;
    const OwnedHandle entry(
        OpenEntry(path, READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));
    if (entry.get() == INVALID_HANDLE_VALUE)
        return GetLastError();
    return TrustOfHandle(entry.get(), trust);
}

std::unique_ptr<PlatformFolder> Win32Platform::HoldDriveRoot(const std::string& root,
                                                             uint32_t& error) {
    bool keeps = false;
    if ((error = KeepsAccessLists(root, keeps)) != 0)
        return nullptr;
    // A root cannot be renamed, so it is held sharing everything.
    const HANDLE handle =
        OpenEntry(root, kHoldRights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32Folder>(handle, keeps);
}

uint32_t Win32Platform::LinkCount(const std::string& path, uint32_t& links) {
    const OwnedHandle entry(OpenEntry(path, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));
    BY_HANDLE_FILE_INFORMATION info;
    if (entry.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(entry.get(), &info))
        return GetLastError();
    links = info.nNumberOfLinks;
    return 0;
}

} // namespace vorkal

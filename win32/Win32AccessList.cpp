// The installed product's access list on its folder.
#include <aclapi.h>

#include "win32/QueryString.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

// A well-known security identifier of the NT authority, freed when it goes out of scope.
class WellKnownSid {
  public:
    WellKnownSid(DWORD first, DWORD second, BYTE count) {
        SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
        if (!AllocateAndInitializeSid(&authority, count, first, second, 0, 0, 0, 0, 0, 0, &sid_))
            sid_ = nullptr;
    }
    WellKnownSid(const WellKnownSid&) = delete;
    WellKnownSid& operator=(const WellKnownSid&) = delete;
    ~WellKnownSid() {
        if (sid_)
            FreeSid(sid_);
    }
    PSID get() const { return sid_; }

  private:
    PSID sid_ = nullptr;
};

EXPLICIT_ACCESSW Allow(PSID sid, DWORD rights) {
    EXPLICIT_ACCESSW access = {};
    access.grfAccessPermissions = rights;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(sid);
    return access;
}

// Whether the volume holding the path keeps access lists; on failure the system's error code.
DWORD KeepsAccessLists(const std::wstring& fullPath, bool& keeps) {
    std::wstring volume(fullPath.size() + 2, L'\0');
    DWORD flags = 0;
    if (!GetVolumePathNameW(fullPath.c_str(), &volume[0], static_cast<DWORD>(volume.size())) ||
        !GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
        return GetLastError();
    keeps = (flags & FS_PERSISTENT_ACLS) != 0;
    return 0;
}

} // namespace

uint32_t Win32Platform::ProtectFolder(const std::string& path) {
    bool keeps = false;
    if (const DWORD error = KeepsAccessLists(FullPathOf(ToUtf16(path)), keeps))
        return error;
    if (!keeps)
        return ERROR_NOT_SUPPORTED;

    const WellKnownSid system(SECURITY_LOCAL_SYSTEM_RID, 0, 1);
    const WellKnownSid administrators(SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 2);
    const WellKnownSid users(SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 2);
    if (!system.get() || !administrators.get() || !users.get())
        return GetLastError();
    EXPLICIT_ACCESSW entries[] = {
        Allow(system.get(), FILE_ALL_ACCESS),
        Allow(administrators.get(), FILE_ALL_ACCESS),
        Allow(users.get(), FILE_GENERIC_READ | FILE_GENERIC_EXECUTE),
    };
    PACL dacl = nullptr;
    if (const DWORD error = SetEntriesInAclW(ARRAYSIZE(entries), entries, nullptr, &dacl))
        return error;
    std::wstring name = FileSystemPath(path);
    // Protected: nothing is inherited from the folders above, whoever may write there.
    const DWORD error =
        SetNamedSecurityInfoW(&name[0], SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                  PROTECTED_DACL_SECURITY_INFORMATION,
                              administrators.get(), nullptr, dacl, nullptr);
    LocalFree(dacl);
    return error;
}

} // namespace vorkal

// What unattended starts use: the account, the local time and the product's one installation at
// a time.
#include <vector>

#include "win32/LateLibraries.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

#include <aclapi.h>

namespace vorkal {

namespace {

// The lock's place: a private namespace whose boundary only the administrators' tokens meet, so
// that no other account can make anything in it first; where the system has no private
// namespaces (Windows XP, Wine 8), a global name, so a run under another account or in another
// session counts as well. Its handles are held, never closed, for the life of the process.
const wchar_t kNamespace[] = L"VorkalindexSetup";
const wchar_t kPrivateLockName[] = L"VorkalindexSetup\\Run";
const wchar_t kGlobalLockName[] = L"Global\\VorkalindexSetupRun";

// A well-known account of the machine's own authority; freed with it.
class MachineSid {
  public:
    MachineSid(DWORD first, DWORD second) {
        SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
        if (!AllocateAndInitializeSid(&authority, second == 0 ? 1 : 2, first, second, 0, 0, 0, 0, 0,
                                      0, &sid_))
            sid_ = nullptr;
    }
    MachineSid(const MachineSid&) = delete;
    MachineSid& operator=(const MachineSid&) = delete;
    ~MachineSid() {
        if (sid_ != nullptr)
            FreeSid(sid_);
    }
    PSID Get() const { return sid_; }

  private:
    PSID sid_ = nullptr;
};

// What the lock is made with: owned by the administrators, who and the system alone have any
// access to it.
class LockSecurity {
  public:
    LockSecurity()
        : administrators_(SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS),
          system_(SECURITY_LOCAL_SYSTEM_RID, 0) {
        if (administrators_.Get() == nullptr || system_.Get() == nullptr)
            return;
        EXPLICIT_ACCESS_W entries[2] = {};
        const PSID sids[2] = {administrators_.Get(), system_.Get()};
        for (int i = 0; i < 2; ++i) {
            entries[i].grfAccessPermissions = GENERIC_ALL;
            entries[i].grfAccessMode = SET_ACCESS;
            entries[i].grfInheritance = NO_INHERITANCE;
            entries[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
            entries[i].Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
            entries[i].Trustee.ptstrName = static_cast<LPWSTR>(sids[i]);
        }
        if (SetEntriesInAclW(2, entries, nullptr, &list_) != ERROR_SUCCESS) {
            list_ = nullptr;
            return;
        }
        if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorOwner(&descriptor_, administrators_.Get(), FALSE) ||
            !SetSecurityDescriptorDacl(&descriptor_, TRUE, list_, FALSE))
            return;
        attributes_.nLength = sizeof(attributes_);
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        ready_ = true;
    }
    LockSecurity(const LockSecurity&) = delete;
    LockSecurity& operator=(const LockSecurity&) = delete;
    ~LockSecurity() {
        if (list_ != nullptr)
            LocalFree(list_);
    }
    bool Ready() const { return ready_; }
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }
    PSID Administrators() const { return administrators_.Get(); }
    // Whether an account trusted to hold the lock owns the object.
    bool OwnedByAdministrators(HANDLE object) const {
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                            nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
            return false;
        const bool trusted = owner != nullptr && (EqualSid(owner, administrators_.Get()) ||
                                                  EqualSid(owner, system_.Get()));
        LocalFree(descriptor);
        return trusted;
    }

  private:
    MachineSid administrators_;
    MachineSid system_;
    PACL list_ = nullptr;
    SECURITY_DESCRIPTOR descriptor_ = {};
    SECURITY_ATTRIBUTES attributes_ = {};
    bool ready_ = false;
};

// What making the lock's mutex gave. An existing mutex is another installation's where only
// the administrators could have made it (in the private namespace), or where they own it; any
// other failure (an object of another type under the name: ERROR_INVALID_HANDLE; one that
// refuses access) was put there to stand in the way, and is no installation.
SingleRun Outcome(HANDLE mutex, const LockSecurity* ownerCheck) {
    if (mutex == nullptr)
        return SingleRun::Failed;
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return SingleRun::Claimed;
    const bool trusted = ownerCheck == nullptr || ownerCheck->OwnedByAdministrators(mutex);
    CloseHandle(mutex);
    return trusted ? SingleRun::Taken : SingleRun::Failed;
}

// The token's user; empty when the token cannot be asked.
std::vector<BYTE> TokenUser() {
    std::vector<BYTE> user;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return user;
    DWORD length = 0;
    GetTokenInformation(token, ::TokenUser, nullptr, 0, &length);
    user.resize(length);
    if (length == 0 || !GetTokenInformation(token, ::TokenUser, user.data(), length, &length))
        user.clear();
    CloseHandle(token);
    return user;
}

} // namespace

std::string Win32Platform::AccountName() {
    const std::vector<BYTE> user = TokenUser();
    if (user.empty())
        return std::string();
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use))
        return std::string();
    return ToUtf8(std::wstring(domain) + L"\\" + name);
}

bool Win32Platform::RunsAsSystemAccount() {
    const std::vector<BYTE> user = TokenUser();
    if (user.empty())
        return false;
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    if (!AllocateAndInitializeSid(&authority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0,
                                  &system))
        return false;
    const bool same =
        EqualSid(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, system) != FALSE;
    FreeSid(system);
    return same;
}

LocalTime Win32Platform::CurrentTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

SingleRun Win32Platform::ClaimSingleRun() {
    LockSecurity security;
    if (!security.Ready())
        return SingleRun::Failed;
    HANDLE boundary = late::CreateBoundaryDescriptorW(kNamespace, 0);
    if (boundary == nullptr)
        return Outcome(CreateMutexW(security.Attributes(), FALSE, kGlobalLockName), &security);
    HANDLE space = nullptr;
    if (late::AddSIDToBoundaryDescriptor(&boundary, security.Administrators())) {
        space = late::CreatePrivateNamespaceW(security.Attributes(), boundary, kNamespace);
        if (space == nullptr && GetLastError() == ERROR_ALREADY_EXISTS)
            space = late::OpenPrivateNamespaceW(boundary, kNamespace);
    }
    late::DeleteBoundaryDescriptor(boundary);
    if (space == nullptr)
        return SingleRun::Failed;
    // The namespace lives while a handle on it does: held with the lock.
    const SingleRun outcome =
        Outcome(CreateMutexW(security.Attributes(), FALSE, kPrivateLockName), nullptr);
    if (outcome != SingleRun::Claimed)
        CloseHandle(space);
    return outcome;
}

} // namespace vorkal

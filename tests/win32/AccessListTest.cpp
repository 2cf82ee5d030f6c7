// The product folder's access list through Win32Platform. Wine 8 keeps no access lists on
// files: there the call is shown to be made, with its path and flags, by a traced run of the
// protectfolder fixture (protect-folder-trace.sh).
#include <gtest/gtest.h>

#include <aclapi.h>

#include <cstdlib>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// A well-known group of the NT authority, freed at the end.
class Group {
  public:
    Group(DWORD first, DWORD second, BYTE count) {
        SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
        AllocateAndInitializeSid(&authority, count, first, second, 0, 0, 0, 0, 0, 0, &sid_);
    }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group() { FreeSid(sid_); }
    PSID get() const { return sid_; }

  private:
    PSID sid_ = nullptr;
};

// Whether the folder's access list is the product's: owned by the administrators, protected,
// and allowing exactly the system and the administrators everything and users to read and
// run, each inherited by folders and files below.
bool HasProductAccessList(const std::string& folder, std::string& found) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(ToUtf16(folder).c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        found = "no security information";
        return false;
    }
    const Group system(SECURITY_LOCAL_SYSTEM_RID, 0, 1);
    const Group administrators(SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 2);
    const Group users(SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 2);
    struct Expected {
        PSID sid;
        ACCESS_MASK rights;
    };
    const Expected expected[] = {{system.get(), FILE_ALL_ACCESS},
                                 {administrators.get(), FILE_ALL_ACCESS},
                                 {users.get(), FILE_GENERIC_READ | FILE_GENERIC_EXECUTE}};
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    bool holds = owner != nullptr && EqualSid(owner, administrators.get()) &&
                 (control & SE_DACL_PROTECTED) && dacl != nullptr &&
                 dacl->AceCount == std::size(expected);
    found =
        "owner " +
        std::string(owner && EqualSid(owner, administrators.get()) ? "administrators" : "another") +
        (control & SE_DACL_PROTECTED ? ", protected" : ", not protected") + ", " +
        std::to_string(dacl ? dacl->AceCount : 0) + " entries";
    for (DWORD at = 0; holds && at < dacl->AceCount; ++at) {
        void* entry = nullptr;
        GetAce(dacl, at, &entry);
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const bool matches =
            allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            (allowed->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE)) ==
                (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) &&
            std::any_of(std::begin(expected), std::end(expected), [&](const Expected& item) {
                return EqualSid(const_cast<DWORD*>(&allowed->SidStart), item.sid) &&
                       allowed->Mask == item.rights;
            });
        holds = matches;
    }
    LocalFree(descriptor);
    return holds;
}

TEST(Win32ProtectFolder, ANewFolderIsBornWithTheProductsAccessList) {
    ScratchFolder scratch;
    const std::string folder = scratch / "Vorkalindex";
    Win32Platform platform;

    ASSERT_EQ(platform.CreateProtectedDirectory(folder), 0u);
    EXPECT_EQ(platform.CreateProtectedDirectory(folder), kErrorAlreadyExists);
    std::string found;
    const bool holds = HasProductAccessList(folder, found);
    test::ExpectUnlessWineGap(holds, "the folder was born with the product's list (" + found + ")");
}

TEST(Win32ProtectFolder, AHeldFolderIsGivenTheProductsAccessList) {
    ScratchFolder scratch;
    const std::string folder = scratch / "Vorkalindex";
    test::MakeFolder(folder);
    Win32Platform platform;

    uint32_t error = 0;
    const auto held = platform.HoldFolder(folder, error);
    ASSERT_TRUE(held) << error;
    EXPECT_TRUE(held->IsPlainFolder());
    ASSERT_EQ(held->Protect(), 0u);
    std::string found;
    const bool holds = HasProductAccessList(folder, found);
    test::ExpectUnlessWineGap(holds,
                              "the folder keeps the access list it was given (" + found + ")");
}

TEST(Win32ProtectFolder, AMissingFolderCannotBeHeld) {
    ScratchFolder scratch;
    Win32Platform platform;
    uint32_t error = 0;
    EXPECT_FALSE(platform.HoldFolder(scratch / "missing\\deeper", error));
    EXPECT_NE(error, 0u);
    EXPECT_NE(error, kErrorNotSupported);
}

// A volume whose file system keeps no access lists (the runner's drive that Wine is told is a
// CD-ROM) is reported as such, and nothing is asked of it.
TEST(Win32ProtectFolder, VolumeWithoutAccessListsIsNotSupported) {
    const char* drive = std::getenv("VORKAL_NO_ACL_DRIVE");
    if (drive == nullptr || *drive == '\0')
        GTEST_SKIP() << "no drive without access lists here: the runner made none";
    Win32Platform platform;
    Trust trust = Trust::Trusted;
    EXPECT_EQ(platform.QueryTrust(std::string(drive) + "\\", trust), kErrorNotSupported);
}

} // namespace
} // namespace vorkal

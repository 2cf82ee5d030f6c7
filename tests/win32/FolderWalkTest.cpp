// The walk down to the destination by handle, through Win32Platform against the real system:
// the drive's root held, folders opened and made relative to a held one, the rights others
// hold on them, and the names a file has. Wine maps a folder's Unix mode to its access list,
// so the rights are seen under Wine as well.
#include <gtest/gtest.h>

#include <aclapi.h>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

constexpr uint32_t kRenameRights =
    kRightDeleteChild | kRightDelete | kRightWriteDac | kRightWriteOwner;

// The scratch folder, held the way the walk holds a folder it found.
std::unique_ptr<PlatformFolder> HoldScratch(Win32Platform& platform, const ScratchFolder& scratch) {
    uint32_t error = 0;
    auto held = platform.HoldFolder(scratch.Path(), error);
    EXPECT_TRUE(held) << error;
    return held;
}

// Everyone gets every right on the folder, as a Unix mode of 0777 gives under Wine.
void OpenToEveryone(const std::string& folder) {
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    EXPLICIT_ACCESSW entry = {};
    entry.grfAccessPermissions = FILE_ALL_ACCESS;
    entry.grfAccessMode = SET_ACCESS;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
    PACL dacl = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &entry, nullptr, &dacl), static_cast<DWORD>(ERROR_SUCCESS));
    std::wstring name = ToUtf16(folder);
    EXPECT_EQ(SetNamedSecurityInfoW(&name[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, dacl, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    LocalFree(dacl);
    FreeSid(everyone);
}

TEST(Win32FolderWalk, AFolderMadeInAHeldOneIsThereTrustedAndHeld) {
    ScratchFolder scratch;
    Win32Platform platform;
    auto parent = HoldScratch(platform, scratch);
    ASSERT_TRUE(parent);

    uint32_t error = 0;
    auto made = parent->OpenFolder("Vorkalindex", FolderOpen::CreateProtected, error);
    ASSERT_TRUE(made) << error;
    EXPECT_TRUE(made->IsPlainFolder());
    EXPECT_TRUE(platform.DirectoryExists(scratch / "Vorkalindex"));
    Trust trust = Trust::ForeignOwner;
    ASSERT_EQ(made->QueryTrust(trust), 0u);
    EXPECT_EQ(static_cast<int>(trust), static_cast<int>(Trust::Trusted));
    EXPECT_NE(
        MoveFileW(ToUtf16(scratch / "Vorkalindex").c_str(), ToUtf16(scratch / "Moved").c_str()),
        TRUE)
        << "a held folder was renamed";

    EXPECT_FALSE(parent->OpenFolder("vorkalINDEX", FolderOpen::CreateProtected, error));
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_ALREADY_EXISTS));
    made.reset();
    auto again = parent->OpenFolder("vorkalINDEX", FolderOpen::ToProtect, error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(again->IsPlainFolder());
    EXPECT_EQ(again->Protect(), 0u);
}

TEST(Win32FolderWalk, OnlyAFolderOfAPlainNameInTheHeldOneIsOpened) {
    ScratchFolder scratch;
    Win32Platform platform;
    test::WriteBytes(scratch / "file.txt", "a file");
    auto parent = HoldScratch(platform, scratch);
    ASSERT_TRUE(parent);
    uint32_t error = 0;
    EXPECT_FALSE(parent->OpenFolder("missing", FolderOpen::Existing, error));
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(parent->OpenFolder("file.txt", FolderOpen::Existing, error));
    EXPECT_NE(error, 0u);
    for (const char* name : {"", ".", "..", "a\\b", "dot.", "space "}) {
        error = 0;
        EXPECT_FALSE(parent->OpenFolder(name, FolderOpen::CreateProtected, error)) << name;
        EXPECT_EQ(error, static_cast<uint32_t>(ERROR_INVALID_NAME)) << name;
    }
    EXPECT_EQ(test::TreeOf(scratch.Path()), (std::vector<std::string>{"file.txt"}));
}

// A folder everyone may change is seen to give others the rights to rename it and what it
// holds; the scratch folder as it was made gives them none of those.
TEST(Win32FolderWalk, TheRightsOthersHoldOnAFolderAreItsListsGrants) {
    ScratchFolder scratch;
    Win32Platform platform;
    test::MakeFolder(scratch / "open");
    test::MakeFolder(scratch / "closed");
    OpenToEveryone(scratch / "open");
    auto parent = HoldScratch(platform, scratch);
    ASSERT_TRUE(parent);
    uint32_t error = 0;
    auto open = parent->OpenFolder("open", FolderOpen::Existing, error);
    ASSERT_TRUE(open) << error;
    auto closed = parent->OpenFolder("closed", FolderOpen::Existing, error);
    ASSERT_TRUE(closed) << error;
    uint32_t rights = 0;
    ASSERT_EQ(open->QueryForeignRights(rights), 0u);
    EXPECT_EQ(rights & (kRightDeleteChild | kRightDelete), kRightDeleteChild | kRightDelete)
        << std::hex << rights;
    rights = 0xFFFFFFFF;
    ASSERT_EQ(closed->QueryForeignRights(rights), 0u);
    EXPECT_EQ(rights & kRenameRights, 0u) << std::hex << rights;
}

// The system drive's root is held, and its default list lets nobody else delete inside it.
TEST(Win32FolderWalk, TheSystemDrivesRootIsHeldAndClosedToDeletesInside) {
    Win32Platform platform;
    const std::string root = platform.WindowsDirectory().substr(0, 3);
    uint32_t error = 0;
    auto held = platform.HoldDriveRoot(root, error);
    ASSERT_TRUE(held) << error;
    EXPECT_TRUE(held->IsPlainFolder());
    uint32_t rights = 0xFFFFFFFF;
    ASSERT_EQ(held->QueryForeignRights(rights), 0u);
    EXPECT_EQ(rights & kRightDeleteChild, 0u) << std::hex << rights;
}

TEST(Win32FolderWalk, AFileWithASecondNameCountsBoth) {
    ScratchFolder scratch;
    Win32Platform platform;
    test::WriteBytes(scratch / "one.txt", "one");
    test::WriteBytes(scratch / "first.txt", "shared");
    ASSERT_TRUE(CreateHardLinkW(ToUtf16(scratch / "second.txt").c_str(),
                                ToUtf16(scratch / "first.txt").c_str(), nullptr));
    uint32_t links = 0;
    ASSERT_EQ(platform.LinkCount(scratch / "one.txt", links), 0u);
    EXPECT_EQ(links, 1u);
    ASSERT_EQ(platform.LinkCount(scratch / "first.txt", links), 0u);
    EXPECT_EQ(links, 2u);
    EXPECT_EQ(platform.LinkCount(scratch / "missing.txt", links),
              static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
}

} // namespace
} // namespace vorkal

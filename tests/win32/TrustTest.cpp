// Held folders, who owns an entry and the entries opened to be discarded, through
// Win32Platform against the real system. Wine 8 keeps sharing modes, also on folders, and reads
// file owners from the Unix owner, so all of this is seen under Wine as well.
#include <gtest/gtest.h>

#include <aclapi.h>

#include <cstdlib>
#include <functional>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// What entryaction, another process, reports for an action on an entry by its name.
DWORD ActionByAnotherProcess(const std::string& action, const std::string& path,
                             const std::string& target, const std::string& folder) {
    std::wstring line = L"\"" + ToUtf16(test::FixturePath("entryaction.exe")) + L"\" " +
                        ToUtf16(action) + L" \"" + ToUtf16(path) + L"\"";
    if (!target.empty())
        line += L" \"" + ToUtf16(target) + L"\"";
    return test::RunProgram(line, folder);
}

TEST(Win32HoldFolder, NoOtherProcessRenamesOrRemovesAHeldFolderUntilItIsLetGo) {
    ScratchFolder scratch;
    const std::string folder = scratch / "Vorkalindex";
    const std::string elsewhere = scratch / "Elsewhere";
    test::MakeFolder(folder);
    Win32Platform platform;

    uint32_t error = 0;
    auto held = platform.HoldFolder(folder, error);
    ASSERT_TRUE(held) << error;
    EXPECT_EQ(ActionByAnotherProcess("rename", folder, elsewhere, scratch.Path()),
              static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ActionByAnotherProcess("remove", folder, "", scratch.Path()),
              static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Files are still made and read inside while it is held.
    test::WriteBytes(folder + "\\inside.txt", "inside");
    EXPECT_EQ(test::ReadBytes(folder + "\\inside.txt"), "inside");
    EXPECT_TRUE(held->IsPlainFolder());

    held.reset();
    EXPECT_EQ(ActionByAnotherProcess("rename", folder, elsewhere, scratch.Path()), 0u);
    EXPECT_EQ(GetFileAttributesW(ToUtf16(folder).c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(test::RemoveFile(elsewhere + "\\inside.txt"));
    EXPECT_EQ(ActionByAnotherProcess("remove", elsewhere, "", scratch.Path()), 0u);
}

// The reparse data of a junction (a mount point), as the file system takes it.
struct JunctionData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    wchar_t names[512];
};

bool IsLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(ToUtf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Makes link a symbolic link to the folder target, or, where the system makes none, a junction
// to it; 0 or the error of the junction's making.
DWORD MakeFolderLink(const std::string& link, const std::string& target) {
    // Wine 8 reports success for a symbolic link it does not make.
    if (CreateSymbolicLinkW(ToUtf16(link).c_str(), ToUtf16(target).c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY) &&
        IsLink(link))
        return 0;
    if (!CreateDirectoryW(ToUtf16(link).c_str(), nullptr))
        return GetLastError();
    const HANDLE handle =
        CreateFileW(ToUtf16(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError();
    const std::wstring substitute = L"\\??\\" + ToUtf16(target);
    const std::wstring print = ToUtf16(target);
    JunctionData data = {};
    data.tag = IO_REPARSE_TAG_MOUNT_POINT;
    data.substituteLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    data.printOffset = static_cast<WORD>(data.substituteLength + sizeof(wchar_t));
    data.printLength = static_cast<WORD>(print.size() * sizeof(wchar_t));
    substitute.copy(data.names, substitute.size());
    print.copy(data.names + substitute.size() + 1, print.size());
    data.dataLength = static_cast<WORD>(8 + data.printOffset + data.printLength + sizeof(wchar_t));
    DWORD returned = 0;
    const BOOL made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &data, 8 + data.dataLength,
                                      nullptr, 0, &returned, nullptr);
    const DWORD error = made ? 0 : GetLastError();
    CloseHandle(handle);
    if (made && IsLink(link))
        return 0;
    RemoveDirectoryW(ToUtf16(link).c_str());
    return made ? ERROR_NOT_SUPPORTED : error;
}

TEST(Win32HoldFolder, ALinkToAFolderIsHeldAsItselfAndIsNoPlainFolder) {
    ScratchFolder scratch;
    const std::string target = scratch / "target";
    const std::string link = scratch / "link";
    test::MakeFolder(target);
    test::WriteBytes(target + "\\kept.txt", "kept");
    if (const DWORD error = MakeFolderLink(link, target))
        GTEST_SKIP() << "the system here makes neither a symbolic link nor a junction to a folder"
                     << " (error " << error << ")";
    Win32Platform platform;

    uint32_t error = 0;
    auto held = platform.HoldFolder(link, error);
    ASSERT_TRUE(held) << error;
    EXPECT_FALSE(held->IsPlainFolder());
    held.reset();

    // Opened to be discarded, the link is no plain file, and discarding it leaves its target.
    auto entry = platform.OpenFile(link, FileAccess::ExistingEntry, error);
    ASSERT_TRUE(entry) << error;
    EXPECT_FALSE(entry->IsPlainFile());
    EXPECT_EQ(entry->Discard(), 0u);
    entry.reset();
    EXPECT_EQ(GetFileAttributesW(ToUtf16(link).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(test::ReadBytes(target + "\\kept.txt"), "kept");
}

// The running account's own entries are trusted; one another Unix user owns (Wine reads it as
// another account's) is not, nor one any Unix user may write (Wine lists Everyone as allowed
// to change it). The runner makes the latter as the superuser (run-under-wine.sh).
TEST(Win32QueryTrust, TheOwnerAndWhoMayChangeAnEntryDecideItsTrust) {
    ScratchFolder scratch;
    test::WriteBytes(scratch / "own.txt", "own");
    test::MakeFolder(scratch / "own");
    const char* foreign = std::getenv("VORKAL_TRUST_FOLDER");
    struct Case {
        std::string path;
        Trust expected;
    };
    std::vector<Case> cases = {{scratch / "own.txt", Trust::Trusted},
                               {scratch / "own", Trust::Trusted}};
    if (foreign != nullptr && *foreign != '\0') {
        const std::string folder = foreign;
        cases.push_back({folder + "\\other-owner.txt", Trust::ForeignOwner});
        cases.push_back({folder + "\\other-owner", Trust::ForeignOwner});
        cases.push_back({folder + "\\writable-by-all.txt", Trust::ForeignWriter});
    }
    Win32Platform platform;
    for (const Case& item : cases) {
        Trust trust = Trust::Trusted;
        ASSERT_EQ(platform.QueryTrust(item.path, trust), 0u) << item.path;
        EXPECT_EQ(static_cast<int>(trust), static_cast<int>(item.expected)) << item.path;
        uint32_t error = 0;
        const auto held = platform.HoldFolder(item.path, error);
        if (held && GetFileAttributesW(ToUtf16(item.path).c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            trust = Trust::Trusted;
            ASSERT_EQ(held->QueryTrust(trust), 0u) << item.path;
            EXPECT_EQ(static_cast<int>(trust), static_cast<int>(item.expected))
                << "held " << item.path;
        }
    }
    if (foreign == nullptr || *foreign == '\0')
        GTEST_SKIP() << "no entries of another owner here: "
                     << (std::getenv("VORKAL_TRUST_FOLDER_MISSING")
                             ? std::getenv("VORKAL_TRUST_FOLDER_MISSING")
                             : "the runner made none");
}

// Gives the folder a list that lets everyone change it and everything below that inherits.
void OpenToEveryone(const std::string& folder) {
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    EXPLICIT_ACCESSW entry = {};
    entry.grfAccessPermissions = FILE_ALL_ACCESS;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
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

// The product's list is protected: below a folder that everyone may change, a folder born with
// it, or held and given it, inherits nothing and is trusted. Wine 8 folds what the folder above
// would hand down into a list given to an existing folder and keeps the result as the Unix
// mode, so there a folder held and given the list reads as changeable by everyone: a known Wine
// gap (the fault drives' roots are therefore writable by their owner only).
TEST(Win32QueryTrust, TheProductsListTakesNothingFromAFolderEveryoneMayChange) {
    ScratchFolder scratch;
    const std::string open = scratch / "open";
    test::MakeFolder(open);
    OpenToEveryone(open);
    Win32Platform platform;
    Trust trust = Trust::Trusted;
    ASSERT_EQ(platform.QueryTrust(open, trust), 0u);
    ASSERT_EQ(static_cast<int>(trust), static_cast<int>(Trust::ForeignWriter))
        << "the folder above is not open to everyone: the scene is not set";

    ASSERT_EQ(platform.CreateProtectedDirectory(open + "\\born"), 0u);
    test::MakeFolder(open + "\\held");
    uint32_t error = 0;
    auto held = platform.HoldFolder(open + "\\held", error);
    ASSERT_TRUE(held) << error;
    ASSERT_EQ(held->Protect(), 0u);
    trust = Trust::ForeignOwner;
    ASSERT_EQ(platform.QueryTrust(open + "\\born", trust), 0u);
    EXPECT_EQ(static_cast<int>(trust), static_cast<int>(Trust::Trusted));
    trust = Trust::ForeignOwner;
    ASSERT_EQ(platform.QueryTrust(open + "\\held", trust), 0u);
    test::ExpectUnlessWineGap(trust == Trust::Trusted,
                              "a folder held and given the product's list below a folder "
                              "everyone may change is trusted");
}

TEST(Win32ExistingEntry, OnlyAnOrdinaryFileOfOneNameIsPlainAndDiscardTakesTheEntryItself) {
    ScratchFolder scratch;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool plain;
    };
    const std::string otherName = scratch / "second-name.txt";
    const Case cases[] = {
        {"a file", [](const std::string& path) { test::WriteBytes(path, "bytes"); }, true},
        {"a folder", [](const std::string& path) { test::MakeFolder(path); }, false},
        {"a file with a second name",
         [&](const std::string& path) {
             test::WriteBytes(path, "bytes");
             ASSERT_TRUE(
                 CreateHardLinkW(ToUtf16(otherName).c_str(), ToUtf16(path).c_str(), nullptr))
                 << GetLastError();
         },
         false},
    };
    Win32Platform platform;
    int at = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string path = scratch / ("entry" + std::to_string(++at));
        item.make(path);
        uint32_t error = 0;
        auto entry = platform.OpenFile(path, FileAccess::ExistingEntry, error);
        ASSERT_TRUE(entry) << error;
        EXPECT_EQ(entry->IsPlainFile(), item.plain);
        // Held without sharing: nobody opens it meanwhile.
        const HANDLE other =
            CreateFileW(ToUtf16(path).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE);
        if (other != INVALID_HANDLE_VALUE)
            CloseHandle(other);
        EXPECT_EQ(entry->Discard(), 0u);
        entry.reset();
        EXPECT_EQ(GetFileAttributesW(ToUtf16(path).c_str()), INVALID_FILE_ATTRIBUTES);
    }
    // Discarding one name of a file leaves what the other holds.
    EXPECT_EQ(test::ReadBytes(otherName), "bytes");
}

TEST(Win32ExistingEntry, AMissingEntryIsNotOpened) {
    ScratchFolder scratch;
    Win32Platform platform;
    uint32_t error = 0;
    EXPECT_FALSE(platform.OpenFile(scratch / "missing.txt", FileAccess::ExistingEntry, error));
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
}

} // namespace
} // namespace vorkal

// Links on the real file system: a folder that leads somewhere else is seen as a link by its
// own attributes, and a create-new file never goes through one. Where the system here cannot
// make a link, the tests say so and are skipped; the fake covers the engine's side.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// A mount point's reparse data, as FSCTL_SET_REPARSE_POINT takes it.
struct MountPointHeader {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
};

// Makes the empty folder link a junction to target; "" or why it could not.
std::string MakeJunction(const std::string& link, const std::string& target) {
    const std::wstring substitute = L"\\??\\" + ToUtf16(target);
    const std::wstring print = ToUtf16(target);
    const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const size_t printBytes = print.size() * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(MountPointHeader) + substituteBytes + printBytes +
                             2 * sizeof(wchar_t));
    MountPointHeader header = {};
    header.tag = IO_REPARSE_TAG_MOUNT_POINT;
    header.dataLength = static_cast<WORD>(buffer.size() - 8);
    header.substituteLength = static_cast<WORD>(substituteBytes);
    header.printOffset = static_cast<WORD>(substituteBytes + sizeof(wchar_t));
    header.printLength = static_cast<WORD>(printBytes);
    std::memcpy(buffer.data(), &header, sizeof(header));
    std::memcpy(buffer.data() + sizeof(header), substitute.data(), substituteBytes);
    std::memcpy(buffer.data() + sizeof(header) + header.printOffset, print.data(), printBytes);

    const HANDLE folder =
        CreateFileW(ToUtf16(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return "the folder cannot be opened (error " + std::to_string(GetLastError()) + ")";
    DWORD returned = 0;
    const BOOL made =
        DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(),
                        static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(folder);
    return made ? std::string()
                : "FSCTL_SET_REPARSE_POINT fails (error " + std::to_string(error) + ")";
}

// Makes a symbolic link; "" or why it could not.
std::string MakeSymbolicLink(const std::string& link, const std::string& target, bool folder) {
    using CreateSymbolicLinkFunction = BOOLEAN(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
    const auto create = reinterpret_cast<CreateSymbolicLinkFunction>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
    if (create == nullptr)
        return "the system has no CreateSymbolicLinkW";
    const DWORD allowUnprivileged = 0x2;
    if (!create(ToUtf16(link).c_str(), ToUtf16(target).c_str(),
                (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | allowUnprivileged))
        return "CreateSymbolicLinkW fails (error " + std::to_string(GetLastError()) + ")";
    // Wine 8 reports success and makes nothing.
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(ToUtf16(link).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return "CreateSymbolicLinkW reports success but makes nothing";
    FindClose(find);
    return std::string();
}

TEST(Win32Links, JunctionIsSeenByItsOwnAttributes) {
    ScratchFolder scratch;
    test::MakeFolder(scratch / "target");
    test::MakeFolder(scratch / "junction");
    const std::string junction = MakeJunction(scratch / "junction", scratch / "target");
    std::string linked = "junction";
    if (!junction.empty()) {
        linked = "symlink";
        const std::string symbolic = MakeSymbolicLink(scratch / linked, scratch / "target", true);
        if (!symbolic.empty())
            GTEST_SKIP() << "no link can be made here: " << junction << "; " << symbolic;
    }
    Win32Platform platform;
    const uint32_t attributes = platform.FileAttributes(scratch / linked);
    EXPECT_EQ(attributes & (kAttrReparsePoint | kAttrDirectory), kAttrReparsePoint | kAttrDirectory)
        << linked << " 0x" << std::hex << attributes;
    EXPECT_EQ(platform.FileAttributes(scratch / "target") & kAttrReparsePoint, 0u);
}

// A link whose target is missing still has the name: nothing is created through it.
TEST(Win32Links, CreateNewRefusesADanglingLink) {
    ScratchFolder scratch;
    const std::string made = MakeSymbolicLink(scratch / "link.dat", scratch / "missing.dat", false);
    if (!made.empty())
        GTEST_SKIP() << "no symbolic link can be made here: " << made;
    Win32Platform platform;
    uint32_t error = 0;
    EXPECT_EQ(platform.OpenFile(scratch / "link.dat", FileAccess::CreateNew, error), nullptr);
    EXPECT_EQ(error, kErrorFileExists);
    EXPECT_EQ(GetFileAttributesW(ToUtf16(scratch / "missing.dat").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace vorkal

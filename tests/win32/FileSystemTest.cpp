// Files and folders through Win32Platform against the real file system.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/win32/TestSupport.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

const FindEntry* Find(const std::vector<FindEntry>& entries, const std::string& name) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const FindEntry& entry) { return entry.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

// Wine keeps the hidden, system and read-only bits of files, but reports the archive bit on
// every file and keeps neither the archive nor the read-only bit of a folder.
const char kWineFileArchive[] = "every file carries the archive bit";
const char kWineFolderBits[] = "a folder keeps no archive or read-only bit";

struct AttributeCase {
    const char* name;
    bool folder;
    DWORD set; // given to SetFileAttributesW after creation
    uint32_t listed;
    const char* wineGap; // what Wine reports differently, if anything
};

const AttributeCase kAttributeCases[] = {
    {"plain.txt", false, FILE_ATTRIBUTE_NORMAL, 0x80, kWineFileArchive},
    {"archived.txt", false, FILE_ATTRIBUTE_ARCHIVE, kAttrArchive, nullptr},
    {"hidden.txt", false, FILE_ATTRIBUTE_HIDDEN, kAttrHidden, kWineFileArchive},
    {"system.txt", false, FILE_ATTRIBUTE_SYSTEM, kAttrSystem, kWineFileArchive},
    {"hidden system.txt", false, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
     kAttrHidden | kAttrSystem, kWineFileArchive},
    {"readonly.txt", false, FILE_ATTRIBUTE_READONLY, kAttrReadOnly, kWineFileArchive},
    {"فایل.txt", false, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, kAttrHidden | kAttrArchive,
     nullptr},
    {"folder", true, FILE_ATTRIBUTE_NORMAL, kAttrDirectory, nullptr},
    {"archived folder", true, FILE_ATTRIBUTE_ARCHIVE, kAttrDirectory | kAttrArchive,
     kWineFolderBits},
    {"readonly folder", true, FILE_ATTRIBUTE_READONLY, kAttrDirectory | kAttrReadOnly,
     kWineFolderBits},
    {"hidden folder", true, FILE_ATTRIBUTE_HIDDEN, kAttrDirectory | kAttrHidden, nullptr},
    {"system folder", true, FILE_ATTRIBUTE_SYSTEM, kAttrDirectory | kAttrSystem, nullptr},
    {"پوشه", true, FILE_ATTRIBUTE_NORMAL, kAttrDirectory, nullptr},
};

TEST(Win32ListDirectory, ReportsEveryEntryWithItsAttributeWord) {
    ScratchFolder scratch;
    for (const AttributeCase& item : kAttributeCases) {
        const std::string path = scratch / item.name;
        if (item.folder)
            test::MakeFolder(path);
        else
            test::WriteBytes(path, "abc");
        test::SetAttributes(path, item.set);
    }

    Win32Platform platform;
    std::vector<FindEntry> entries;
    ASSERT_TRUE(platform.ListDirectory(scratch / "*.*", entries));

    EXPECT_NE(Find(entries, "."), nullptr);
    EXPECT_NE(Find(entries, ".."), nullptr);
    EXPECT_EQ(entries.size(), std::size(kAttributeCases) + 2);
    // The bits a folder search with a mask tests must be right everywhere.
    const uint32_t maskBits = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;
    for (const AttributeCase& item : kAttributeCases) {
        const FindEntry* entry = Find(entries, item.name);
        ASSERT_NE(entry, nullptr) << item.name;
        EXPECT_EQ(entry->attributes & maskBits, item.listed & maskBits) << item.name;
        test::ExpectUnlessWineGap(entry->attributes == item.listed,
                                  item.wineGap && test::RunningOnWine(),
                                  std::string(item.name) + " listed with its exact attributes" +
                                      (item.wineGap ? std::string(": ") + item.wineGap : ""));
        if (!item.folder) {
            EXPECT_EQ(entry->size, 3) << item.name;
        }
    }
}

TEST(Win32ListDirectory, ReportsTheFull64BitSize) {
    ScratchFolder scratch;
    const std::string path = scratch / "large.bin";
    const HANDLE file = CreateFileW(FileSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Sparse where the file system allows it, so the test costs no disk space.
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = 0x100000005LL;
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);

    Win32Platform platform;
    std::vector<FindEntry> entries;
    ASSERT_TRUE(platform.ListDirectory(scratch / "*.*", entries));
    const FindEntry* entry = Find(entries, "large.bin");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->size, 0x100000005LL);

    uint32_t error = 0;
    const auto opened = platform.OpenFile(path, FileAccess::ReadExclusive, error);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Size(), 0x100000005LL);
}

TEST(Win32ListDirectory, MissingFolderCannotBeSearched) {
    ScratchFolder scratch;
    Win32Platform platform;
    std::vector<FindEntry> entries;
    EXPECT_FALSE(platform.ListDirectory(scratch / "missing\\*.*", entries));
}

TEST(Win32Exists, TellsFilesFromFolders) {
    ScratchFolder scratch;
    test::WriteBytes(scratch / "file.txt", "x");
    test::MakeFolder(scratch / "Folder");
    Win32Platform platform;

    EXPECT_TRUE(platform.FileExists(scratch / "file.txt"));
    EXPECT_TRUE(platform.FileExists(scratch / "FILE.TXT"));
    EXPECT_FALSE(platform.FileExists(scratch / "Folder"));
    EXPECT_FALSE(platform.FileExists(scratch / "missing.txt"));
    EXPECT_TRUE(platform.DirectoryExists(scratch / "folder"));
    EXPECT_FALSE(platform.DirectoryExists(scratch / "file.txt"));
    EXPECT_FALSE(platform.DirectoryExists(scratch / "missing"));
}

// Another program holds the source open: whatever sharing it allows, the exclusive open fails
// with a sharing violation that the system can put into words.
TEST(Win32OpenFile, ReadExclusiveFailsWhileAnotherHandleIsOpen) {
    ScratchFolder scratch;
    const std::string path = scratch / "held.txt";
    test::WriteBytes(path, "content");
    Win32Platform platform;

    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ},
                              DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}}) {
        test::HeldFile held(path, share);
        uint32_t error = 0;
        EXPECT_EQ(platform.OpenFile(path, FileAccess::ReadExclusive, error), nullptr) << share;
        EXPECT_EQ(error, kErrorSharingViolation) << share;
        EXPECT_FALSE(platform.SystemMessage(error).empty());
    }

    uint32_t error = 0;
    const auto file = platform.OpenFile(path, FileAccess::ReadExclusive, error);
    ASSERT_NE(file, nullptr) << "open once the other handle is closed";
    EXPECT_EQ(error, 0u);
    char buffer[16];
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 7u);
    EXPECT_EQ(std::string(buffer, 7), "content");
}

TEST(Win32OpenFile, ExclusiveHandleKeepsOthersOut) {
    ScratchFolder scratch;
    const std::string path = scratch / "mine.txt";
    test::WriteBytes(path, "x");
    Win32Platform platform;
    for (const FileAccess access : {FileAccess::ReadExclusive, FileAccess::CreateExclusive}) {
        uint32_t error = 0;
        const auto file = platform.OpenFile(path, access, error);
        ASSERT_NE(file, nullptr);
        const HANDLE other =
            CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
        if (other != INVALID_HANDLE_VALUE)
            CloseHandle(other);
    }
}

TEST(Win32OpenFile, MissingSourceGivesFileNotFound) {
    ScratchFolder scratch;
    Win32Platform platform;
    uint32_t error = 0;
    EXPECT_EQ(platform.OpenFile(scratch / "missing.txt", FileAccess::ReadExclusive, error),
              nullptr);
    EXPECT_EQ(error, kErrorFileNotFound);
}

TEST(Win32OpenFile, CreateExclusiveEmptiesAndRewritesAnOrdinaryFile) {
    ScratchFolder scratch;
    const std::string path = scratch / "target.txt";
    test::WriteBytes(path, "a much longer old content");
    Win32Platform platform;
    {
        uint32_t error = 0;
        const auto file = platform.OpenFile(path, FileAccess::CreateExclusive, error);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->Size(), 0);
        EXPECT_EQ(file->Write("new", 3), 3u);
        EXPECT_EQ(file->Size(), 3);
    }
    EXPECT_EQ(test::ReadBytes(path), "new");
}

// CREATE_ALWAYS with normal attributes refuses a folder and an existing read-only, hidden or
// system file.
// Wine refuses a read-only one through the Unix permissions, which the superuser passes.
TEST(Win32OpenFile, CreateExclusiveRefusesProtectedFiles) {
    struct ProtectedCase {
        DWORD attributes;
        bool wineGap;
    };
    const ProtectedCase cases[] = {
        {FILE_ATTRIBUTE_READONLY, test::RunningOnWineAsRoot()},
        {FILE_ATTRIBUTE_HIDDEN, test::RunningOnWine()},
        {FILE_ATTRIBUTE_SYSTEM, test::RunningOnWine()},
    };
    ScratchFolder scratch;
    Win32Platform platform;
    uint32_t error = 0;
    test::MakeFolder(scratch / "folder");
    EXPECT_EQ(platform.OpenFile(scratch / "folder", FileAccess::CreateExclusive, error), nullptr);
    EXPECT_EQ(error, kErrorAccessDenied) << "a folder of that name";
    for (const ProtectedCase& item : cases) {
        const std::string path = scratch / ("protected" + std::to_string(item.attributes));
        test::WriteBytes(path, "old");
        test::SetAttributes(path, item.attributes);
        const bool refused = platform.OpenFile(path, FileAccess::CreateExclusive, error) == nullptr;
        test::SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
        const bool kept = test::ReadBytes(path) == "old";
        test::ExpectUnlessWineGap(refused && error == kErrorAccessDenied && kept, item.wineGap,
                                  "CREATE_ALWAYS refuses a file with attributes " +
                                      std::to_string(item.attributes));
    }
}

TEST(Win32SystemMessage, GivesTrimmedSystemTexts) {
    Win32Platform platform;
    for (const uint32_t error :
         {kErrorFileNotFound, kErrorPathNotFound, kErrorAccessDenied, kErrorSharingViolation}) {
        const std::string text = platform.SystemMessage(error);
        ASSERT_FALSE(text.empty()) << error;
        EXPECT_EQ(std::string(" \t\r\n").find(text.back()), std::string::npos)
            << "trailing white space in \"" << text << "\"";
    }
}

struct MoveCase {
    const char* what;
    bool replace;
    bool destinationExists;
    DWORD destinationHeldWithShare; // ~0u: not held
    bool moves;
};

TEST(Win32MoveFile, ReplacesOnlyWhenAskedAndNeverAFileHeldOpen) {
    const DWORD kNotHeld = ~DWORD{0};
    const MoveCase cases[] = {
        {"to a new name", false, false, kNotHeld, true},
        {"over an existing file without replace", false, true, kNotHeld, false},
        {"over an existing file with replace", true, true, kNotHeld, true},
        {"over a file held open without sharing", true, true, 0, false},
        {"over a file held open with read sharing", true, true, FILE_SHARE_READ, false},
    };
    Win32Platform platform;
    for (const MoveCase& item : cases) {
        ScratchFolder scratch;
        const std::string from = scratch / "Vorkalindex.DAT";
        const std::string to = scratch / "Vorkalindex.EXE";
        test::WriteBytes(from, "new");
        if (item.destinationExists)
            test::WriteBytes(to, "old");
        bool moved = false;
        {
            std::unique_ptr<test::HeldFile> held;
            if (item.destinationHeldWithShare != kNotHeld)
                held = std::make_unique<test::HeldFile>(to, item.destinationHeldWithShare);
            moved = platform.MoveFile(from, to, item.replace);
        }
        EXPECT_EQ(moved, item.moves) << item.what;
        EXPECT_EQ(test::ReadBytes(to), item.moves ? "new" : "old") << item.what;
        EXPECT_EQ(platform.FileExists(from), !item.moves) << item.what;
    }
}

TEST(Win32Folders, CreateOneLevelAndDelete) {
    ScratchFolder scratch;
    Win32Platform platform;
    EXPECT_TRUE(platform.CreateDirectory(scratch / "one"));
    EXPECT_FALSE(platform.CreateDirectory(scratch / "one"));
    EXPECT_FALSE(platform.CreateDirectory(scratch / "missing\\two"));
    EXPECT_TRUE(platform.DirectoryExists(scratch / "one"));

    test::WriteBytes(scratch / "one\\file.txt", "x");
    EXPECT_TRUE(platform.DeleteFile(scratch / "one\\file.txt"));
    EXPECT_FALSE(platform.DeleteFile(scratch / "one\\file.txt"));
    EXPECT_FALSE(platform.FileExists(scratch / "one\\file.txt"));
}

TEST(Win32CurrentFolder, SetsAndResolvesAgainstIt) {
    ScratchFolder scratch;
    test::MakeFolder(scratch / "CAB");
    Win32Platform platform;
    const std::string previous = platform.CurrentDirectory();

    ASSERT_TRUE(platform.SetCurrentDirectory(scratch / "CAB"));
    EXPECT_EQ(platform.CurrentDirectory(), scratch / "CAB");
    EXPECT_EQ(platform.FullPath("docs\\readme.txt"), scratch / "CAB\\docs\\readme.txt");
    ASSERT_TRUE(platform.SetCurrentDirectory(".."));
    EXPECT_EQ(platform.CurrentDirectory(), scratch.Path());
    EXPECT_FALSE(platform.SetCurrentDirectory(scratch / "missing"));
    EXPECT_EQ(platform.CurrentDirectory(), scratch.Path());

    ASSERT_TRUE(platform.SetCurrentDirectory(previous));
}

TEST(Win32System, WindowsFolderAndVersion) {
    Win32Platform platform;
    const std::string windows = platform.WindowsDirectory();
    EXPECT_TRUE(platform.DirectoryExists(windows)) << windows;
    EXPECT_EQ(windows.substr(1, 2), ":\\");
    EXPECT_GE(platform.Version() & 0xFF, 5u);
}

} // namespace
} // namespace vorkal

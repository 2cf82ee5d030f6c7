// Files and folders through Win32Platform against the real file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// Compares names byte for byte, so case counts here, and returns the first match or null. The
// pointer leads into the caller's vector and holds only until that vector changes.
const FindEntry* Find(const std::vector<FindEntry>& entries, const std::string& name) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const FindEntry& entry) { return entry.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

// Wine keeps the hidden, system and read-only bits of files, but reports the archive bit on
// every file and keeps neither the archive nor the read-only bit of a folder.
const char kWineFileArchive[] = "every file carries the archive bit";
const char kWineFolderBits[] = "a folder keeps no archive or read-only bit";

// One entry to create and the attribute word its listing must carry.
struct AttributeCase {
    const char* name;
    bool folder;
    DWORD set; // given to SetFileAttributesW after creation
    // The whole word, not just the bits that were set: "archived folder" is given the archive bit
    // alone, yet must be listed with the directory bit as well.
    uint32_t listed;
    const char* wineGap; // what Wine reports differently, if anything
};

// All rows are created side by side in one folder, so the names must differ by more than case.
// FILE_ATTRIBUTE_NORMAL lists as 0x80 for a file, but as the bare directory bit for a folder. The
// two Persian names take the listing through characters outside ASCII.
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

// Creates every row first and lists the folder once, then checks each entry twice: the mask bits
// strictly, the full word with allowance for the known gaps.
TEST(Win32ListDirectory, ReportsEveryEntryWithItsAttributeWord) {
    ScratchFolder scratch;
    for (const AttributeCase& item : kAttributeCases) {
        const std::string path = scratch / item.name;
        if (item.folder)
            test::MakeFolder(path);
        else
            test::WriteBytes(path, "abc");
        // Attributes come after the content, since a file that is already read-only could not be
        // opened for writing.
        test::SetAttributes(path, item.set);
    }

    Win32Platform platform;
    std::vector<FindEntry> entries;
    ASSERT_EQ(platform.ListDirectory(scratch / "*.*", entries), 0u);

    EXPECT_NE(Find(entries, "."), nullptr);
    EXPECT_NE(Find(entries, ".."), nullptr);
    // The folder's own "." and ".." come on top of the table: 13 rows make 15 entries. A stray or
    // doubled entry fails here even if every name is found.
    EXPECT_EQ(entries.size(), std::size(kAttributeCases) + 2);
    // The bits a folder search with a mask tests must be right everywhere.
    const uint32_t maskBits = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;
    for (const AttributeCase& item : kAttributeCases) {
        const FindEntry* entry = Find(entries, item.name);
        ASSERT_NE(entry, nullptr) << item.name;
        // On Wine "plain.txt" may come back with the archive bit instead of 0x80; under the mask
        // both sides are 0, so this still holds.
        EXPECT_EQ(entry->attributes & maskBits, item.listed & maskBits) << item.name;
        EXPECT_TRUE(entry->exactName) << item.name;
        // The gap counts only if the row names one and the test runs on Wine. A row with a null
        // wineGap must match exactly there too.
        test::ExpectUnlessWineGap(entry->attributes == item.listed,
                                  item.wineGap && test::RunningOnWine(),
                                  std::string(item.name) + " listed with its exact attributes" +
                                      (item.wineGap ? std::string(": ") + item.wineGap : ""));
        if (!item.folder) {
            EXPECT_EQ(entry->size, 3) << item.name;
        }
    }
}

// The size needs more than 32 bits: 0x100000005 is 4 GiB plus 5 bytes, so a lost high half would
// show up as 5. The listing and the open file must both report it in full.
TEST(Win32ListDirectory, ReportsTheFull64BitSize) {
    ScratchFolder scratch;
    const std::string path = scratch / "large.bin";
    const HANDLE file = CreateFileW(FileSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Sparse where the file system allows it, so the test costs no disk space.
    DWORD returned = 0;
    // The result is ignored on purpose: where sparse files are not supported, the file is simply
    // an ordinary one and the size checks are the same.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = 0x100000005LL;
    // SetEndOfFile puts the end at the current file pointer, so the pointer has to be moved first.
    // No data is written.
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    // This handle shares nothing, so it must be closed before OpenFile below can open the same
    // path.
    CloseHandle(file);

    Win32Platform platform;
    std::vector<FindEntry> entries;
    ASSERT_EQ(platform.ListDirectory(scratch / "*.*", entries), 0u);
    const FindEntry* entry = Find(entries, "large.bin");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->size, 0x100000005LL);

    uint32_t error = 0;
    const auto opened = platform.OpenFile(path, FileAccess::ReadShared, error);
    ASSERT_NE(opened, nullptr);
    // Starts from a nonzero value, so the check for 0 proves that Size itself clears the code on
    // success.
    error = 1;
    EXPECT_EQ(opened->Size(error), 0x100000005LL);
    EXPECT_EQ(error, 0u);
}

// A search pattern with the code and the number of entries it must give.
struct ListingCase {
    const char* what;
    const char* pattern; // below the scratch folder, which holds "file.txt" and "empty\"
    uint32_t error;
    // Counts "." and ".." where the pattern matches them.
    size_t entries;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name in
// place of its raw bytes.
void PrintTo(const ListingCase& item, std::ostream* out) {
    *out << item.what;
}

class Win32ListDirectoryOutcome : public ::testing::TestWithParam<ListingCase> {};

// A folder that is not there is told apart from one that holds nothing matching.
TEST_P(Win32ListDirectoryOutcome, GivesTheSystemsCodeAndTheEntriesRead) {
    const ListingCase& item = GetParam();
    ScratchFolder scratch;
    test::WriteBytes(scratch / "file.txt", "x");
    test::MakeFolder(scratch / "empty");
    Win32Platform platform;
    // Starts with three blank entries, so the count also shows that old contents are dropped, not
    // added to, even when the listing fails.
    std::vector<FindEntry> entries(3);
    EXPECT_EQ(platform.ListDirectory(scratch / item.pattern, entries), item.error);
    EXPECT_EQ(entries.size(), item.entries);
}

// An existing folder without a match is a success with no entries, while "*.*" in that same empty
// folder still gives 2, "." and "..". At the top "*.txt" gives 1, as the folder "empty" does not
// match. The case names become part of the test names, so they must hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32ListDirectoryOutcome,
    ::testing::Values(ListingCase{"MissingFolder", "missing\\*.*", kErrorPathNotFound, 0},
                      ListingCase{"MissingParents", "missing\\deeper\\*.*", kErrorPathNotFound, 0},
                      ListingCase{"NothingMatches", "empty\\*.txt", 0, 0},
                      ListingCase{"EmptyFolder", "empty\\*.*", 0, 2},
                      ListingCase{"OneFile", "*.txt", 0, 1}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.what; });

// A folder that is there but cannot be read is not mistaken for one that is missing. The runner
// names one where it can make one.
TEST(Win32ListDirectory, UnreadableFolderIsNotMissing) {
    const char* folder = std::getenv("VORKAL_UNREADABLE_FOLDER");
    // Unset and empty both mean that there is no such folder. The second variable can carry the
    // runner's reason, which is then shown in the skip message.
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "no folder that cannot be read is known here: "
                     << (std::getenv("VORKAL_UNREADABLE_FOLDER_MISSING")
                             ? std::getenv("VORKAL_UNREADABLE_FOLDER_MISSING")
                             : "the runner named none");
    Win32Platform platform;
    std::vector<FindEntry> entries;
    const uint32_t error = platform.ListDirectory(std::string(folder) + "\\*.*", entries);
    // The exact code is left open. It only must not be success or one of the two codes that mean
    // missing, and the system must have a text for it.
    EXPECT_NE(error, 0u);
    EXPECT_NE(error, kErrorPathNotFound);
    EXPECT_NE(error, kErrorFileNotFound);
    EXPECT_FALSE(platform.SystemMessage(error).empty()) << error;
}

// A name with half of a UTF-16 pair has no UTF-8 form: the entry says its name is not exact.
TEST(Win32ListDirectory, NameWithAnUnpairedHalfIsMarkedInexact) {
    ScratchFolder scratch;
    // 0xD800 is the first half of a surrogate pair, and the dot after it is no second half. The
    // dot also ends the hex escape, as it is no hex digit.
    const std::wstring name = L"half\xD800.txt";
    // Only the folder part goes through ToUtf16. The name is added as UTF-16 directly, because no
    // UTF-8 string could stand for it.
    const std::wstring path = ToUtf16(scratch.Path()) + L"\\" + name;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "the file system refuses a name with an unpaired UTF-16 half (error "
                     << GetLastError() << ")";
    CloseHandle(file);
    test::WriteBytes(scratch / "plain.txt", "x");

    Win32Platform platform;
    std::vector<FindEntry> entries;
    ASSERT_EQ(platform.ListDirectory(scratch / "*.*", entries), 0u);
    // Two files plus "." and "..": the odd name must still be listed, not left out.
    ASSERT_EQ(entries.size(), 4u);
    size_t inexact = 0;
    for (const FindEntry& entry : entries) {
        if (!entry.exactName)
            ++inexact;
    }
    // Wine's Unix file names are UTF-8 and keep no unpaired half; it stores another name.
    WIN32_FIND_DATAW data;
    // Asks the system directly which name it stored, so that a changed name on disk can be told
    // from a mistake in the listing.
    const HANDLE find = FindFirstFileW(path.c_str(), &data);
    const bool keptExactly = find != INVALID_HANDLE_VALUE && name == data.cFileName;
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    // Both must hold: the system kept the name as given, and exactly one of the four entries is
    // marked inexact.
    test::ExpectUnlessWineGap(keptExactly && inexact == 1,
                              "a name with an unpaired UTF-16 half is kept and listed inexact");
    // The mark belongs to the one entry and must not spread to its neighbours.
    const FindEntry* plain = Find(entries, "plain.txt");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->exactName);
}

// Each check masks the word down to the bits in question, so others, such as the archive bit, do
// not matter. The folder must also not pass for a reparse point.
TEST(Win32FileAttributes, OfTheEntryItselfOrNone) {
    ScratchFolder scratch;
    test::WriteBytes(scratch / "hidden.txt", "x");
    test::SetAttributes(scratch / "hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    test::MakeFolder(scratch / "folder");
    Win32Platform platform;

    EXPECT_EQ(platform.FileAttributes(scratch / "hidden.txt") & (kAttrHidden | kAttrDirectory),
              kAttrHidden);
    EXPECT_EQ(platform.FileAttributes(scratch / "folder") & (kAttrDirectory | kAttrReparsePoint),
              kAttrDirectory);
    // A missing last part and a missing parent give the same value; unlike a listing, this call
    // does not tell them apart.
    EXPECT_EQ(platform.FileAttributes(scratch / "missing"), kNoAttributes);
    EXPECT_EQ(platform.FileAttributes(scratch / "missing\\deeper"), kNoAttributes);
}

// Each call answers false for the other kind as well as for a missing name. Names are looked up
// without regard to case: "FILE.TXT" finds "file.txt" and "folder" finds "Folder".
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
// A file of the medium opens beside other readers, as many machines read one share, but never
// beside a handle that may write it or that shares nothing.
TEST(Win32OpenFile, ReadSharedOpensBesideReadersOnly) {
    ScratchFolder scratch;
    const std::string path = scratch / "held.txt";
    test::WriteBytes(path, "content");
    Win32Platform platform;

    // How the other program holds the file, and whether our open must then succeed.
    struct Other {
        DWORD access;
        DWORD share;
        bool opens;
    };
    const DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Windows checks sharing both ways. The first row fails because the other handle shares
    // nothing. The last fails although it shares everything, because our open does not accept a
    // handle with write access.
    for (const Other& other :
         {Other{GENERIC_READ, 0, false}, Other{GENERIC_READ, FILE_SHARE_READ, true},
          Other{GENERIC_READ, all, true}, Other{GENERIC_WRITE, all, false}}) {
        // Lives for one round only, so each row, and the open after the loop, meets no handle left
        // from an earlier one.
        test::HeldFile held(path, other.share, other.access);
        uint32_t error = 0;
        const auto file = platform.OpenFile(path, FileAccess::ReadShared, error);
        EXPECT_EQ(file != nullptr, other.opens) << other.access << " " << other.share;
        if (!other.opens) {
            EXPECT_EQ(error, kErrorSharingViolation) << other.access << " " << other.share;
        }
    }

    uint32_t error = 0;
    const auto file = platform.OpenFile(path, FileAccess::ReadShared, error);
    ASSERT_NE(file, nullptr) << "open once the other handle is closed";
    char buffer[16];
    // The buffer has room for 16 bytes, but Read returns the 7 that the file holds.
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 7u);
    EXPECT_EQ(std::string(buffer, 7), "content");
}

// While the program reads a medium file or writes a new one, nobody may write it.
TEST(Win32OpenFile, OurHandlesKeepWritersOut) {
    ScratchFolder scratch;
    const std::string path = scratch / "mine.txt";
    test::WriteBytes(path, "x");
    Win32Platform platform;
    for (const FileAccess access : {FileAccess::ReadShared, FileAccess::CreateNew}) {
        // CreateNew refuses a name that exists, so it needs one of its own; ReadShared needs the
        // file written above.
        const std::string name = access == FileAccess::CreateNew ? scratch / "new.txt" : path;
        uint32_t error = 0;
        const auto file = platform.OpenFile(name, access, error);
        ASSERT_NE(file, nullptr);
        // The second open shares everything and the file exists, so only the sharing mode of our
        // own handle can turn it away.
        const HANDLE other = CreateFileW(FileSystemPath(name).c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
        if (other != INVALID_HANDLE_VALUE)
            CloseHandle(other);
    }
}

// The folder exists and only the file is missing, so the code must be the one for a file, not for
// a path.
TEST(Win32OpenFile, MissingSourceGivesFileNotFound) {
    ScratchFolder scratch;
    Win32Platform platform;
    uint32_t error = 0;
    EXPECT_EQ(platform.OpenFile(scratch / "missing.txt", FileAccess::ReadShared, error), nullptr);
    EXPECT_EQ(error, kErrorFileNotFound);
}

TEST(Win32OpenFile, CreateNewMakesAnEmptyFileForReadingAndWriting) {
    ScratchFolder scratch;
    const std::string path = scratch / "target.txt";
    Win32Platform platform;
    {
        // The handle lives only in this block, so the bytes are read back after it is closed. The
        // code starts at 1 to show that a successful open sets it to 0.
        uint32_t error = 1;
        const auto file = platform.OpenFile(path, FileAccess::CreateNew, error);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(file->Size(error), 0);
        EXPECT_EQ(file->Write("new", 3), 3u);
        EXPECT_EQ(file->Size(error), 3);
    }
    EXPECT_EQ(test::ReadBytes(path), "new");
    EXPECT_EQ(platform.FileAttributes(path) & (kAttrReadOnly | kAttrHidden | kAttrSystem), 0u);
}

// What already stands under the name when CreateNew is tried.
struct ExistingNameCase {
    const char* what;
    bool folder;
    DWORD attributes;
};

void PrintTo(const ExistingNameCase& item, std::ostream* out) {
    *out << item.what;
}

class Win32CreateNew : public ::testing::TestWithParam<ExistingNameCase> {};

// Whatever has the name, it is neither opened nor changed.
TEST_P(Win32CreateNew, RefusesAnExistingName) {
    const ExistingNameCase& item = GetParam();
    ScratchFolder scratch;
    const std::string path = scratch / "existing";
    if (item.folder)
        test::MakeFolder(path);
    else
        test::WriteBytes(path, "old");
    // Set after the content is written, as a read-only file would refuse the write.
    test::SetAttributes(path, item.attributes);
    Win32Platform platform;

    uint32_t error = 0;
    EXPECT_EQ(platform.OpenFile(path, FileAccess::CreateNew, error), nullptr);
    // One code for every case: a folder, or a file with special attributes, must not turn into an
    // access error.
    EXPECT_EQ(error, kErrorFileExists);
    // Takes the case's bits off again, since Windows refuses to delete a file that is still
    // read-only.
    test::SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
    if (!item.folder) {
        EXPECT_EQ(test::ReadBytes(path), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32CreateNew,
    ::testing::Values(ExistingNameCase{"PlainFile", false, FILE_ATTRIBUTE_NORMAL},
                      ExistingNameCase{"ReadOnlyFile", false, FILE_ATTRIBUTE_READONLY},
                      ExistingNameCase{"HiddenFile", false, FILE_ATTRIBUTE_HIDDEN},
                      ExistingNameCase{"SystemFile", false, FILE_ATTRIBUTE_SYSTEM},
                      ExistingNameCase{"Folder", true, FILE_ATTRIBUTE_NORMAL}),
    [](const ::testing::TestParamInfo<ExistingNameCase>& info) { return info.param.what; });

// System message texts normally end with a line break, which must be gone here. The check for an
// empty text has to stop the test, because back() needs at least one character.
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

// Any error code at all, for moves that Windows and Wine refuse with different ones.
constexpr uint32_t kSomeError = ~uint32_t{0};

// One move: what stands at the destination, who holds it, and the expected result.
struct MoveCase {
    const char* what;
    bool replace;
    bool destinationExists;
    DWORD destinationHeldWithShare; // ~0u: not held
    uint32_t error;                 // 0 when it moves
};

TEST(Win32MoveFile, ReplacesOnlyWhenAskedAndNeverAFileHeldOpen) {
    // All bits set stands for "not held", because 0 is a real value here: a handle that shares
    // nothing.
    const DWORD kNotHeld = ~DWORD{0};
    const MoveCase cases[] = {
        {"to a new name", false, false, kNotHeld, 0},
        {"over an existing file without replace", false, true, kNotHeld, kErrorAlreadyExists},
        {"over an existing file with replace", true, true, kNotHeld, 0},
        {"over a file held open without sharing", true, true, 0, kSomeError},
        {"over a file held open with read sharing", true, true, FILE_SHARE_READ, kSomeError},
    };
    Win32Platform platform;
    for (const MoveCase& item : cases) {
        // A fresh folder for each case, so no file from an earlier move can decide a later one.
        ScratchFolder scratch;
        const std::string from = scratch / "Vorkalindex.DAT";
        const std::string to = scratch / "Vorkalindex.EXE";
        test::WriteBytes(from, "new");
        if (item.destinationExists)
            test::WriteBytes(to, "old");
        uint32_t error = 0;
        {
            // The block ends the hold right after the move. With share mode 0 the destination
            // could not be opened for the read below while it was still held.
            std::unique_ptr<test::HeldFile> held;
            if (item.destinationHeldWithShare != kNotHeld)
                held = std::make_unique<test::HeldFile>(to, item.destinationHeldWithShare);
            error = platform.MoveFile(from, to, item.replace);
        }
        const bool moves = item.error == 0;
        // kSomeError is never compared itself; it only asks for some code other than 0.
        if (item.error == kSomeError) {
            EXPECT_NE(error, 0u) << item.what;
        } else {
            EXPECT_EQ(error, item.error) << item.what;
        }
        // A refused move must leave both files as they were: the destination still reads "old" and
        // the source is still there. A move that works leaves "new" at the destination and no
        // source.
        EXPECT_EQ(test::ReadBytes(to), moves ? "new" : "old") << item.what;
        EXPECT_EQ(platform.FileExists(from), !moves) << item.what;
    }
}

TEST(Win32Folders, CreateOneLevelAndDiscardAFileThroughItsHandle) {
    ScratchFolder scratch;
    Win32Platform platform;
    EXPECT_TRUE(platform.CreateDirectory(scratch / "one"));
    // A folder that exists already counts as a failure, and so does one whose parent is missing:
    // the parent is not created along the way.
    EXPECT_FALSE(platform.CreateDirectory(scratch / "one"));
    EXPECT_FALSE(platform.CreateDirectory(scratch / "missing\\two"));
    EXPECT_TRUE(platform.DirectoryExists(scratch / "one"));

    test::WriteBytes(scratch / "one\\file.txt", "x");
    uint32_t error = 0;
    auto entry = platform.OpenFile(scratch / "one\\file.txt", FileAccess::ExistingEntry, error);
    ASSERT_TRUE(entry) << error;
    EXPECT_TRUE(entry->IsPlainFile());
    EXPECT_EQ(entry->Discard(), 0u);
    // Windows may keep a discarded file's name until its last handle is closed, so the handle goes
    // before the check that the file is gone.
    entry.reset();
    EXPECT_FALSE(platform.FileExists(scratch / "one\\file.txt"));
    // The folder itself opens as an entry too, and is no plain file.
    auto folder = platform.OpenFile(scratch / "one", FileAccess::ExistingEntry, error);
    ASSERT_TRUE(folder) << error;
    EXPECT_FALSE(folder->IsPlainFile());
}

TEST(Win32CurrentFolder, SetsAndResolvesAgainstIt) {
    ScratchFolder scratch;
    test::MakeFolder(scratch / "CAB");
    Win32Platform platform;
    // The current folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const std::string previous = platform.CurrentDirectory();

    ASSERT_TRUE(platform.SetCurrentDirectory(scratch / "CAB"));
    EXPECT_EQ(platform.CurrentDirectory(), scratch / "CAB");
    // Neither "docs" nor the file exists: the path is resolved against the current folder without
    // a look at the disk for its parts.
    EXPECT_EQ(platform.FullPath("docs\\readme.txt"), scratch / "CAB\\docs\\readme.txt");
    ASSERT_TRUE(platform.SetCurrentDirectory(".."));
    EXPECT_EQ(platform.CurrentDirectory(), scratch.Path());
    // A failed change must leave the current folder where it was.
    EXPECT_FALSE(platform.SetCurrentDirectory(scratch / "missing"));
    EXPECT_EQ(platform.CurrentDirectory(), scratch.Path());

    // Also leaves the scratch folder free to be removed, as Windows does not delete a folder that
    // is a process's current one.
    ASSERT_TRUE(platform.SetCurrentDirectory(previous));
}

TEST(Win32System, WindowsFolderAndVersion) {
    Win32Platform platform;
    const std::string windows = platform.WindowsDirectory();
    EXPECT_TRUE(platform.DirectoryExists(windows)) << windows;
    // Skips the drive letter, which may differ: "C:\Windows" gives ":\" from its second and third
    // characters.
    EXPECT_EQ(windows.substr(1, 2), ":\\");
    // Looks at the low byte alone, where the Win32 GetVersion layout keeps the major version; the
    // bits above it are not tested.
    EXPECT_GE(platform.Version() & 0xFF, 5u);
}

} // namespace
} // namespace vorkal

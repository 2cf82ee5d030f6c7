// The fake's own behaviour, where the engine's tests rely on it matching Windows.
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

#include "engine/core/InstallError.h"

namespace vorkal {
namespace {

// Runs an in-memory FakeWindows through files, folders, links, access lists, the registry,
// libraries and shell calls, and compares results with fixed codes and contents. Each test builds
// its own instance, seeds it with setup calls, makes the call under test and then inspects the
// state left behind, so tests share nothing. A call reports failure as a nonzero code, or as a
// null handle or false, often with an error out parameter. Handles affect what later calls may do,
// so where one is released in a test matters. Table tests pair a case struct with a PrintTo that
// shows its name in failure output.
std::vector<std::string> Names(FakeWindows& windows, const std::string& pattern) {
    std::vector<FindEntry> entries;
    EXPECT_EQ(windows.ListDirectory(pattern, entries), 0u) << pattern;
    std::vector<std::string> names;
    for (const FindEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Sizes the buffer from the file, then cuts it to the count that Read returns, so a short read
// gives a shorter string and no padding zeros. The path must name a file that can be opened for
// shared reading, since the handle is used straight after the check.
std::string ReadAll(FakeWindows& windows, const std::string& path) {
    uint32_t error = 0;
    auto file = windows.OpenFile(path, FileAccess::ReadShared, error);
    EXPECT_TRUE(file) << path << " error " << error;
    std::string bytes(static_cast<size_t>(file->Size(error)), '\0');
    bytes.resize(file->Read(bytes.data(), bytes.size()));
    return bytes;
}

TEST(FakeWindowsTest, StartsWithDriveCAndTheWindowsFolders) {
    FakeWindows windows;
    EXPECT_EQ(windows.WindowsDirectory(), "C:\\WINDOWS");
    // As in the Win32 GetVersion result, the low byte is the major version; the mask drops the
    // minor version and build.
    EXPECT_EQ(windows.Version() & 0xFF, 5u);
    EXPECT_TRUE(windows.DirectoryExists("C:\\WINDOWS\\System32"));
    EXPECT_TRUE(windows.DirectoryExists("c:\\windows\\fonts"));
    // Drives are numbered from 1 for A, so 3 is C. Later tests count on these 5 GiB being free on
    // a new instance.
    EXPECT_EQ(windows.DiskFree(3), 5 * FakeWindows::kGiB);
    EXPECT_EQ(windows.DiskSize(3), 10 * FakeWindows::kGiB);
}

TEST(FakeWindowsTest, NamesIgnoreCaseButKeepIt) {
    FakeWindows windows;
    windows.AddFile("C:\\Data\\ReadMe.TXT", "x");
    EXPECT_TRUE(windows.FileExists("c:\\DATA\\readme.txt"));
    EXPECT_FALSE(windows.DirectoryExists("C:\\data\\readme.txt"));
    EXPECT_EQ(Names(windows, "C:\\data\\*.*"), (std::vector<std::string>{".", "..", "ReadMe.TXT"}));
    // The new name differs from the old one only in case, so it finds the file itself. That must
    // not count as a taken name, although replace is false.
    EXPECT_EQ(windows.MoveFile("C:\\Data\\readme.txt", "C:\\Data\\README.txt", false), 0u);
    EXPECT_EQ(windows.Tree("C:\\Data"), std::vector<std::string>{"README.txt"});
}

TEST(FakeWindowsTest, RelativePathsFollowTheCurrentFolder) {
    FakeWindows windows;
    windows.AddFile("C:\\one\\two\\f.txt", "x");
    ASSERT_TRUE(windows.SetCurrentDirectory("C:\\one\\two"));
    EXPECT_TRUE(windows.FileExists("f.txt"));
    EXPECT_TRUE(windows.FileExists(".\\..\\two\\f.txt"));
    EXPECT_TRUE(windows.DirectoryExists(".."));
    // From C:\one\two, one ".." leads to C:\one. A leading backslash keeps only the drive. Surplus
    // ".." steps stop at the root: three of them from two levels deep still give C:\x.
    EXPECT_EQ(windows.FullPath("..\\x"), "C:\\one\\x");
    EXPECT_EQ(windows.FullPath("\\x"), "C:\\x");
    EXPECT_EQ(windows.FullPath("..\\..\\..\\x"), "C:\\x");
    ASSERT_TRUE(windows.SetCurrentDirectory(".."));
    EXPECT_EQ(windows.CurrentDirectory(), "C:\\one");
    // A failed change must leave the current folder as it was, or later relative paths would
    // resolve somewhere else.
    EXPECT_FALSE(windows.SetCurrentDirectory("missing"));
    EXPECT_EQ(windows.CurrentDirectory(), "C:\\one");
}

TEST(FakeWindowsTest, RootListingHasNoDotEntries) {
    FakeWindows windows;
    // The drive has no free space, yet AddFile still works: seeding is not charged against the
    // free space as writes through a handle are.
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    windows.AddFile("D:\\a.txt", "x");
    EXPECT_EQ(Names(windows, "D:\\*.*"), std::vector<std::string>{"a.txt"});
}

TEST(FakeWindowsTest, SearchOrderIsSelectable) {
    FakeWindows windows;
    for (const char* name : {"b", "C", "a"}) {
        windows.AddFile(std::string("C:\\s\\") + name, "x");
    }
    // The names are chosen so that each order gives a different list. The default is the order of
    // adding. Sorted ignores case, as byte order would put "C" before "a". Reversed turns the
    // order of adding around, giving a, C, b, where a reversed sort would give C, b, a. The dot
    // entries stay in front each time.
    EXPECT_EQ(Names(windows, "C:\\s\\*.*"), (std::vector<std::string>{".", "..", "b", "C", "a"}));
    windows.SetSearchOrder(SearchOrder::Sorted);
    EXPECT_EQ(Names(windows, "C:\\s\\*.*"), (std::vector<std::string>{".", "..", "a", "b", "C"}));
    windows.SetSearchOrder(SearchOrder::Reversed);
    EXPECT_EQ(Names(windows, "C:\\s\\*.*"), (std::vector<std::string>{".", "..", "a", "C", "b"}));
}

// One failing open. The set-up is the same for each row, so the path and the access alone decide
// which error is due.
struct OpenCase {
    const char* name;
    const char* path;
    FileAccess access;
    uint32_t error;
};

// gtest finds this overload through the argument's namespace. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailureTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFailureTest, GivesTheSystemsErrorCode) {
    const OpenCase& c = GetParam();
    FakeWindows windows;
    windows.AddFile("C:\\d\\held.txt", "x");
    windows.HoldOpen("C:\\d\\held.txt");
    windows.AddDrive('E', FakeWindows::kGiB, FakeWindows::kGiB);
    // The drive still exists but has nothing in it, which must be told apart from a letter with no
    // drive: the first gives kErrorNotReady, the second kErrorPathNotFound.
    windows.RemoveMedium('E');
    uint32_t error = 0;
    EXPECT_EQ(windows.OpenFile(c.path, c.access, error), nullptr);
    EXPECT_EQ(error, c.error);
}

// A missing last name gives kErrorFileNotFound and a missing folder above it kErrorPathNotFound,
// even when the call would create the file. A folder opened as a file is access denied, while a
// file held by someone else is a sharing violation.
INSTANTIATE_TEST_SUITE_P(
    FakeWindowsTest, OpenFailureTest,
    ::testing::Values(
        OpenCase{"MissingFile", "C:\\d\\missing.txt", FileAccess::ReadShared, kErrorFileNotFound},
        OpenCase{"MissingFolder", "C:\\nowhere\\a.txt", FileAccess::ReadShared, kErrorPathNotFound},
        OpenCase{"CreateInAMissingFolder", "C:\\nowhere\\a.txt", FileAccess::CreateNew,
                 kErrorPathNotFound},
        OpenCase{"AFolder", "C:\\d", FileAccess::ReadShared, kErrorAccessDenied},
        OpenCase{"HeldFile", "C:\\d\\held.txt", FileAccess::ReadShared, kErrorSharingViolation},
        OpenCase{"NoSuchDrive", "Q:\\a.txt", FileAccess::ReadShared, kErrorPathNotFound},
        OpenCase{"DriveNotReady", "E:\\a.txt", FileAccess::CreateNew, kErrorNotReady},
        OpenCase{"BadCharacter", "C:\\d\\a?.txt", FileAccess::CreateNew, kErrorInvalidName}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST(FakeWindowsTest, RunningOrReadOnlyFilesAreNotDeletedOrReplaced) {
    FakeWindows windows;
    windows.AddFile("C:\\d\\ro.txt", "x", kAttrReadOnly);
    windows.AddFile("C:\\d\\running.exe", "x");
    windows.SetInUse("C:\\d\\running.exe");
    EXPECT_FALSE(windows.DeleteFile("C:\\d\\running.exe"));
    EXPECT_FALSE(windows.DeleteFile("C:\\d\\ro.txt"));
    // Replace is asked for, so the refusal is not about the name being taken but about the state
    // of the files involved.
    EXPECT_EQ(windows.MoveFile("C:\\d\\ro.txt", "C:\\d\\running.exe", true), kErrorAccessDenied);
    // FormatMessage ends its texts with a line break; the text expected here stops at the full
    // stop.
    EXPECT_EQ(windows.SystemMessage(kErrorSharingViolation),
              "The process cannot access the file because it is being used by another process.");
}

TEST(FakeWindowsTest, AFileOpenForReadingSharesOnlyReading) {
    FakeWindows windows;
    windows.AddFile("C:\\a.txt", "abc");
    uint32_t error = 0;
    auto first = windows.OpenFile("C:\\a.txt", FileAccess::ReadShared, error);
    ASSERT_TRUE(first);
    // This second handle is a temporary and closes at the end of the statement. The conflicts
    // below therefore come from the first handle alone.
    EXPECT_TRUE(windows.OpenFile("C:\\A.TXT", FileAccess::ReadShared, error));
    // ExistingEntry asks for more than reading, so it clashes with a reader that shares only
    // reading. The upper-case path shows that the clash belongs to the file and not to the
    // spelling.
    EXPECT_EQ(windows.OpenFile("C:\\A.TXT", FileAccess::ExistingEntry, error), nullptr);
    EXPECT_EQ(error, kErrorSharingViolation);
    EXPECT_NE(windows.MoveFile("C:\\a.txt", "C:\\b.txt", false), 0u);
    EXPECT_FALSE(windows.DeleteFile("C:\\a.txt"));
    // Closing the handle ends the sharing limits, and the read that follows shows that the refused
    // move and delete left the bytes alone.
    first.reset();
    EXPECT_EQ(ReadAll(windows, "C:\\a.txt"), "abc");
}

TEST(FakeWindowsTest, WritesTakeWholeAllocationUnits) {
    FakeWindows windows;
    windows.AddDrive('E', 10 * 4096 + 100, 3 * 4096 + 100); // a volume counts whole units
    // Drive 5 is E. The 100 odd bytes in each figure are less than a unit, so both the size and
    // the free space are rounded down.
    EXPECT_EQ(windows.DiskSize(5), 10 * 4096);
    EXPECT_EQ(windows.DiskFree(5), 3 * 4096);
    uint32_t error = 0;
    auto file = windows.OpenFile("E:\\a.txt", FileAccess::CreateNew, error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("z", 1), 1u);
    EXPECT_EQ(windows.DiskFree(5), 2 * 4096); // one byte takes a whole unit
    // The buffer is three units long, but only two units are still free. After 1 + 4095 bytes have
    // filled the first unit, the last write takes 8192 of its 12288 bytes, and the file ends at
    // 12288, which is three units.
    const std::string bytes(3 * 4096, 'z');
    EXPECT_EQ(file->Write(bytes.data(), 4095), 4095u);
    EXPECT_EQ(windows.DiskFree(5), 2 * 4096); // the rest of the unit was already taken
    EXPECT_EQ(file->Write(bytes.data(), bytes.size()), 2u * 4096); // full: a short write
    file.reset();
    EXPECT_EQ(windows.FileSize("E:\\a.txt"), 3 * 4096);
    EXPECT_EQ(windows.Free('E'), 0);
    EXPECT_TRUE(windows.DeleteFile("E:\\a.txt"));
    // Deleting gives back whole units, so the free space returns to its starting figure.
    EXPECT_EQ(windows.Free('E'), 3 * 4096);

    FakeDriveFormat small;
    // With units of 512 bytes the 1024 free bytes are two units. Writing 513 bytes needs both,
    // which leaves nothing free on drive 6, F.
    small.clusterSize = 512;
    windows.AddDrive('F', 4096, 1024, small);
    file = windows.OpenFile("F:\\b.txt", FileAccess::CreateNew, error);
    EXPECT_EQ(file->Write(bytes.data(), 513), 513u);
    EXPECT_EQ(windows.DiskFree(6), 0);
}

// One way for the name C:\d\x to be taken already. The function runs on the test's own instance,
// once the folder around it exists.
struct ExistingName {
    const char* name;
    std::function<void(FakeWindows&)> setUp;
};

void PrintTo(const ExistingName& c, std::ostream* os) {
    *os << c.name;
}

class CreateNewTest : public ::testing::TestWithParam<ExistingName> {};

TEST_P(CreateNewTest, NeverOpensWhatHasTheName) {
    FakeWindows windows;
    windows.AddFolder("C:\\d");
    GetParam().setUp(windows);
    // Taken after the row's set-up, so the later comparison shows that the refused create added
    // and removed no name.
    const std::vector<std::string> before = windows.Tree("C:\\d");
    uint32_t error = 0;
    EXPECT_EQ(windows.OpenFile("C:\\d\\x", FileAccess::CreateNew, error), nullptr);
    // The error is the same whatever holds the name. A held file or a folder would give a sharing
    // violation or access denied in a plain read, but CreateNew stops at the name.
    EXPECT_EQ(error, kErrorFileExists);
    EXPECT_EQ(windows.Tree("C:\\d"), before);
}

// The read-only row adds an upper-case X while the test opens a lower-case x, so it also covers
// names that match apart from case. The link row counts as taken by the link itself.
INSTANTIATE_TEST_SUITE_P(
    FakeWindowsTest, CreateNewTest,
    ::testing::Values(
        ExistingName{"File", [](FakeWindows& w) { w.AddFile("C:\\d\\x", "old"); }},
        ExistingName{"ReadOnlyFile",
                     [](FakeWindows& w) { w.AddFile("C:\\d\\X", "old", kAttrReadOnly); }},
        ExistingName{"HeldFile",
                     [](FakeWindows& w) {
                         w.AddFile("C:\\d\\x", "old");
                         w.HoldOpen("C:\\d\\x");
                     }},
        ExistingName{"Folder", [](FakeWindows& w) { w.AddFolder("C:\\d\\x"); }},
        ExistingName{"Link", [](FakeWindows& w) { w.AddLink("C:\\d\\x", "C:\\WINDOWS"); }}),
    [](const ::testing::TestParamInfo<ExistingName>& info) { return info.param.name; });

TEST(FakeWindowsTest, CreatedEntriesGetTheAttributesOfTheCallOnly) {
    FakeWindows windows;
    // The source has three attributes that a copy made by opening and writing must not pick up.
    windows.AddFile("C:\\src\\ro.txt", "abc", kAttrReadOnly | kAttrHidden | kAttrSystem);
    ASSERT_TRUE(windows.CreateDirectory("C:\\dst"));
    EXPECT_EQ(windows.FileAttributes("C:\\dst"), kAttrDirectory);
    uint32_t error = 0;
    auto copy = windows.OpenFile("C:\\dst\\ro.txt", FileAccess::CreateNew, error);
    ASSERT_TRUE(copy);
    const std::string bytes = ReadAll(windows, "C:\\src\\ro.txt");
    EXPECT_EQ(copy->Write(bytes.data(), bytes.size()), 3u);
    copy.reset();
    // A new file starts with the archive attribute alone. Read-only, hidden and system would have
    // to be set by a separate call.
    EXPECT_EQ(windows.FileAttributes("C:\\dst\\ro.txt"), kAttrArchive);
    EXPECT_TRUE(windows.DeleteFile("C:\\dst\\ro.txt")); // the copy is writable
    EXPECT_FALSE(windows.DeleteFile("C:\\src\\ro.txt"));
    // The file is gone after the delete above, and a missing path answers with kNoAttributes and
    // not with 0.
    EXPECT_EQ(windows.FileAttributes("C:\\dst\\ro.txt"), kNoAttributes);
}

// One move of C:\d\new.tmp. An error of 0 means that the move is expected to succeed, and setUp
// prepares whatever stands at the target.
struct MoveCase {
    const char* name;
    std::function<void(FakeWindows&)> setUp;
    const char* to;
    bool replace;
    uint32_t error;
    const char* targetContent; // what the target holds afterwards; null when nothing
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveFileTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveFileTest, MovesInOneStepOrFailsAsWindows) {
    const MoveCase& c = GetParam();
    FakeWindows windows;
    windows.AddDrive('E', FakeWindows::kGiB, FakeWindows::kGiB);
    windows.AddFile("C:\\d\\new.tmp", "new");
    // Runs after drive E and the source exist, so a row can put its folders on either drive.
    c.setUp(windows);
    EXPECT_EQ(windows.MoveFile("C:\\d\\new.tmp", c.to, c.replace), c.error);
    // The source must be gone after a success and still there after a failure. Together with the
    // target check below, this shows that a failed move leaves no half-done state.
    EXPECT_EQ(windows.FileExists("C:\\d\\new.tmp"), c.error != 0);
    // Null stands for no entry at the target at all, which differs from an empty file. The check
    // uses Exists so that a folder or link left there would be noticed too.
    if (c.targetContent == nullptr) {
        EXPECT_FALSE(windows.Exists(c.to));
    } else {
        EXPECT_EQ(windows.FileContent(c.to), c.targetContent);
    }
}

// Without replace, a taken name gives kErrorAlreadyExists. With replace, a held, running or
// read-only target gives access denied and keeps its old content. A held target thus answers
// differently from a held source, which is a sharing violation.
INSTANTIATE_TEST_SUITE_P(
    FakeWindowsTest, MoveFileTest,
    ::testing::Values(MoveCase{"ToAFreeName", [](FakeWindows&) {}, "C:\\d\\a.exe", false, 0, "new"},
                      MoveCase{"OntoAFileWithoutReplace",
                               [](FakeWindows& w) { w.AddFile("C:\\d\\a", "old"); }, "C:\\d\\a",
                               false, kErrorAlreadyExists, "old"},
                      MoveCase{"OntoAFileWithReplace",
                               [](FakeWindows& w) { w.AddFile("C:\\d\\a", "old"); }, "C:\\d\\a",
                               true, 0, "new"},
                      MoveCase{"OntoAHeldFile",
                               [](FakeWindows& w) {
                                   w.AddFile("C:\\d\\a", "old");
                                   w.HoldOpen("C:\\d\\a");
                               },
                               "C:\\d\\a", true, kErrorAccessDenied, "old"},
                      MoveCase{"OntoARunningProgram",
                               [](FakeWindows& w) {
                                   w.AddFile("C:\\d\\a.exe", "old");
                                   w.SetInUse("C:\\d\\a.exe");
                               },
                               "C:\\d\\a.exe", true, kErrorAccessDenied, "old"},
                      MoveCase{"OntoAReadOnlyFile",
                               [](FakeWindows& w) { w.AddFile("C:\\d\\a", "old", kAttrReadOnly); },
                               "C:\\d\\a", true, kErrorAccessDenied, "old"},
                      MoveCase{"ToAnotherDrive", [](FakeWindows& w) { w.AddFolder("E:\\d"); },
                               "E:\\d\\a", false, kErrorNotSameDevice, nullptr},
                      MoveCase{"ThroughALinkToAnotherDrive",
                               [](FakeWindows& w) {
                                   // The target path begins with C:, but the link leads to a
                                   // folder on E:. The volume has to be taken from the resolved
                                   // folder, since comparing drive letters would let this move
                                   // through.
                                   w.AddFolder("E:\\d");
                                   w.AddLink("C:\\d\\to-e", "E:\\d");
                               },
                               "C:\\d\\to-e\\a", false, kErrorNotSameDevice, nullptr},
                      MoveCase{"IntoAMissingFolder", [](FakeWindows&) {}, "C:\\nowhere\\a", false,
                               kErrorPathNotFound, nullptr}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(FakeWindowsTest, MoveFailsForAMissingOrHeldSource) {
    FakeWindows windows;
    windows.AddFile("C:\\d\\held", "x");
    windows.HoldOpen("C:\\d\\held");
    windows.AddFile("C:\\d\\running.exe", "x");
    windows.SetInUse("C:\\d\\running.exe");
    EXPECT_EQ(windows.MoveFile("C:\\d\\missing", "C:\\d\\b", false), kErrorFileNotFound);
    // The target name is free here, so the source's open handle alone causes the refusal.
    EXPECT_EQ(windows.MoveFile("C:\\d\\held", "C:\\d\\b", false), kErrorSharingViolation);
    // A running program's file can be renamed, though not deleted or replaced.
    EXPECT_EQ(windows.MoveFile("C:\\d\\running.exe", "C:\\d\\old.exe", false), 0u);
    // The in-use mark follows the file to its new name, so the rename does not make it deletable.
    EXPECT_FALSE(windows.DeleteFile("C:\\d\\old.exe"));
}

// One spelling of a path and what it should name. The file and folder flags are separate because
// some spellings name neither.
struct PathCase {
    const char* name;
    const char* path;
    bool file;
    bool folder;
    uint32_t openError; // of ReadShared
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathSpellingTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSpellingTest, NamesWhatWindowsNames) {
    const PathCase& c = GetParam();
    FakeWindows windows;
    // This is the one entry in C:\d, so each spelling either comes down to this file or its
    // folder, or names nothing.
    windows.AddFile("C:\\d\\a.txt", "abc");
    EXPECT_EQ(windows.FileExists(c.path), c.file);
    EXPECT_EQ(windows.DirectoryExists(c.path), c.folder);
    uint32_t error = 0;
    auto file = windows.OpenFile(c.path, FileAccess::ReadShared, error);
    // The error value is read only when no handle came back; a successful open counts as 0
    // whatever the variable holds.
    EXPECT_EQ(file == nullptr ? error : 0u, c.openError);
}

INSTANTIATE_TEST_SUITE_P(
    FakeWindowsTest, PathSpellingTest,
    ::testing::Values(
        PathCase{"Plain", "C:\\d\\a.txt", true, false, 0},
        PathCase{"TrailingDot", "C:\\d\\a.txt.", true, false, 0},
        PathCase{"TrailingDotsAndSpaces", "C:\\d\\a.txt . .", true, false, 0},
        PathCase{"FolderWithTrailingDot", "C:\\d.\\a.txt", true, false, 0},
        PathCase{"FolderWithTrailingSpace", "C:\\d \\a.txt", false, false, kErrorPathNotFound},
        PathCase{"BackslashAfterAFile", "C:\\d\\a.txt\\", false, false, kErrorInvalidName},
        PathCase{"BackslashAfterAFolder", "C:\\d\\", false, true, kErrorAccessDenied},
        PathCase{"SpaceBeforeBackslash", "C:\\d\\a.txt \\", false, false, kErrorFileNotFound}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

class DeviceNameTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DeviceNameTest, NamesADeviceAnywhere) {
    FakeWindows windows;
    windows.AddFolder("C:\\d");
    const std::string path = GetParam();
    // Covers the whole drive and not just C:\d, because one row names a folder that does not exist
    // and must not bring it into being.
    const std::vector<std::string> before = windows.Tree("C:\\");
    EXPECT_TRUE(windows.FileExists(path));
    EXPECT_FALSE(windows.DirectoryExists(path));
    EXPECT_FALSE(windows.CreateDirectory(path));
    uint32_t error = 0;
    // CreateNew succeeds although FileExists said yes, since a device is not a stored file that
    // could be in the way.
    auto device = windows.OpenFile(path, FileAccess::CreateNew, error);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Write("abcdef", 6), 6u);
    device.reset();
    EXPECT_EQ(windows.Tree("C:\\"), before); // nothing stored
    EXPECT_EQ(windows.Tree("C:\\d"), std::vector<std::string>{});
    // The six bytes were accepted but took no allocation unit, so the drive keeps its starting
    // free space.
    EXPECT_EQ(windows.Free('C'), 5 * FakeWindows::kGiB);
}

// Case is ignored, and so is whatever follows the first dot: aux.tar.gz is aux. A space before the
// dot or a trailing dot does not hide the device either. The folder part is not looked at, so a
// missing folder makes no difference.
INSTANTIATE_TEST_SUITE_P(FakeWindowsTest, DeviceNameTest,
                         ::testing::Values("C:\\d\\CON", "C:\\d\\nul.txt", "C:\\nowhere\\Com1.log",
                                           "LPT9", "C:\\d\\aux.tar.gz", "C:\\d\\PRN .txt",
                                           "C:\\d\\com9."),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c != '\0'; ++c) {
                                 // gtest accepts only letters, digits and underscores in test
                                 // names, so C:\d\CON becomes C__d_CON. The cast is needed because
                                 // isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(FakeWindowsTest, NamesCloseToDevicesAreOrdinary) {
    FakeWindows windows;
    // Near misses: the digit must be a single one from 1 to 9, the name must match in full, and a
    // backslash after con makes it a folder name.
    for (const char* name :
         {"C:\\d\\COM0", "C:\\d\\LPT10", "C:\\d\\console", "C:\\d\\nul1.txt", "C:\\d\\con\\"}) {
        EXPECT_FALSE(windows.FileExists(name)) << name;
    }
    uint32_t error = 0;
    auto file = windows.OpenFile("C:\\d\\con", FileAccess::ReadShared, error);
    EXPECT_TRUE(file) << "a device opens in any folder, an existing one or not";
}

TEST(FakeWindowsTest, VerbatimPathsReachNamesOrdinaryPathsCannot) {
    FakeWindows windows;
    windows.AddFile("\\\\?\\C:\\d\\notes.", "dot");
    windows.AddFile("\\\\?\\C:\\d\\con", "file");
    EXPECT_EQ(Names(windows, "C:\\d\\*.*"), (std::vector<std::string>{".", "..", "notes.", "con"}));
    EXPECT_FALSE(windows.FileExists("C:\\d\\notes.")); // that is C:\d\notes
    EXPECT_TRUE(windows.FileExists("\\\\?\\C:\\d\\notes."));
    uint32_t error = 0;
    // Behind the prefix, con is the stored file, so CreateNew finds the name taken. The ordinary
    // spelling below opens the device, and its write leaves the stored file's content alone.
    EXPECT_EQ(windows.OpenFile("\\\\?\\C:\\d\\con", FileAccess::CreateNew, error), nullptr);
    EXPECT_EQ(error, kErrorFileExists);
    auto device = windows.OpenFile("C:\\d\\con", FileAccess::CreateNew, error);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Write("x", 1), 1u);
    EXPECT_EQ(windows.FileContent("\\\\?\\C:\\d\\con"), "file");
    // A verbatim path is not normalised, so "." is a literal name here, and no such folder exists.
    EXPECT_FALSE(windows.FileExists("\\\\?\\C:\\d\\.\\con"));
    // FullPath returns a verbatim path untouched, but drops the trailing dot and space from an
    // ordinary one.
    EXPECT_EQ(windows.FullPath("\\\\?\\C:\\d\\notes."), "\\\\?\\C:\\d\\notes.");
    EXPECT_EQ(windows.FullPath("C:\\d\\notes. "), "C:\\d\\notes");
}

TEST(FakeWindowsTest, AListingCanFailAtOnceOrPartWay) {
    FakeWindows windows;
    for (const char* name : {"a", "b", "c"}) {
        windows.AddFile(std::string("C:\\s\\") + name, "x");
    }
    windows.AddFolder("C:\\locked");
    // The count includes the dot entries: the three delivered before the failure are ".", ".." and
    // "a". Zero, as used below, fails before the first entry.
    windows.FailListing("C:\\s", 3, kErrorNotReady);
    windows.FailListing("C:\\locked", 0, kErrorAccessDenied);
    std::vector<FindEntry> entries;
    EXPECT_EQ(windows.ListDirectory("C:\\s\\*.*", entries), kErrorNotReady);
    // What was read before the failure stays in the list. A caller has to look at the return code
    // to know that the list is incomplete.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].name, "a");
    // The same vector is passed again, still holding three entries. It must come back empty and
    // not keep the earlier listing.
    EXPECT_EQ(windows.ListDirectory("C:\\locked\\*.*", entries), kErrorAccessDenied);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(windows.ListDirectory("C:\\missing\\*.*", entries), kErrorPathNotFound);
    EXPECT_EQ(windows.ListDirectory("C:\\missing\\deeper\\*.*", entries), kErrorPathNotFound);
}

TEST(FakeWindowsTest, ListingsCarryTheEntrysOwnAttributesAndNameExactness) {
    FakeWindows windows;
    windows.AddFile("C:\\s\\plain.txt", "x", kAttrArchive | kAttrHidden);
    windows.AddFile("C:\\s\\odd.txt", "x");
    // Flags an entry whose listed name does not stand for its real name exactly; only exactName in
    // the listing changes.
    windows.MarkNameInexact("C:\\s\\odd.txt");
    windows.AddLink("C:\\s\\link", "C:\\WINDOWS");
    std::vector<FindEntry> entries;
    ASSERT_EQ(windows.ListDirectory("C:\\s\\*.*", entries), 0u);
    ASSERT_EQ(entries.size(), 5u);
    // Indexes 0 and 1 are the dot entries, so the added ones start at 2, in the order of adding.
    EXPECT_EQ(entries[2].attributes, kAttrArchive | kAttrHidden);
    EXPECT_TRUE(entries[2].exactName);
    EXPECT_FALSE(entries[3].exactName);
    // This is directory (0x10) plus reparse point (0x400). They are the link's own attributes and
    // not those of the Windows folder it leads to, both in a listing and in a direct query.
    EXPECT_EQ(entries[4].attributes, 0x410u);
    EXPECT_EQ(windows.FileAttributes("C:\\s\\link"), 0x410u);
    EXPECT_EQ(windows.FileAttributes("C:\\s\\missing"), kNoAttributes);
}

TEST(FakeWindowsTest, PathsThroughALinkReachItsTarget) {
    FakeWindows windows;
    windows.AddDrive('E', FakeWindows::kGiB, FakeWindows::kGiB);
    windows.AddFile("E:\\elsewhere\\there.txt", "x");
    windows.AddLink("C:\\dest\\link", "E:\\elsewhere");
    EXPECT_TRUE(windows.DirectoryExists("C:\\dest\\link"));
    EXPECT_TRUE(windows.FileExists("C:\\dest\\link\\there.txt"));
    EXPECT_EQ(Names(windows, "C:\\dest\\link\\*.*"),
              (std::vector<std::string>{".", "..", "there.txt"}));
    // The path names the link, but the new folder must appear in the link's target on E:.
    ASSERT_TRUE(windows.CreateDirectory("C:\\dest\\link\\sub"));
    uint32_t error = 0;
    auto file = windows.OpenFile("C:\\dest\\link\\sub\\f", FileAccess::CreateNew, error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("abc", 3), 3u);
    // One unit for the three-byte file. The new folder and the seeded file cost nothing.
    EXPECT_EQ(windows.Free('E'), FakeWindows::kGiB - 4096); // written on the link's volume
    // Tree gives paths relative to the folder asked for, with a backslash after each folder.
    // Below, it shows the link as a single entry and does not go into it.
    EXPECT_EQ(windows.Tree("E:\\elsewhere"),
              (std::vector<std::string>{"sub\\", "sub\\f", "there.txt"}));
    EXPECT_EQ(windows.Tree("C:\\dest"), std::vector<std::string>{"link\\"});
}

TEST(FakeWindowsTest, ASizeQueryCanFail) {
    FakeWindows windows;
    windows.AddFile("C:\\a.bin", "abc");
    windows.FailSizeQuery("C:\\a.bin", kErrorNotReady);
    uint32_t error = 0;
    auto file = windows.OpenFile("C:\\a.bin", FileAccess::ReadShared, error);
    ASSERT_TRUE(file);
    // The open succeeds and only the size query fails. The result -1 is the signal, and error then
    // holds the reason.
    EXPECT_EQ(file->Size(error), -1);
    EXPECT_EQ(error, kErrorNotReady);
}

// The entries that protecting a folder gives it. The expected lists are compared as vectors, so
// their order counts as well as their content.
const std::vector<std::string> kProductEntries{"SYSTEM:full", "Administrators:full",
                                               "Users:read-execute"};

TEST(FakeWindowsTest, ProtectingAHeldFolderRespreadsWhatIsInheritedAndNothingElse) {
    FakeWindows windows;
    windows.AddFile("C:\\P\\old\\f.txt", "x");
    windows.SetOwner("C:\\P\\old\\f.txt", "Mallory");
    // An entry of the folder's own, not an inherited one. It passes on to f.txt below and has to
    // survive when the parent is protected.
    windows.Grant("C:\\P\\old", "Users:modify");
    ASSERT_EQ(windows.CreateProtectedDirectory("C:\\P\\kept"), 0u);
    windows.Grant("C:\\P\\kept", "Backup:read");
    // An empty result means that no list has been set for this folder, even though folders below
    // it already have entries.
    EXPECT_FALSE(windows.AccessList("C:\\P"));

    uint32_t error = 0;
    const auto held = windows.HoldFolder("C:\\P", error);
    ASSERT_TRUE(held);
    ASSERT_EQ(held->Protect(), 0u);
    // Created after Protect, so it takes the list at creation, while the older entries get theirs
    // through the respreading.
    ASSERT_TRUE(windows.CreateDirectory("C:\\P\\new"));

    // The leading flag is true for a protected list, which takes nothing from its parent, and
    // false for one that inherits.
    EXPECT_EQ(windows.AccessList("C:\\P"),
              (FakeAccessList{true, "Administrators", kProductEntries}));
    EXPECT_EQ(windows.AccessList("C:\\P\\new"),
              (FakeAccessList{false, "Administrators", kProductEntries}));
    // Owners and own entries below stay as they were; only the inherited part changes.
    std::vector<std::string> old{"Users:modify"};
    // Own entries come before inherited ones. The same list fits f.txt, which gets both parts from
    // the folder above it but keeps its own owner.
    old.insert(old.end(), kProductEntries.begin(), kProductEntries.end());
    EXPECT_EQ(windows.AccessList("C:\\P\\old"), (FakeAccessList{false, "Administrators", old}));
    EXPECT_EQ(windows.AccessList("C:\\P\\old\\f.txt"), (FakeAccessList{false, "Mallory", old}));
    // A protected list below takes nothing from above.
    std::vector<std::string> kept = kProductEntries;
    kept.push_back("Backup:read");
    EXPECT_EQ(windows.AccessList("C:\\P\\kept"), (FakeAccessList{true, "Administrators", kept}));
    // A folder outside the protected one has gained no list.
    EXPECT_FALSE(windows.AccessList("C:\\WINDOWS"));
}

TEST(FakeWindowsTest, AHeldFolderIsTheEntryItselfAndCannotBeMovedUntilReleased) {
    FakeWindows windows;
    windows.AddFolder("C:\\target");
    windows.AddLink("C:\\link", "C:\\target");
    uint32_t error = 0;
    auto link = windows.HoldFolder("C:\\link", error);
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->IsPlainFolder());
    ASSERT_EQ(link->Protect(), 0u);
    // Protect worked on the link entry. Had the handle followed the link, the target would now
    // have a list.
    EXPECT_FALSE(windows.AccessList("C:\\target"));

    auto held = windows.HoldFolder("C:\\target", error);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->IsPlainFolder());
    // An open hold blocks the rename. The same call succeeds once the handle is released, so the
    // hold alone was the cause.
    EXPECT_EQ(windows.MoveFile("C:\\target", "C:\\away", false), kErrorSharingViolation);
    held.reset();
    EXPECT_EQ(windows.MoveFile("C:\\target", "C:\\away", false), 0u);
    EXPECT_FALSE(windows.HoldFolder("C:\\missing", error));
    EXPECT_EQ(error, kErrorFileNotFound);
}

// Opened in the held folder, never through a link there, made with the product's list, and held
// like HoldFolder; the list is rewritten only through a handle that asked for it.
TEST(FakeWindowsTest, AFolderOpenedInAHeldOneIsTheEntryThereItself) {
    FakeWindows windows;
    windows.AddFolder("C:\\P\\plain");
    windows.AddFile("C:\\P\\file.txt", "x");
    windows.AddLink("C:\\P\\link", "C:\\P\\plain");
    uint32_t error = 0;
    auto root = windows.HoldDriveRoot("C:\\", error);
    ASSERT_TRUE(root);
    // The lower-case name finds "P", so names are matched without regard to case here too.
    auto p = root->OpenFolder("p", FolderOpen::Existing, error);
    ASSERT_TRUE(p);
    // The handle was opened with Existing, which does not ask for the right to rewrite the list.
    EXPECT_EQ(p->Protect(), kErrorAccessDenied);
    auto link = p->OpenFolder("link", FolderOpen::Existing, error);
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->IsPlainFolder());
    // The handle stands for the link itself, so nothing can be created through it, and the check
    // below confirms that the link's target stays empty.
    EXPECT_FALSE(link->OpenFolder("x", FolderOpen::CreateProtected, error));
    EXPECT_FALSE(windows.Exists("C:\\P\\plain\\x"));
    EXPECT_FALSE(p->OpenFolder("file.txt", FolderOpen::Existing, error));
    EXPECT_EQ(error, kErrorDirectory);
    // The name is taken by "plain" in another case. CreateProtected must report that and not hand
    // back a folder that it did not make.
    EXPECT_FALSE(p->OpenFolder("PLAIN", FolderOpen::CreateProtected, error));
    EXPECT_EQ(error, kErrorAlreadyExists);
    // An ordinary path would lose the trailing dot. Here the name is refused, so the folder made
    // can never have another name than the one asked for.
    EXPECT_FALSE(p->OpenFolder("a.", FolderOpen::CreateProtected, error));
    EXPECT_EQ(error, kErrorInvalidName);

    auto made = p->OpenFolder("new", FolderOpen::CreateProtected, error);
    ASSERT_TRUE(made);
    EXPECT_EQ(windows.AccessList("C:\\P\\new"),
              (FakeAccessList{true, "Administrators", kProductEntries}));
    // The new folder is held by its own handle and its parent by p, so neither can be moved while
    // these handles live.
    EXPECT_EQ(windows.MoveFile("C:\\P\\new", "C:\\away", false), kErrorSharingViolation);
    EXPECT_EQ(windows.MoveFile("C:\\P", "C:\\away", false), kErrorSharingViolation);
}

TEST(FakeWindowsTest, ForeignRightsAreWhatOthersAreGrantedOrAllForAForeignOwner) {
    FakeWindows windows;
    windows.AddFolder("C:\\A");
    windows.Grant("C:\\A", "Users:delete-child");
    // This entry belongs to the account the process runs under, so it adds nothing to the foreign
    // rights found below.
    windows.Grant("C:\\A", "Admin:full");
    windows.AddFolder("C:\\A\\B");
    windows.SetOwner("C:\\A\\B", "Mallory");
    windows.AddFile("C:\\A\\f.txt", "x");
    // A file with further names can be changed through them as well, so IsPlainFile answers false
    // for it below.
    windows.SetLinkCount("C:\\A\\f.txt", 3);
    uint32_t error = 0;
    auto root = windows.HoldDriveRoot("C:\\", error);
    ASSERT_TRUE(root);
    auto a = root->OpenFolder("A", FolderOpen::Existing, error);
    auto b = a->OpenFolder("B", FolderOpen::Existing, error);
    uint32_t rights = 0;
    ASSERT_EQ(a->QueryForeignRights(rights), 0u);
    EXPECT_EQ(rights, kRightDeleteChild); // the running account is trusted
    ASSERT_EQ(b->QueryForeignRights(rights), 0u);
    // B has no grants of its own. Its foreign owner alone brings these rights, since an owner can
    // rewrite the access list. The mask leaves out whatever else is reported.
    EXPECT_EQ(rights & (kRightDelete | kRightWriteDac | kRightWriteOwner),
              kRightDelete | kRightWriteDac | kRightWriteOwner);
    uint32_t links = 0;
    ASSERT_EQ(windows.LinkCount("C:\\A\\f.txt", links), 0u);
    EXPECT_EQ(links, 3u);
    auto file = windows.OpenFile("C:\\A\\f.txt", FileAccess::ExistingEntry, error);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->IsPlainFile());

    FakeDriveFormat fat;
    // A volume that keeps no access lists. The query must then fail, because a result of no
    // foreign rights would be false.
    fat.accessLists = false;
    windows.AddDrive('E', FakeWindows::kGiB, FakeWindows::kGiB, fat);
    auto e = windows.HoldDriveRoot("E:\\", error);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->QueryForeignRights(rights), kErrorNotSupported);
}

TEST(FakeWindowsTest, ProtectionFailsWhereTheVolumeKeepsNoListsOrWhereTold) {
    FakeWindows windows;
    FakeDriveFormat fat;
    fat.accessLists = false;
    windows.AddDrive('E', FakeWindows::kGiB, FakeWindows::kGiB, fat);
    windows.AddFolder("E:\\P");
    windows.AddFolder("C:\\P");
    // Makes Protect fail on a volume that does keep lists, so the two causes of failure show
    // separately below: kErrorNotSupported on E: and the set code on C:.
    windows.FailProtect("C:\\P", kErrorAccessDenied);
    uint32_t error = 0;
    EXPECT_EQ(windows.HoldFolder("E:\\P", error)->Protect(), kErrorNotSupported);
    EXPECT_EQ(windows.HoldFolder("C:\\P", error)->Protect(), kErrorAccessDenied);
    Trust trust = Trust::Trusted;
    EXPECT_EQ(windows.QueryTrust("E:\\P", trust), kErrorNotSupported);
    // Creation succeeds although the volume cannot store the list, so the return code alone does
    // not show that a protected folder was made.
    EXPECT_EQ(windows.CreateProtectedDirectory("E:\\Q"), 0u);
    EXPECT_FALSE(windows.AccessList("E:\\Q"));
    // A failed Protect leaves the folder without a list and not with part of one.
    EXPECT_FALSE(windows.AccessList("C:\\P"));
}

// One owner, and at most one own entry, with the verdict expected for a file that has them.
struct TrustCase {
    const char* name;
    const char* owner;
    const char* entry; // an own entry, or ""
    Trust expected;
};

void PrintTo(const TrustCase& c, std::ostream* out) {
    *out << c.name;
}

class FakeTrustTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(FakeTrustTest, FollowsTheOwnerAndWhoMayChangeTheEntry) {
    const TrustCase& c = GetParam();
    FakeWindows windows;
    // Set before the query, because one row's owner is this account and the verdict depends on
    // that match.
    windows.SetRunningAccount("Dana");
    windows.AddFile("C:\\d\\f.txt", "x");
    windows.SetOwner("C:\\d\\f.txt", c.owner);
    // An empty entry skips the grant, so the owner alone decides in those rows.
    if (*c.entry != '\0') {
        windows.Grant("C:\\d\\f.txt", c.entry);
    }
    Trust trust = Trust::Trusted;
    ASSERT_EQ(windows.QueryTrust("C:\\d\\f.txt", trust), 0u);
    EXPECT_EQ(trust, c.expected);
}

// The owner and the granted rights are judged separately. A foreign owner is enough without any
// entry, and under an accepted owner a foreign entry matters only if it allows changes: modify
// does, read does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeTrustTest,
    ::testing::Values(TrustCase{"Administrators", "Administrators", "", Trust::Trusted},
                      TrustCase{"System", "SYSTEM", "Users:read-execute", Trust::Trusted},
                      TrustCase{"TrustedInstaller", "TrustedInstaller", "", Trust::Trusted},
                      TrustCase{"RunningAccount", "Dana", "Dana:full", Trust::Trusted},
                      TrustCase{"OtherOwner", "Mallory", "", Trust::ForeignOwner},
                      TrustCase{"OtherWriter", "Administrators", "Authenticated Users:modify",
                                Trust::ForeignWriter},
                      TrustCase{"OtherReader", "Administrators", "Mallory:read", Trust::Trusted}),
    [](const ::testing::TestParamInfo<TrustCase>& info) { return info.param.name; });

TEST(FakeWindowsTest, ADiscardedFileGoesWithItsLastHandleAndOnlyThroughAHandleThatMayDelete) {
    FakeWindows windows;
    windows.AddFile("C:\\d\\a.txt", "x");
    windows.AddFolder("C:\\target");
    windows.AddLink("C:\\d\\link", "C:\\target");
    uint32_t error = 0;
    auto reader = windows.OpenFile("C:\\d\\a.txt", FileAccess::ReadShared, error);
    EXPECT_EQ(reader->Discard(), kErrorAccessDenied);
    // The reader shares only reading, so the ExistingEntry open of the same file further down
    // would fail while it is open.
    reader.reset();

    auto link = windows.OpenFile("C:\\d\\link", FileAccess::ExistingEntry, error);
    ASSERT_TRUE(link);
    // The link is opened as the entry itself and not as its target, so a discard through such a
    // handle could not reach C:\target.
    EXPECT_FALSE(link->IsPlainFile());
    auto entry = windows.OpenFile("C:\\d\\a.txt", FileAccess::ExistingEntry, error);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->IsPlainFile());
    ASSERT_EQ(entry->Discard(), 0u);
    // On its way out the name still stands, but opens for nobody.
    EXPECT_TRUE(windows.Exists("C:\\d\\a.txt"));
    // The name is still taken, but the error is access denied and not kErrorFileExists, which lets
    // a caller tell a file on its way out from one that stays.
    EXPECT_FALSE(windows.OpenFile("C:\\d\\a.txt", FileAccess::CreateNew, error));
    EXPECT_EQ(error, kErrorAccessDenied);
    // Discard only marks the file; closing the last handle is what removes the name.
    entry.reset();
    EXPECT_FALSE(windows.Exists("C:\\d\\a.txt"));
    EXPECT_TRUE(windows.Exists("C:\\target"));
}

TEST(FakeWindowsTest, AFileVersionTravelsWithTheBytes) {
    FakeWindows windows;
    windows.AddFile("C:\\m\\a.dll", "MZ version 2");
    windows.AddFile("C:\\m\\plain.dll", "MZ");
    // The version is tied to the file's bytes, so any file with the same content reports it.
    windows.SetFileVersion("C:\\m\\a.dll", 0x0002000100000007);
    uint32_t error = 0;
    auto copy = windows.OpenFile("C:\\t\\a.dll", FileAccess::CreateNew, error);
    // The folder C:\t does not exist yet, so the create fails. It is added next and the call
    // repeated.
    EXPECT_EQ(copy, nullptr);
    windows.AddFolder("C:\\t");
    copy = windows.OpenFile("C:\\t\\a.dll", FileAccess::CreateNew, error);
    const std::string bytes = ReadAll(windows, "C:\\m\\a.dll");
    // Writes 11 of the 12 bytes. Content that is nearly the same must not have the version yet;
    // the single byte written next completes the match while the handle is still open.
    copy->Write(bytes.data(), bytes.size() - 1);
    uint64_t version = 0;
    EXPECT_FALSE(windows.FileVersion("C:\\t\\a.dll", version)); // not yet the same bytes
    copy->Write(bytes.data() + bytes.size() - 1, 1);
    ASSERT_TRUE(windows.FileVersion("C:\\t\\a.dll", version));
    EXPECT_EQ(version, 0x0002000100000007u);
    EXPECT_FALSE(windows.FileVersion("C:\\m\\plain.dll", version));
    EXPECT_FALSE(windows.FileVersion("C:\\m", version));
    windows.AddFile("C:\\m\\same.dll", "MZ version 2");
    // The file has the same bytes as a.dll, so a second version for them would contradict the
    // first, and the set-up call throws.
    EXPECT_THROW(windows.SetFileVersion("C:\\m\\same.dll", 1), std::logic_error);
}

// Registry data as stored, in UTF-16 with the low byte first, and the UTF-8 text that reading it
// should give.
struct RawString {
    const char* name;
    std::string bytes;
    std::string text;
};

void PrintTo(const RawString& c, std::ostream* os) {
    *os << c.name;
}

class RawRegistryStringTest : public ::testing::TestWithParam<RawString> {};

TEST_P(RawRegistryStringTest, ReadsAsWindowsGivesIt) {
    FakeWindows windows;
    FakeRegValue value;
    value.name = "Path";
    value.raw = GetParam().bytes;
    windows.SetRegValue(RootKey::LocalMachine, "Software\\V", value);
    RegHandle key = 0;
    ASSERT_TRUE(windows.RegOpenKey(RootKey::LocalMachine, "Software\\V", true, key));
    // The starting value shows that an empty result was really written and not just left over.
    std::string text = "before";
    // The value was stored as "Path", so this also checks that value names ignore case.
    EXPECT_EQ(windows.RegQueryString(key, "path", text), RegRead::Ok);
    EXPECT_EQ(text, GetParam().text);
    windows.RegCloseKey(key);
}

// The lengths are given so that embedded zeros survive. Half a character at the end is dropped:
// five bytes give two characters. Text ends at the first zero character. D83D and DE00 together
// make one character of four UTF-8 bytes, while D83D followed by 0041 becomes the replacement
// character and "A". That "A" is a literal of its own, as it would otherwise be read as part of
// the hex escape.
INSTANTIATE_TEST_SUITE_P(
    FakeWindowsTest, RawRegistryStringTest,
    ::testing::Values(RawString{"Empty", std::string(), ""},
                      RawString{"OneByte", std::string("C"), ""},
                      RawString{"Even", std::string("C\0:\0", 4), "C:"},
                      RawString{"OddDropsTheLastByte", std::string("C\0:\0\\", 5), "C:"},
                      RawString{"EndsAtTheFirstZero", std::string("C\0\0\0D\0", 6), "C"},
                      RawString{"Persian", std::string("\x48\x06\x31\x06", 4), "ور"},
                      RawString{"SurrogatePair", std::string("\x3D\xD8\x00\xDE", 4),
                                "\xF0\x9F\x98\x80"},
                      RawString{"UnpairedHalf", std::string("\x3D\xD8\x41\x00", 4),
                                "\xEF\xBF\xBD"
                                "A"}),
    [](const ::testing::TestParamInfo<RawString>& info) { return info.param.name; });

TEST(FakeWindowsTest, TheProcessRightsAndRelaunchesAreSetAndRecorded) {
    FakeWindows windows;
    EXPECT_EQ(windows.ProcessElevation(), Elevation::Unavailable);
    EXPECT_TRUE(windows.Arguments().empty());
    windows.SetProgramFolder("D:\\");
    windows.SetElevation(Elevation::Limited);
    windows.SetArguments({"/x"});
    EXPECT_EQ(windows.ProgramFolder(), "D:\\");
    EXPECT_EQ(windows.ProcessElevation(), Elevation::Limited);
    EXPECT_EQ(windows.Arguments(), (std::vector<std::string>{"/x"}));
    EXPECT_EQ(windows.RelaunchElevated("E:\\", {"/a"}), 0u);
    // Sets what later relaunches return. The refused one is still recorded, so the record lists
    // attempts and not successes.
    windows.SetRelaunchResult(kErrorCancelled);
    EXPECT_EQ(windows.RelaunchElevated("D:\\", {}), kErrorCancelled);
    EXPECT_EQ(windows.Relaunches(), (std::vector<std::string>{"E:\\", "D:\\"}));
    // Runs parallel to Relaunches: the arguments at an index belong to the folder at the same
    // index, and a call without arguments keeps its place with an empty list.
    EXPECT_EQ(windows.RelaunchArguments(), (std::vector<std::vector<std::string>>{{"/a"}, {}}));
}

TEST(FakeWindowsTest, InjectedWriteAndReadFaults) {
    FakeWindows windows;
    windows.AddFile("C:\\src.bin", std::string(100, 's'));
    // The limits count bytes over all calls. With 30 readable, two reads of 20 give 20 and 10;
    // with 25 writable, two writes of 20 give 20 and 5. The fault shows as a short count.
    windows.FailReadsAfter("C:\\src.bin", 30);
    windows.FailWritesAfter('C', 25);
    uint32_t error = 0;
    auto in = windows.OpenFile("C:\\src.bin", FileAccess::ReadShared, error);
    auto out = windows.OpenFile("C:\\dst.bin", FileAccess::CreateNew, error);
    char buffer[100];
    EXPECT_EQ(in->Read(buffer, 20), 20u);
    EXPECT_EQ(in->Read(buffer, 20), 10u);
    EXPECT_EQ(out->Write(buffer, 20), 20u);
    EXPECT_EQ(out->Write(buffer, 20), 5u);
    // A negative limit lifts the fault, and the handle that hit it can go on writing.
    windows.FailWritesAfter('C', -1);
    EXPECT_EQ(out->Write(buffer, 20), 20u);
}

TEST(FakeWindowsTest, AVanishedMediumFailsEverything) {
    FakeWindows windows;
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    windows.AddFile("D:\\CAB\\a.bin", std::string(100, 'a'));
    windows.VanishAfterRead('D', 64);
    uint32_t error = 0;
    auto in = windows.OpenFile("D:\\CAB\\a.bin", FileAccess::ReadShared, error);
    char buffer[100];
    EXPECT_EQ(in->Read(buffer, 100), 64u);
    // The handle outlives the medium and reads nothing more. The first read above still delivered
    // its 64 bytes, because the medium goes only once they are read.
    EXPECT_EQ(in->Read(buffer, 10), 0u);
    EXPECT_FALSE(windows.FileExists("D:\\CAB\\a.bin"));
    std::vector<FindEntry> entries;
    EXPECT_EQ(windows.ListDirectory("D:\\CAB\\*.*", entries), kErrorNotReady);
    EXPECT_EQ(windows.DiskFree(4), -1);
    EXPECT_EQ(windows.OpenFile("D:\\CAB\\a.bin", FileAccess::ReadShared, error), nullptr);
    EXPECT_EQ(error, kErrorNotReady);
}

TEST(FakeWindowsTest, DriveNumbersFormTheRootByAdding64) {
    FakeWindows windows;
    windows.AddDrive('D', 20 * 4096, 7 * 4096);
    ASSERT_TRUE(windows.SetCurrentDirectory("D:\\"));
    // 'C' is 67, so the number is 3. The lower-case 'c' gives 35, and adding 64 again leads back
    // to the same drive.
    EXPECT_EQ(windows.DiskFree('C' - 64), 5 * FakeWindows::kGiB);
    EXPECT_EQ(windows.DiskFree('c' - 64), 5 * FakeWindows::kGiB);
    // Zero stands for the current drive, which is D here. Numbers whose character has no drive,
    // such as the backslash (92 - 64 = 28), give -1 below.
    EXPECT_EQ(windows.DiskFree(0), 7 * 4096);
    EXPECT_EQ(windows.DiskFree('Q' - 64), -1);
    EXPECT_EQ(windows.DiskFree(static_cast<uint8_t>('\\' - 64)), -1);
}

TEST(FakeWindowsTest, LargeFilesKeepTheirSizeWithoutTheirBytes) {
    FakeWindows windows;
    windows.AddDrive('D', 8 * FakeWindows::kGiB, 0);
    // The size lies beyond 32 bits, so a value cut short anywhere would show as 3.
    windows.AddLargeFile("D:\\big.bin", 4 * FakeWindows::kGiB + 3);
    std::vector<FindEntry> entries;
    ASSERT_EQ(windows.ListDirectory("D:\\*.*", entries), 0u);
    EXPECT_EQ(entries.at(0).size, 4 * FakeWindows::kGiB + 3);

    uint32_t error = 0;
    auto in = windows.OpenFile("D:\\big.bin", FileAccess::ReadShared, error);
    std::string head(300, '\0');
    ASSERT_EQ(in->Read(head.data(), head.size()), head.size());
    // The bytes are computed from their offset and not stored. Checking 300 of them goes past the
    // 256 values that a byte can have.
    for (size_t i = 0; i < head.size(); ++i) {
        ASSERT_EQ(static_cast<uint8_t>(head[i]), FakeWindows::PatternByte(int64_t(i))) << i;
    }
    // A written file that follows the pattern stops storing bytes once large, and a byte off
    // the pattern is noticed.
    auto out = windows.OpenFile("C:\\copy.bin", FileAccess::CreateNew, error);
    std::string block(1 << 20, '\0');
    // Nine blocks of 1 MiB. Each byte follows from its offset in the whole file and not in the
    // block, or the content would leave the pattern at the second block.
    for (int64_t offset = 0; offset < (int64_t(9) << 20); offset += int64_t(block.size())) {
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>(FakeWindows::PatternByte(offset + int64_t(i)));
        }
        ASSERT_EQ(out->Write(block.data(), block.size()), block.size());
    }
    EXPECT_EQ(windows.FileSize("C:\\copy.bin"), int64_t(9) << 20);
    EXPECT_TRUE(windows.IsPatternContent("C:\\copy.bin"));
    // Appended at offset 9 MiB, where the pattern has another value. One such byte is enough to
    // end the match.
    EXPECT_EQ(out->Write("x", 1), 1u);
    EXPECT_FALSE(windows.IsPatternContent("C:\\copy.bin"));
}

TEST(FakeWindowsTest, RegistryKeepsValuesInWriteOrderAndRefusesWhereTold) {
    FakeWindows windows;
    RegHandle key = 0;
    ASSERT_TRUE(windows.RegCreateKey(RootKey::LocalMachine, "Software\\A\\B", key));
    EXPECT_TRUE(windows.RegSetString(key, "Second", "2"));
    EXPECT_TRUE(windows.RegSetString(key, "First", "1"));
    EXPECT_TRUE(windows.RegSetDword(key, "Size", 7));
    windows.RegCloseKey(key);
    EXPECT_EQ(windows.OpenRegKeys(), 0);
    // Creating Software\A\B also created Software\A, and key names are found whatever their case.
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, "software\\a"));
    const auto values = windows.RegValues(RootKey::LocalMachine, "SOFTWARE\\a\\b");
    ASSERT_EQ(values.size(), 3u);
    // The values come back in the order of writing, so "Second" stays ahead of "First".
    EXPECT_EQ(values[0].name, "Second");
    EXPECT_EQ(values[2].type, kRegDword);
    EXPECT_FALSE(windows.RegKeyExists(RootKey::CurrentUser, "Software\\A"));

    // SetRegValue puts data in place as set-up, without a handle, and is not counted among the
    // writes checked at the end.
    windows.SetRegValue(RootKey::CurrentUser, "K", {"Bin", kRegBinary, "\x01", 0, {}});
    windows.SetRegValue(RootKey::CurrentUser, "K", {"Exp", kRegExpandSz, "%WINDIR%", 0, {}});
    ASSERT_TRUE(windows.RegOpenKey(RootKey::CurrentUser, "k", true, key));
    std::string text;
    EXPECT_EQ(windows.RegQueryString(key, "bin", text), RegRead::WrongType);
    EXPECT_EQ(windows.RegQueryString(key, "exp", text), RegRead::Ok);
    // The variable is returned as stored; expanding it is left to the caller.
    EXPECT_EQ(text, "%WINDIR%");
    EXPECT_EQ(windows.RegQueryString(key, "none", text), RegRead::Missing);
    // The key was opened with true for read-only. The write is refused by the handle, before any
    // rule about the key matters.
    EXPECT_FALSE(windows.RegSetString(key, "x", "read-only handle"));
    windows.RegCloseKey(key);

    // The two rules differ in where they act. Denied keys cannot be created or opened for use at
    // all, while refused ones open normally and fail at the write. Both reach the keys below the
    // one named.
    windows.DenyRegistryKeys(RootKey::LocalMachine, "Software\\Locked");
    EXPECT_FALSE(windows.RegCreateKey(RootKey::LocalMachine, "software\\locked\\x", key));
    windows.RefuseRegistryWrites(RootKey::LocalMachine, "Software\\A");
    ASSERT_TRUE(windows.RegOpenKey(RootKey::LocalMachine, "Software\\A\\B", false, key));
    EXPECT_FALSE(windows.RegSetString(key, "Third", "3"));
    windows.RegCloseKey(key);
    // Only the three writes at the top succeeded. The refused ones and the seeded values leave no
    // record.
    EXPECT_EQ(windows.RegWrites().size(), 3u);
}

TEST(FakeWindowsTest, LibrariesRecordLoadsCallsAndUnloads) {
    FakeWindows windows;
    int registered = 0;
    windows.AddFile("C:\\WINDOWS\\System32\\a.dll", "MZ");
    // A library needs both a file and this registration. The flag says whether it has the
    // registration export, and the callback runs when that export is called.
    windows.AddLibrary("C:\\WINDOWS\\System32\\a.dll", true, [&] { ++registered; });
    windows.AddFile("C:\\WINDOWS\\System32\\b.dll", "MZ");
    windows.AddLibrary("C:\\WINDOWS\\System32\\b.dll", false);
    windows.AddFile("C:\\WINDOWS\\System32\\plain.txt", "text");

    uint32_t error = 0;
    // Starts at -1 so that the 0 seen after the call must have come from the export.
    int32_t result = -1;
    const LibraryHandle a = windows.LoadLibrary("c:\\windows\\system32\\A.DLL", error);
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(windows.CallExport(a, "DllRegisterServer", result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(registered, 1);
    const LibraryHandle b = windows.LoadLibrary("C:\\WINDOWS\\System32\\b.dll", error);
    EXPECT_FALSE(windows.CallExport(b, "DllRegisterServer", result));
    // The file exists but was not added as a library, which is a bad format; a path with no file
    // gives kErrorModNotFound. Neither failed load counts in LoadedLibraries.
    EXPECT_EQ(windows.LoadLibrary("C:\\WINDOWS\\System32\\plain.txt", error), 0u);
    EXPECT_EQ(error, kErrorBadExeFormat);
    EXPECT_EQ(windows.LoadLibrary("C:\\WINDOWS\\System32\\none.dll", error), 0u);
    EXPECT_EQ(error, kErrorModNotFound);
    EXPECT_EQ(windows.LoadedLibraries(), 2);
    windows.FreeLibrary(a);
    windows.FreeLibrary(b);
    EXPECT_EQ(windows.LoadedLibraries(), 0);
    EXPECT_EQ(windows.LibraryUnloads().size(), 2u);
}

TEST(FakeWindowsTest, ShellCallsAreRecorded) {
    FakeWindows windows;
    windows.AddFolder("C:\\Desktop");
    auto link = windows.CreateShellLink();
    link->SetPath("C:\\Vorkalindex\\Vorkalindex.EXE");
    link->SetWorkingDirectory("C:\\Vorkalindex");
    EXPECT_EQ(link->Save("C:\\Desktop\\وركاليندكس.lnk"), 0u);
    // An HRESULT that wraps Win32 error 3, path not found. The failed save leaves no record, so
    // only one saved link is counted below.
    EXPECT_EQ(link->Save("C:\\NoSuchFolder\\x.lnk"), 0x80070003u);
    ASSERT_EQ(windows.SavedLinks().size(), 1u);
    EXPECT_EQ(windows.SavedLinks()[0].workingDirectory, "C:\\Vorkalindex");
    // Saving also creates the file, so later file calls can see the shortcut.
    EXPECT_TRUE(windows.FileExists("C:\\Desktop\\وركاليندكس.lnk"));

    windows.FailShellLinkCreation("Interface not supported");
    EXPECT_THROW(windows.CreateShellLink(), InstallError);
    try {
        // The real call does not return, so the fake throws ProcessEnded to leave the code under
        // test. Reaching the next line would mean that execution went on past the end of the
        // process.
        windows.EndProcess(0);
        FAIL() << "EndProcess returned";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 0u);
    }
}

} // namespace
} // namespace vorkal

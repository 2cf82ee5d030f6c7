// The fake's own behaviour, where the engine's tests rely on it matching Windows.
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

#include "engine/InstallError.h"

namespace vorkal {
namespace {

// Lists in the order the search gives and keeps "." and "..", so callers can check both the order
// and the dot entries. A failed listing marks the test as failed but does not end it.
std::vector<std::string> Names(FakeWindows& windows, const std::string& pattern) {
    std::vector<FindEntry> entries;
    EXPECT_TRUE(windows.ListDirectory(pattern, entries)) << pattern;
    std::vector<std::string> names;
    for (const FindEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Opens the file exclusively, so a test must close its own handle on the file before calling this.
// The handle opened here closes on return.
std::string ReadAll(FakeWindows& windows, const std::string& path) {
    uint32_t error = 0;
    auto file = windows.OpenFile(path, FileAccess::ReadExclusive, error);
    EXPECT_TRUE(file) << path << " error " << error;
    std::string bytes(static_cast<size_t>(file->Size()), '\0');
    // Cut to the count Read returned, or a short read would leave zero bytes at the end that look
    // like content.
    bytes.resize(file->Read(bytes.data(), bytes.size()));
    return bytes;
}

TEST(FakeWindowsTest, StartsWithDriveCAndTheWindowsFolders) {
    FakeWindows windows;
    EXPECT_EQ(windows.WindowsDirectory(), "C:\\WINDOWS");
    // The low byte is the major version. With 5, the engine's SetSystemFolder picks System32, the
    // folder checked next.
    EXPECT_EQ(windows.Version() & 0xFF, 5u);
    EXPECT_TRUE(windows.DirectoryExists("C:\\WINDOWS\\System32"));
    EXPECT_TRUE(windows.DirectoryExists("c:\\windows\\fonts"));
    // Drives are numbered from A as 1, so 3 is C.
    EXPECT_EQ(windows.DiskFree(3), 5 * FakeWindows::kGiB);
    EXPECT_EQ(windows.DiskSize(3), 10 * FakeWindows::kGiB);
}

TEST(FakeWindowsTest, NamesIgnoreCaseButKeepIt) {
    FakeWindows windows;
    windows.AddFile("C:\\Data\\ReadMe.TXT", "x");
    EXPECT_TRUE(windows.FileExists("c:\\DATA\\readme.txt"));
    EXPECT_FALSE(windows.DirectoryExists("C:\\data\\readme.txt"));
    // The pattern is spelled in another case than the folder was added with, yet the entry comes
    // back with the spelling it was stored under.
    EXPECT_EQ(Names(windows, "C:\\data\\*.*"), (std::vector<std::string>{".", "..", "ReadMe.TXT"}));
    // Both names mean the same file, so the target must not count as one that already exists. The
    // rename goes through and changes just the spelling.
    EXPECT_TRUE(windows.MoveFile("C:\\Data\\readme.txt", "C:\\Data\\README.txt", false));
    EXPECT_EQ(windows.Tree("C:\\Data"), std::vector<std::string>{"README.txt"});
}

TEST(FakeWindowsTest, RelativePathsFollowTheCurrentFolder) {
    FakeWindows windows;
    windows.AddFile("C:\\one\\two\\f.txt", "x");
    // Every relative name below is resolved from this folder, so the test stops here if the change
    // fails.
    ASSERT_TRUE(windows.SetCurrentDirectory("C:\\one\\two"));
    EXPECT_TRUE(windows.FileExists("f.txt"));
    EXPECT_TRUE(windows.FileExists(".\\..\\two\\f.txt"));
    EXPECT_TRUE(windows.DirectoryExists(".."));
    EXPECT_EQ(windows.FullPath("..\\x"), "C:\\one\\x");
    // A leading backslash means the root of the current drive, not the current folder.
    EXPECT_EQ(windows.FullPath("\\x"), "C:\\x");
    // From C:\one\two, two steps up reach the root; the third has nowhere to go and stays there.
    EXPECT_EQ(windows.FullPath("..\\..\\..\\x"), "C:\\x");
    ASSERT_TRUE(windows.SetCurrentDirectory(".."));
    EXPECT_EQ(windows.CurrentDirectory(), "C:\\one");
    // A failed change must leave the current folder as it was.
    EXPECT_FALSE(windows.SetCurrentDirectory("missing"));
    EXPECT_EQ(windows.CurrentDirectory(), "C:\\one");
}

TEST(FakeWindowsTest, RootListingHasNoDotEntries) {
    FakeWindows windows;
    // The drive has no free space, yet AddFile can still put a file on it: setting up a test's
    // files does not draw on the space the engine would use.
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    windows.AddFile("D:\\a.txt", "x");
    EXPECT_EQ(Names(windows, "D:\\*.*"), std::vector<std::string>{"a.txt"});
}

TEST(FakeWindowsTest, SearchOrderIsSelectable) {
    FakeWindows windows;
    // Added in an order that tells the three settings apart. Sorting ignores case, or "C" would
    // come before "a". Reversed turns round the order of adding, giving a, C, b, where a reversed
    // sort would give C, b, a. The dot entries stay in front each time.
    for (const char* name : {"b", "C", "a"}) {
        windows.AddFile(std::string("C:\\s\\") + name, "x");
    }
    EXPECT_EQ(Names(windows, "C:\\s\\*.*"), (std::vector<std::string>{".", "..", "b", "C", "a"}));
    windows.SetSearchOrder(SearchOrder::Sorted);
    EXPECT_EQ(Names(windows, "C:\\s\\*.*"), (std::vector<std::string>{".", "..", "a", "b", "C"}));
    windows.SetSearchOrder(SearchOrder::Reversed);
    EXPECT_EQ(Names(windows, "C:\\s\\*.*"), (std::vector<std::string>{".", "..", "a", "C", "b"}));
}

TEST(FakeWindowsTest, OpenFailsWithTheSystemsErrorCodes) {
    FakeWindows windows;
    windows.AddFile("C:\\d\\held.txt", "x");
    windows.HoldOpen("C:\\d\\held.txt");
    windows.AddFile("C:\\d\\ro.txt", "x", kAttrReadOnly);
    windows.AddFile("C:\\d\\hidden.txt", "x", kAttrHidden);
    windows.AddFile("C:\\d\\system.txt", "x", kAttrSystem);
    windows.AddFile("C:\\d\\running.exe", "x");
    windows.SetInUse("C:\\d\\running.exe");
    // One row for each refusal. A missing file in an existing folder and a missing folder give
    // different codes. Hidden and system files refuse creation just as read-only ones do, because
    // Windows denies overwriting them when the call does not name those attributes.
    struct Case {
        const char* path;
        FileAccess access;
        uint32_t error;
    } cases[] = {
        {"C:\\d\\missing.txt", FileAccess::ReadExclusive, kErrorFileNotFound},
        {"C:\\nowhere\\a.txt", FileAccess::ReadExclusive, kErrorPathNotFound},
        {"C:\\nowhere\\a.txt", FileAccess::CreateExclusive, kErrorPathNotFound},
        {"C:\\d", FileAccess::ReadExclusive, kErrorAccessDenied},
        {"C:\\d\\held.txt", FileAccess::ReadExclusive, kErrorSharingViolation},
        {"C:\\d\\held.txt", FileAccess::CreateExclusive, kErrorSharingViolation},
        {"C:\\d\\ro.txt", FileAccess::CreateExclusive, kErrorAccessDenied},
        {"C:\\d\\hidden.txt", FileAccess::CreateExclusive, kErrorAccessDenied},
        {"C:\\d\\system.txt", FileAccess::CreateExclusive, kErrorAccessDenied},
        {"C:\\d\\running.exe", FileAccess::CreateExclusive, kErrorSharingViolation},
        {"Q:\\a.txt", FileAccess::ReadExclusive, kErrorPathNotFound},
    };
    for (const Case& c : cases) {
        // Reset for each row, so that a code left by the row before cannot pass for this one.
        uint32_t error = 0;
        EXPECT_EQ(windows.OpenFile(c.path, c.access, error), nullptr) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    // Files in use or read-only resist deletion and moving as well, not just opening.
    EXPECT_FALSE(windows.DeleteFile("C:\\d\\running.exe"));
    EXPECT_FALSE(windows.DeleteFile("C:\\d\\ro.txt"));
    EXPECT_FALSE(windows.MoveFile("C:\\d\\ro.txt", "C:\\d\\running.exe", true));
    // Compared in full because the engine passes the system's message on in its own errors.
    EXPECT_EQ(windows.SystemMessage(kErrorSharingViolation),
              "The process cannot access the file because it is being used by another process.");
}

TEST(FakeWindowsTest, AnOpenFileSharesWithNobody) {
    FakeWindows windows;
    windows.AddFile("C:\\a.txt", "abc");
    uint32_t error = 0;
    auto first = windows.OpenFile("C:\\a.txt", FileAccess::ReadExclusive, error);
    ASSERT_TRUE(first);
    // Spelled in another case, to show that the lock belongs to the file and not to the name it
    // was opened by.
    EXPECT_EQ(windows.OpenFile("C:\\A.TXT", FileAccess::ReadExclusive, error), nullptr);
    EXPECT_EQ(error, kErrorSharingViolation);
    EXPECT_FALSE(windows.DeleteFile("C:\\a.txt"));
    // Closes the handle; until then ReadAll's own exclusive open would be refused.
    first.reset();
    EXPECT_EQ(ReadAll(windows, "C:\\a.txt"), "abc");
}

TEST(FakeWindowsTest, CreateEmptiesAnExistingFileAndWritesUseFreeSpace) {
    FakeWindows windows;
    // Size 1000, free 100. The ten bytes AddFile puts there are not taken from the free space,
    // which is why emptying the file gives 110 below.
    windows.AddDrive('E', 1000, 100);
    windows.AddFile("E:\\a.txt", "0123456789", kAttrArchive);
    uint32_t error = 0;
    auto file = windows.OpenFile("E:\\a.txt", FileAccess::CreateExclusive, error);
    ASSERT_TRUE(file);
    // The content is gone as soon as the file is opened, before anything is written.
    EXPECT_EQ(windows.FileSize("E:\\a.txt"), 0);
    EXPECT_EQ(windows.Free('E'), 110); // the old content's space is free again
    const std::string bytes(150, 'z');
    EXPECT_EQ(file->Write(bytes.data(), 60), 60u);
    // 110 free less the 60 just written.
    EXPECT_EQ(windows.Free('E'), 50);
    EXPECT_EQ(file->Write(bytes.data(), 150), 50u); // the disk is full: a short write
    file.reset();
    // The 60 bytes of the first write and the 50 that still fitted of the second.
    EXPECT_EQ(windows.FileSize("E:\\a.txt"), 110);
    EXPECT_EQ(windows.Free('E'), 0);
    EXPECT_TRUE(windows.DeleteFile("E:\\a.txt"));
    EXPECT_EQ(windows.Free('E'), 110);
}

TEST(FakeWindowsTest, InjectedWriteAndReadFaults) {
    FakeWindows windows;
    windows.AddFile("C:\\src.bin", std::string(100, 's'));
    // The limits count bytes over all calls, not per call: reads of 20 and 20 stop at 30 and give
    // 20 and 10, writes stop at 25 and give 20 and 5. The read limit belongs to one file, the
    // write limit to a whole drive. Both show up as short counts.
    windows.FailReadsAfter("C:\\src.bin", 30);
    windows.FailWritesAfter('C', 25);
    uint32_t error = 0;
    auto in = windows.OpenFile("C:\\src.bin", FileAccess::ReadExclusive, error);
    auto out = windows.OpenFile("C:\\dst.bin", FileAccess::CreateExclusive, error);
    char buffer[100];
    EXPECT_EQ(in->Read(buffer, 20), 20u);
    EXPECT_EQ(in->Read(buffer, 20), 10u);
    EXPECT_EQ(out->Write(buffer, 20), 20u);
    EXPECT_EQ(out->Write(buffer, 20), 5u);
    // A negative limit lifts the fault, and the handle that met it can write again.
    windows.FailWritesAfter('C', -1);
    EXPECT_EQ(out->Write(buffer, 20), 20u);
}

TEST(FakeWindowsTest, AVanishedMediumFailsEverything) {
    FakeWindows windows;
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    windows.AddFile("D:\\CAB\\a.bin", std::string(100, 'a'));
    // The drive disappears in the middle of a read: of the 100 bytes asked for, 64 arrive, and the
    // handle still open gives nothing more.
    windows.VanishAfterRead('D', 64);
    uint32_t error = 0;
    auto in = windows.OpenFile("D:\\CAB\\a.bin", FileAccess::ReadExclusive, error);
    char buffer[100];
    EXPECT_EQ(in->Read(buffer, 100), 64u);
    EXPECT_EQ(in->Read(buffer, 10), 0u);
    EXPECT_FALSE(windows.FileExists("D:\\CAB\\a.bin"));
    std::vector<FindEntry> entries;
    EXPECT_FALSE(windows.ListDirectory("D:\\CAB\\*.*", entries));
    // Drive 4 is D; -1 stands for a drive that cannot be asked.
    EXPECT_EQ(windows.DiskFree(4), -1);
    EXPECT_EQ(windows.OpenFile("D:\\CAB\\a.bin", FileAccess::ReadExclusive, error), nullptr);
    // A drive that has gone is "not ready", unlike a letter that never existed, such as Q: in the
    // table of open errors, which gives "path not found".
    EXPECT_EQ(error, kErrorNotReady);
}

TEST(FakeWindowsTest, DriveNumbersFormTheRootByAdding64) {
    FakeWindows windows;
    windows.AddDrive('D', 2000, 700);
    ASSERT_TRUE(windows.SetCurrentDirectory("D:\\"));
    // 'C' is 67, so this is drive 3. The lower-case letter gives 35, which leads back to 'c' and
    // so to the same drive.
    EXPECT_EQ(windows.DiskFree('C' - 64), 5 * FakeWindows::kGiB);
    EXPECT_EQ(windows.DiskFree('c' - 64), 5 * FakeWindows::kGiB);
    // Zero means the current drive, here D with its 700 bytes free.
    EXPECT_EQ(windows.DiskFree(0), 700);
    EXPECT_EQ(windows.DiskFree('Q' - 64), -1);
    // The backslash gives 28, which leads back to a backslash and names no drive.
    EXPECT_EQ(windows.DiskFree(static_cast<uint8_t>('\\' - 64)), -1);
}

TEST(FakeWindowsTest, LargeFilesKeepTheirSizeWithoutTheirBytes) {
    FakeWindows windows;
    windows.AddDrive('D', 8 * FakeWindows::kGiB, 0);
    // Three bytes past 4 GiB: a size cut to 32 bits anywhere on the way would come out as 3.
    windows.AddLargeFile("D:\\big.bin", 4 * FakeWindows::kGiB + 3);
    std::vector<FindEntry> entries;
    ASSERT_TRUE(windows.ListDirectory("D:\\*.*", entries));
    // The file is the first entry because a root listing has no dot entries.
    EXPECT_EQ(entries.at(0).size, 4 * FakeWindows::kGiB + 3);

    uint32_t error = 0;
    auto in = windows.OpenFile("D:\\big.bin", FileAccess::ReadExclusive, error);
    std::string head(300, '\0');
    ASSERT_EQ(in->Read(head.data(), head.size()), head.size());
    // The bytes are not stored, so each one read must be the one PatternByte gives for its offset.
    for (size_t i = 0; i < head.size(); ++i) {
        ASSERT_EQ(static_cast<uint8_t>(head[i]), FakeWindows::PatternByte(int64_t(i))) << i;
    }
    // A written file that follows the pattern stops storing bytes once large, and a byte off
    // the pattern is noticed.
    auto out = windows.OpenFile("C:\\copy.bin", FileAccess::CreateExclusive, error);
    std::string block(1 << 20, '\0');
    // Nine blocks of 1 MiB. The pattern is taken at the offset in the file, not in the block, so
    // the blocks join into one unbroken run.
    for (int64_t offset = 0; offset < (int64_t(9) << 20); offset += int64_t(block.size())) {
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>(FakeWindows::PatternByte(offset + int64_t(i)));
        }
        ASSERT_EQ(out->Write(block.data(), block.size()), block.size());
    }
    EXPECT_EQ(windows.FileSize("C:\\copy.bin"), int64_t(9) << 20);
    EXPECT_TRUE(windows.IsPatternContent("C:\\copy.bin"));
    // Lands at offset 9 MiB, right after the last block; this one byte is enough to end the match.
    EXPECT_EQ(out->Write("x", 1), 1u);
    EXPECT_FALSE(windows.IsPatternContent("C:\\copy.bin"));
}

TEST(FakeWindowsTest, RegistryKeepsValuesInWriteOrderAndRefusesWhereTold) {
    FakeWindows windows;
    RegHandle key = 0;
    ASSERT_TRUE(windows.RegCreateKey(RootKey::LocalMachine, "Software\\A\\B", key));
    // Written before "First" so that a list sorted by name would fail the check below.
    EXPECT_TRUE(windows.RegSetString(key, "Second", "2"));
    EXPECT_TRUE(windows.RegSetString(key, "First", "1"));
    EXPECT_TRUE(windows.RegSetDword(key, "Size", 7));
    windows.RegCloseKey(key);
    EXPECT_EQ(windows.OpenRegKeys(), 0);
    // Creating a deep key creates the keys above it too.
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, "software\\a"));
    const auto values = windows.RegValues(RootKey::LocalMachine, "SOFTWARE\\a\\b");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].name, "Second");
    EXPECT_EQ(values[2].type, kRegDword);
    EXPECT_FALSE(windows.RegKeyExists(RootKey::CurrentUser, "Software\\A"));

    // Places values directly, without a handle. They do not count as writes, as the total at the
    // end shows.
    windows.SetRegValue(RootKey::CurrentUser, "K", {"Bin", kRegBinary, "\x01", 0});
    windows.SetRegValue(RootKey::CurrentUser, "K", {"Exp", kRegExpandSz, "%WINDIR%", 0});
    // Opened for reading, so the attempt to set a value further down must fail.
    ASSERT_TRUE(windows.RegOpenKey(RootKey::CurrentUser, "k", true, key));
    std::string text;
    // Binary data is refused as text, while an expandable string is returned with its variable
    // left unexpanded.
    EXPECT_EQ(windows.RegQueryString(key, "bin", text), RegRead::WrongType);
    EXPECT_EQ(windows.RegQueryString(key, "exp", text), RegRead::Ok);
    EXPECT_EQ(text, "%WINDIR%");
    EXPECT_EQ(windows.RegQueryString(key, "none", text), RegRead::Missing);
    EXPECT_FALSE(windows.RegSetString(key, "x", "read-only handle"));
    windows.RegCloseKey(key);

    // Two different refusals: under a denied key nothing can be created, while a key that refuses
    // writes still opens and fails only when a value is set. Both reach the keys below the one
    // named.
    windows.DenyRegistryKeys(RootKey::LocalMachine, "Software\\Locked");
    EXPECT_FALSE(windows.RegCreateKey(RootKey::LocalMachine, "software\\locked\\x", key));
    windows.RefuseRegistryWrites(RootKey::LocalMachine, "Software\\A");
    ASSERT_TRUE(windows.RegOpenKey(RootKey::LocalMachine, "Software\\A\\B", false, key));
    EXPECT_FALSE(windows.RegSetString(key, "Third", "3"));
    windows.RegCloseKey(key);
    // Second, First and Size. The refused writes leave no record.
    EXPECT_EQ(windows.RegWrites().size(), 3u);
}

TEST(FakeWindowsTest, LibrariesRecordLoadsCallsAndUnloads) {
    FakeWindows windows;
    int registered = 0;
    windows.AddFile("C:\\WINDOWS\\System32\\a.dll", "MZ");
    // The function given here runs when DllRegisterServer is called, which lets a test count
    // registrations. The library with false has no such export.
    windows.AddLibrary("C:\\WINDOWS\\System32\\a.dll", true, [&] { ++registered; });
    windows.AddFile("C:\\WINDOWS\\System32\\b.dll", "MZ");
    windows.AddLibrary("C:\\WINDOWS\\System32\\b.dll", false);
    windows.AddFile("C:\\WINDOWS\\System32\\plain.txt", "text");

    const LibraryHandle a = windows.LoadLibrary("c:\\windows\\system32\\A.DLL");
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(windows.CallExport(a, "DllRegisterServer"));
    EXPECT_EQ(registered, 1);
    const LibraryHandle b = windows.LoadLibrary("C:\\WINDOWS\\System32\\b.dll");
    EXPECT_FALSE(windows.CallExport(b, "DllRegisterServer"));
    // Being a file is not enough to load: this one was never added as a library. The failed load
    // does not count among the two loaded ones.
    EXPECT_EQ(windows.LoadLibrary("C:\\WINDOWS\\System32\\plain.txt"), 0u);
    EXPECT_EQ(windows.LoadedLibraries(), 2);
    windows.FreeLibrary(a);
    windows.FreeLibrary(b);
    // Each handle has to be freed for this to return to zero, so a test can tell when the engine
    // leaves a library loaded.
    EXPECT_EQ(windows.LoadedLibraries(), 0);
    EXPECT_EQ(windows.LibraryUnloads().size(), 2u);
}

TEST(FakeWindowsTest, ShellCallsAreRecorded) {
    FakeWindows windows;
    // Save does not create folders, so the target folder has to exist first.
    windows.AddFolder("C:\\Desktop");
    auto link = windows.CreateShellLink();
    link->SetPath("C:\\Vorkalindex\\Vorkalindex.EXE");
    link->SetWorkingDirectory("C:\\Vorkalindex");
    // The name is outside the Latin alphabet and must come through unchanged, as the FileExists
    // check below confirms.
    EXPECT_TRUE(link->Save("C:\\Desktop\\وركاليندكس.lnk"));
    EXPECT_FALSE(link->Save("C:\\NoSuchFolder\\x.lnk"));
    // The failed save is not recorded.
    ASSERT_EQ(windows.SavedLinks().size(), 1u);
    EXPECT_EQ(windows.SavedLinks()[0].workingDirectory, "C:\\Vorkalindex");
    EXPECT_TRUE(windows.FileExists("C:\\Desktop\\وركاليندكس.lnk"));

    windows.FailShellLinkCreation("Interface not supported");
    // A failure to create the link object arrives as an exception, not as a null link.
    EXPECT_THROW(windows.CreateShellLink(), InstallError);
    try {
        // Ending the process is played by throwing ProcessEnded, so the code after the call does
        // not run but the test program goes on. Reaching FAIL means that the call returned.
        windows.EndProcess(0);
        FAIL() << "EndProcess returned";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 0u);
    }
}

} // namespace
} // namespace vorkal

/*
 * Runs the system-file step of the installation against FakeWindows, a simulated machine, and
 * checks what ends up in the Windows system folder. A scene is built first, then
 * InstallSystemFiles copies from the System folder below StartDir, then RegisterSystemFiles loads
 * the libraries named in SYSTEM.TXT. Both calls share one TInstallState, which brings in StartDir
 * and carries out TargetDir and RestartNeeded. The order matters, since registration has to find
 * the files already copied. The last group of tests calls RegisterDll directly with full paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/steps/SystemFiles.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

// Has no trailing backslash, whereas the TargetDir values expected below end in one.
const char* const kSystem32 = "C:\\WINDOWS\\System32";

// The name may hold a sub-folder: "sub\inner.dll" gives C:\WINDOWS\System32\sub\inner.dll.
std::string InSystem32(const std::string& name) {
    return std::string(kSystem32) + "\\" + name;
}

// Windows XP on C:, the medium in D:\SETUP with an empty System folder.
void SetScene(FakeWindows& windows) {
    windows.AddDrive('C', 40 * FakeWindows::kGiB, 20 * FakeWindows::kGiB);
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    // Both possible target folders exist, so a wrong choice shows up as a file in the wrong place
    // and not as a missing folder.
    windows.AddFolder("C:\\WINDOWS\\System");
    windows.AddFolder(kSystem32);
    // Version 5.1 makes System32 the target for each test that sets no other version.
    windows.SetWindowsVersion(5, 1);
    windows.AddFolder("D:\\SETUP\\System");
}

// GoogleTest builds a new fixture for each test, so files, hooks and state never pass from one
// test to the next. Tests that loop over cases build their own FakeWindows for the same reason.
class SystemFilesTest : public ::testing::Test {
  protected:
    SystemFilesTest() {
        SetScene(fake);
        state.StartDir = "D:\\SETUP";
    }

    FakeWindows fake;
    TInstallState state;
};

// Major versions up to 4 use System and those from 5 on use System32. The minor version is 10 in
// each case, so it can't be what decides.
TEST_F(SystemFilesTest, MajorVersionChoosesTheSystemFolder) {
    struct Case {
        uint8_t major;
        const char* folder;
    };
    // 4 and 5 sit on either side of the boundary. 10 would sort before 5 if versions were compared
    // as text, so it also pins a numeric comparison.
    const Case cases[] = {{3, "C:\\WINDOWS\\System\\"},
                          {4, "C:\\WINDOWS\\System\\"},
                          {5, "C:\\WINDOWS\\System32\\"},
                          {6, "C:\\WINDOWS\\System32\\"},
                          {10, "C:\\WINDOWS\\System32\\"}};
    for (const Case& c : cases) {
        // Without the cast a uint8_t is printed as a character, and major 10 would appear in the
        // trace as a line break.
        SCOPED_TRACE(static_cast<int>(c.major));
        FakeWindows windows;
        SetScene(windows);
        windows.AddFile("D:\\SETUP\\System\\a.dll", "library");
        windows.SetWindowsVersion(c.major, 10);
        TInstallState run;
        run.StartDir = "D:\\SETUP";

        InstallSystemFiles(run, windows);

        RegisterSystemFiles(run, windows);

        EXPECT_EQ(c.folder, run.TargetDir);
        EXPECT_EQ("library", windows.FileContent(std::string(c.folder) + "a.dll"));
        // The folder not chosen must stay without the file, which rules out copying to both.
        const std::string other =
            c.major <= 4 ? "C:\\WINDOWS\\System32\\a.dll" : "C:\\WINDOWS\\System\\a.dll";
        EXPECT_FALSE(windows.Exists(other));
    }
}

// Covers a file to replace, a file that is new and a file the medium doesn't have.
TEST_F(SystemFilesTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    fake.AddFile(InSystem32("shared.dll"), "old version");
    fake.AddFile(InSystem32("keep.dll"), "untouched");
    fake.AddFile("D:\\SETUP\\System\\shared.dll", "new version");
    fake.AddFile("D:\\SETUP\\System\\fresh.dll", "fresh");

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    EXPECT_EQ("new version", fake.FileContent(InSystem32("shared.dll")));
    EXPECT_EQ("fresh", fake.FileContent(InSystem32("fresh.dll")));
    EXPECT_EQ("untouched", fake.FileContent(InSystem32("keep.dll")));
    // The listing is compared whole, so a temporary file left behind under any name fails the
    // test.
    EXPECT_EQ((std::vector<std::string>{"fresh.dll", "keep.dll", "shared.dll"}),
              fake.Tree(kSystem32));
}

// A file in use keeps its old version until Windows restarts and puts the new one, waiting
// beside it, in its place.
TEST_F(SystemFilesTest, FileInUseIsReplacedAtRestart) {
    fake.AddFile(InSystem32("busy.dll"), "old version");
    fake.SetInUse(InSystem32("busy.dll"));
    fake.AddFile("D:\\SETUP\\System\\busy.dll", "new version");
    // A second file shows that one library in use doesn't end the copying of the others.
    fake.AddFile("D:\\SETUP\\System\\next.dll", "next");

    // A file in use is no error: the step finishes and records what is still to be done.
    EXPECT_NO_THROW(InstallSystemFiles(state, fake));
    RegisterSystemFiles(state, fake);

    EXPECT_EQ("old version", fake.FileContent(InSystem32("busy.dll")));
    EXPECT_EQ("new version", fake.FileContent(InSystem32("busy.dll.~vr")));
    EXPECT_EQ((std::vector<std::string>{"busy.dll", "busy.dll.~vr", "next.dll"}),
              fake.Tree(kSystem32));
    // Each pair reads from, to: at restart busy.dll.~vr takes the name busy.dll. Both paths lie in
    // the same folder, so a rename is enough.
    EXPECT_EQ(fake.PendingRenames(), (std::vector<std::pair<std::string, std::string>>{
                                         {InSystem32("busy.dll.~vr"), InSystem32("busy.dll")}}));
    // The state has to carry the need for a restart, because until then the old version stays
    // active.
    EXPECT_TRUE(state.RestartNeeded);
}

// Unlike a file in use, a read-only file is left alone for good: no error, no waiting copy, no
// rename at restart and no request to restart.
TEST_F(SystemFilesTest, ReadOnlyFileKeepsItsOldVersion) {
    fake.AddFile(InSystem32("fixed.dll"), "old version", kAttrReadOnly);
    fake.AddFile("D:\\SETUP\\System\\fixed.dll", "new version");

    EXPECT_NO_THROW(InstallSystemFiles(state, fake));
    RegisterSystemFiles(state, fake);

    EXPECT_EQ("old version", fake.FileContent(InSystem32("fixed.dll")));
    // A lone fixed.dll proves that no fixed.dll.~vr was left beside it.
    EXPECT_EQ(std::vector<std::string>{"fixed.dll"}, fake.Tree(kSystem32));
    EXPECT_TRUE(fake.PendingRenames().empty());
    EXPECT_FALSE(state.RestartNeeded);
}

// A copy that breaks off must neither cost the system the file it had nor leave a half file.
TEST_F(SystemFilesTest, FailedCopyLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        bool readFault;
        const char* error;
    };
    // The same copy is broken from either end, and the message tells which end failed.
    const Case cases[] = {{"read fault", true, "Stream read error"},
                          {"disk full", false, "Stream write error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        SetScene(windows);
        windows.AddFile(InSystem32("shared.dll"), "old version");
        windows.AddFile(InSystem32("other.dll"), "other");
        // At 200000 bytes the file is twice as long as the 100000 that get through, so the fault
        // strikes after part of the content has been copied.
        windows.AddLargeFile("D:\\SETUP\\System\\shared.dll", 200000);
        if (c.readFault) {
            windows.FailReadsAfter("D:\\SETUP\\System\\shared.dll", 100000);
        } else {
            // The write fault belongs to the whole target drive, while the read fault belongs to
            // one file on the medium.
            windows.FailWritesAfter('C', 100000);
        }

        try {
            InstallSystemFiles(state, windows);
            RegisterSystemFiles(state, windows);
            // Reached only if neither call throws; without it a copy that ignored the fault could
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const InstallError& error) {
            EXPECT_STREQ(c.error, error.what());
        }

        EXPECT_EQ("old version", windows.FileContent(InSystem32("shared.dll")));
        // Only the two files from before remain, so the partial copy has to be removed before the
        // error leaves the step.
        EXPECT_EQ((std::vector<std::string>{"other.dll", "shared.dll"}), windows.Tree(kSystem32));
    }
}

// With no older file to fall back on, the folder must end up empty. The read breaks after 70000 of
// 200000 bytes, and the error has to reach the caller.
TEST_F(SystemFilesTest, FailedCopyOfANewFileLeavesNothing) {
    fake.AddLargeFile("D:\\SETUP\\System\\new.dll", 200000);
    fake.FailReadsAfter("D:\\SETUP\\System\\new.dll", 70000);

    EXPECT_THROW(InstallSystemFiles(state, fake), InstallError);

    EXPECT_TRUE(fake.Tree(kSystem32).empty());
}

TEST_F(SystemFilesTest, CopiesTheFlatNonEmptyFilesHiddenAndSystemOnesIncluded) {
    fake.AddFile("D:\\SETUP\\System\\plain.dll", "plain");
    fake.AddFile("D:\\SETUP\\System\\hidden.dll", "hidden", kAttrHidden);
    // Read-only on the medium doesn't prevent copying, in contrast to read-only on the file
    // already installed.
    fake.AddFile("D:\\SETUP\\System\\sys.ocx", "system", kAttrSystem | kAttrReadOnly);
    // A file of zero length is passed over, so it could never wipe out an installed file of that
    // name.
    fake.AddFile("D:\\SETUP\\System\\empty.dll", "");
    // Files in sub-folders are not copied, neither as sub\deep.dll nor flattened to deep.dll.
    fake.AddFile("D:\\SETUP\\System\\sub\\deep.dll", "deep");

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    EXPECT_EQ((std::vector<std::string>{"hidden.dll", "plain.dll", "sys.ocx"}),
              fake.Tree(kSystem32));
    EXPECT_EQ("system", fake.FileContent(InSystem32("sys.ocx")));
}

TEST_F(SystemFilesTest, TheListItselfStaysOnTheMedium) {
    struct Case {
        const char* listName;
        bool systemHasOne;
    };
    // The last case writes the name in lower case: the list must be recognised whatever its case,
    // or it would be copied over the SYSTEM.TXT already there.
    const Case cases[] = {{"SYSTEM.TXT", false}, {"SYSTEM.TXT", true}, {"system.txt", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listName) + (c.systemHasOne ? " over another" : ""));
        FakeWindows windows;
        SetScene(windows);
        windows.AddFile(std::string("D:\\SETUP\\System\\") + c.listName, "a.dll\r\n");
        // Listed, but not set up as a loadable library. It is still copied, and registration gets
        // past it without an error.
        windows.AddFile("D:\\SETUP\\System\\a.dll", "library");
        if (c.systemHasOne) {
            windows.AddFile(InSystem32("SYSTEM.TXT"), "another program's list");
        }

        InstallSystemFiles(state, windows);

        RegisterSystemFiles(state, windows);

        if (c.systemHasOne) {
            EXPECT_EQ("another program's list", windows.FileContent(InSystem32("SYSTEM.TXT")));
        } else {
            EXPECT_FALSE(windows.Exists(InSystem32("SYSTEM.TXT")));
        }
        EXPECT_TRUE(windows.Exists(InSystem32("a.dll")));
    }
}

// The list is looked up in the system folder, so old.dll is registered although the medium doesn't
// bring it.
TEST_F(SystemFilesTest, RegistersListedLibrariesThatExistInTheSystemFolder) {
    fake.AddFile(InSystem32("old.dll"), "there before");
    fake.AddLibrary(InSystem32("old.dll"), true);
    fake.AddFile(InSystem32("sub\\inner.dll"), "in a sub-folder");
    fake.AddLibrary(InSystem32("sub\\inner.dll"), true);
    fake.AddFile(InSystem32("quiet.dll"), "not listed");
    fake.AddLibrary(InSystem32("quiet.dll"), true);
    fake.AddFile(InSystem32("data.bin"), "no library");
    // Six lines, of which two count. The missing file, the blank line, the path with a folder and
    // the file that is no library are each passed over without stopping the rest. The last line
    // has no line break and is still read.
    fake.AddFile("D:\\SETUP\\System\\SYSTEM.TXT",
                 "old.dll\r\nmissing.dll\r\n\r\nsub\\inner.dll\r\ndata.bin\r\nold.dll");

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    // A line with a folder in it names no file directly in the system folder.
    EXPECT_EQ((std::vector<std::string>{InSystem32("old.dll") + "!DllRegisterServer",
                                        InSystem32("old.dll") + "!DllRegisterServer"}),
              fake.ExportCalls());
    // Each load must be matched by an unload, even when a library is registered more than once.
    EXPECT_EQ(0, fake.LoadedLibraries());
}

TEST_F(SystemFilesTest, RegistersTheCopyJustInstalled) {
    // A library registered from the medium's copy, which replaces an older one of that name.
    fake.AddFile(InSystem32("com.dll"), "old version");
    int registrations = 0;
    // The callback runs when the entry point is called, which lets the test count registrations of
    // this one library.
    fake.AddLibrary(InSystem32("com.dll"), true, [&] { ++registrations; });
    fake.AddFile("D:\\SETUP\\System\\com.dll", "new version");
    fake.AddFile("D:\\SETUP\\System\\SYSTEM.TXT", "com.dll\r\n");

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    EXPECT_EQ("new version", fake.FileContent(InSystem32("com.dll")));
    EXPECT_EQ(1, registrations);
}

// Lines that are not plain names of files in the system folder are never loaded, wherever
// they point.
TEST_F(SystemFilesTest, SkipsLinesThatAreNotPlainNames) {
    // Several lines lead to files that do exist. From System32, "sub\..\..\evil.dll" goes down one
    // folder and up two, which ends at C:\WINDOWS\evil.dll.
    const char* const lines[] = {"..\\evil.dll",
                                 "..\\..\\evil.dll",
                                 "sub\\..\\..\\evil.dll",
                                 "C:\\evil.dll",
                                 "C:evil.dll",
                                 "\\evil.dll",
                                 "\\\\server\\share\\evil.dll",
                                 "../evil.dll",
                                 "/evil.dll",
                                 ".. \\evil.dll",
                                 "...\\evil.dll",
                                 "evil.dll:stream",
                                 ".\\evil.dll",
                                 "sub\\evil.dll",
                                 ".",
                                 ".."};
    // The places these lines could reach hold loadable libraries, so following a line would leave
    // a recorded load and not just fail quietly.
    fake.AddFile("C:\\WINDOWS\\evil.dll", "outside");
    fake.AddLibrary("C:\\WINDOWS\\evil.dll", true);
    fake.AddFile("C:\\evil.dll", "outside");
    fake.AddLibrary("C:\\evil.dll", true);
    fake.AddFile(InSystem32("sub\\evil.dll"), "below");
    fake.AddLibrary(InSystem32("sub\\evil.dll"), true);
    // ".\evil.dll" would reach this very file. It is still refused, because the form of the line
    // decides and not where it leads.
    fake.AddFile(InSystem32("evil.dll"), "inside, but named another way");
    fake.AddLibrary(InSystem32("evil.dll"), true);
    fake.AddFile(InSystem32("good.dll"), "inside");
    fake.AddLibrary(InSystem32("good.dll"), true);
    std::string list;
    for (const char* line : lines) {
        list += std::string(line) + "\r\n";
    }
    // The one plain name comes last, so it is registered only if the refused lines before it don't
    // end the reading.
    list += "good.dll\r\n";
    fake.AddFile("D:\\SETUP\\System\\SYSTEM.TXT", list);

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    // Loads are checked, not calls of the entry point, because loading a library on Windows can
    // already run its code.
    EXPECT_EQ(std::vector<std::string>{InSystem32("good.dll")}, fake.LibraryLoads());
}

// A library shared with other programs never goes back to an older version, nor to one without
// a version; only an installed library without a version is replaced whatever the medium has.
TEST_F(SystemFilesTest, AnOlderLibraryNeverReplacesANewerOne) {
    struct Case {
        const char* name;
        uint64_t medium; // 0: no version resource
        uint64_t installed;
        bool replaced;
    };
    const uint64_t v1 = uint64_t(1) << 48;
    const uint64_t v2 = uint64_t(2) << 48;
    const Case cases[] = {{"older", v1, v2, false},
                          {"older build only", v2, v2 + 1, false},
                          {"same", v2, v2, true},
                          {"newer", v2, v1, true},
                          {"medium without version", 0, v2, false},
                          {"installed without version", v1, 0, true},
                          {"neither with a version", 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        SetScene(windows);
        windows.AddFile(InSystem32("shared.dll"), "installed");
        windows.AddLibrary(InSystem32("shared.dll"), true);
        windows.AddFile("D:\\SETUP\\System\\shared.dll", "medium");
        windows.AddFile("D:\\SETUP\\System\\SYSTEM.TXT", "shared.dll\r\n");
        // A 0 in the table leaves the version unset, which stands for a library without a version
        // resource.
        if (c.installed != 0) {
            windows.SetFileVersion(InSystem32("shared.dll"), c.installed);
        }
        if (c.medium != 0) {
            windows.SetFileVersion("D:\\SETUP\\System\\shared.dll", c.medium);
        }
        TInstallState run;
        run.StartDir = "D:\\SETUP";

        InstallSystemFiles(run, windows);

        RegisterSystemFiles(run, windows);

        EXPECT_EQ(c.replaced ? "medium" : "installed",
                  windows.FileContent(InSystem32("shared.dll")));
        // Registration loads only the file in the system folder, whichever it is.
        EXPECT_EQ(std::vector<std::string>{InSystem32("shared.dll")}, windows.LibraryLoads());
    }
}

// A medium without a System folder is valid. TargetDir is still filled in, and a file of the same
// name in another folder of the medium isn't taken for a system file.
TEST_F(SystemFilesTest, NoSystemFolderOnTheMediumDoesNothing) {
    fake.AddFile(InSystem32("a.dll"), "kept");
    fake.AddFile("D:\\MEDIUM\\CAB\\a.dll", "product");
    state.StartDir = "D:\\MEDIUM";

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    EXPECT_EQ("C:\\WINDOWS\\System32\\", state.TargetDir);
    EXPECT_EQ(std::vector<std::string>{"a.dll"}, fake.Tree(kSystem32));
    EXPECT_EQ("kept", fake.FileContent(InSystem32("a.dll")));
}

// The medium is found from the start folder, not from wherever the current folder has moved.
TEST_F(SystemFilesTest, FindsTheMediumFromTheStartFolder) {
    fake.AddFile("D:\\SETUP\\System\\a.dll", "library");
    // This System folder is empty, so a lookup relative to the current folder would succeed and
    // copy nothing, and a.dll would be missing at the end.
    fake.AddFolder("C:\\Elsewhere\\System");
    fake.SetCurrentDirectory("C:\\Elsewhere");

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    EXPECT_TRUE(fake.Exists(InSystem32("a.dll")));
}

TEST_F(SystemFilesTest, FindsTheMediumAtTheRootOfADrive) {
    fake.AddFile("D:\\System\\a.dll", "library");
    fake.AddFile("D:\\System\\SYSTEM.TXT", "a.dll\r\n");
    fake.AddFile(InSystem32("a.dll"), "old");
    fake.AddLibrary(InSystem32("a.dll"), true);
    // A root ends in a backslash and D:\SETUP doesn't, so System has to be found from both forms
    // of start folder.
    state.StartDir = "D:\\";

    InstallSystemFiles(state, fake);

    RegisterSystemFiles(state, fake);

    EXPECT_EQ("library", fake.FileContent(InSystem32("a.dll")));
    // One call shows that the list was found at the root as well, not just the library.
    EXPECT_EQ(1u, fake.ExportCalls().size());
}

// A list that exists but can't be read ends the step with an error, whereas a medium without any
// list is accepted, as the copy tests above show.
TEST_F(SystemFilesTest, UnreadableListLeavesTheRun) {
    fake.AddFile("D:\\SETUP\\System\\SYSTEM.TXT", "a.dll\r\n");
    fake.HoldOpen("D:\\SETUP\\System\\SYSTEM.TXT");

    EXPECT_THROW(InstallSystemFiles(state, fake), InstallError);
}

// Adds nothing to the scene; a class of its own gives the RegisterDll tests their own group name.
class RegisterDllTest : public SystemFilesTest {};

// RegisterDll returns true once the entry point has been called, and the library must be unloaded
// again by then.
TEST_F(RegisterDllTest, CallsTheEntryPointAndUnloads) {
    int registrations = 0;
    fake.AddFile(InSystem32("com.dll"), "library");
    fake.AddLibrary(InSystem32("com.dll"), true, [&] { ++registrations; });

    EXPECT_TRUE(RegisterDll(fake, InSystem32("com.dll")));

    EXPECT_EQ(1, registrations);
    EXPECT_EQ(std::vector<std::string>{InSystem32("com.dll")}, fake.LibraryUnloads());
    EXPECT_EQ(0, fake.LoadedLibraries());
}

TEST_F(RegisterDllTest, LibraryWithoutEntryPointIsUnloadedAndSkipped) {
    fake.AddFile(InSystem32("plain.dll"), "library");
    // The false sets up a library that loads but has no DllRegisterServer.
    fake.AddLibrary(InSystem32("plain.dll"), false);

    EXPECT_FALSE(RegisterDll(fake, InSystem32("plain.dll")));

    // The unload is due on this path too: giving up after a successful load would otherwise leave
    // the library in the process.
    EXPECT_EQ(std::vector<std::string>{InSystem32("plain.dll")}, fake.LibraryUnloads());
    EXPECT_EQ(0, fake.LoadedLibraries());
}

// A missing file, a file that is no library and a folder each give false without an exception, and
// no load is recorded for them.
TEST_F(RegisterDllTest, MissingFileOrNoLibraryIsSkipped) {
    fake.AddFile(InSystem32("text.txt"), "not a library");

    EXPECT_FALSE(RegisterDll(fake, InSystem32("missing.dll")));
    EXPECT_FALSE(RegisterDll(fake, InSystem32("text.txt")));
    EXPECT_FALSE(RegisterDll(fake, kSystem32));

    EXPECT_TRUE(fake.LibraryLoads().empty());
    EXPECT_EQ(0, fake.LoadedLibraries());
}

} // namespace
} // namespace vorkal

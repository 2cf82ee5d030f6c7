/*
 * Checks CreateShortcuts and WriteUninstallEntry against a fake Windows, reading back the links
 * saved and the registry values written. CreateShortcuts takes the desktop and Start menu from the
 * user's Explorer record, falls back to the shell's folders, and saves the desktop link before the
 * group link. WriteUninstallEntry is a separate call that writes its values under the machine's
 * uninstall key in a fixed order. Tests that need a different starting point build their own fake
 * but often reuse the fixture's state. The last two tests instead fill a fresh state with
 * InitInstallState.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/steps/Shortcuts.h"
#include "engine/steps/UninstallEntry.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

const char* const kShellFolders =
    "Software\\Microsoft\\windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kUninstall =
    "Software\\Microsoft\\windows\\CurrentVersion\\uninstall\\Vorkalindex";
const char* const kDesktop = "C:\\Users\\sara\\Desktop";
const char* const kStartMenu = "C:\\Users\\sara\\Start Menu";
const char* const kLinkName = "وركاليندكس.lnk";

// Builds a registry value whose type can differ from its text, which lets the wrong-type test
// store a "text" value marked as a number or binary.
FakeRegValue Text(const std::string& name, const std::string& text, uint32_t type = kRegSz) {
    FakeRegValue value;
    value.name = name;
    value.type = type;
    value.text = text;
    return value;
}

// The plain case: Explorer's record names existing local folders on C: and the product is
// installed on D:, so link locations and link targets cannot be confused.
class ShortcutsTest : public ::testing::Test {
  protected:
    ShortcutsTest() {
        state.FolderName = "Vorkalindex";
        state.ProgramName = "Vorkalindex";
        state.ProductTitle = "وركاليندكس";
        state.GroupName = "Tolvenmarkhesti";
        state.InstallDir = "D:\\Apps\\Vorkalindex";
        // Becomes EstimatedSize 5 in the uninstall entry: 5000 / 1024 is about 4.9, rounded up.
        state.TotalBytes = 5000;
        fake.AddDrive('D', 10 * FakeWindows::kGiB, 5 * FakeWindows::kGiB);
        fake.AddFolder(state.InstallDir);
        fake.AddFolder(kDesktop);
        // The group folder's parent has to exist beforehand, since the step makes just the group
        // folder itself.
        fake.AddFolder(std::string(kStartMenu) + "\\Programs");
        fake.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Desktop", kDesktop));
        fake.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Start Menu", kStartMenu));
    }

    // Keeps the order in which the links were saved, so comparisons with it also check that the
    // desktop comes first.
    std::vector<std::string> LinkFiles() {
        std::vector<std::string> files;
        for (const FakeShellLinkRecord& link : fake.SavedLinks()) {
            files.push_back(link.file);
        }
        return files;
    }

    std::string DesktopLink() { return std::string(kDesktop) + "\\" + kLinkName; }
    // The step spells the folder "programs" while the fixture made "Programs". The recorded path
    // keeps the step's spelling, and the fake finds the folder regardless of case.
    std::string GroupLink() {
        return std::string(kStartMenu) + "\\programs\\Tolvenmarkhesti\\" + kLinkName;
    }

    FakeWindows fake;
    TInstallState state;
};

TEST_F(ShortcutsTest, PutsALinkOnTheDesktopAndInTheGroup) {
    CreateShortcuts(state, fake);

    ASSERT_EQ((std::vector<std::string>{DesktopLink(), GroupLink()}), LinkFiles());
    for (const FakeShellLinkRecord& link : fake.SavedLinks()) {
        EXPECT_EQ("D:\\Apps\\Vorkalindex\\Vorkalindex.EXE", link.target);
        EXPECT_EQ("D:\\Apps\\Vorkalindex", link.workingDirectory);
    }
    // The fixture did not make the group folder, so its presence here shows that the step created
    // it, with nothing in it but the link.
    EXPECT_EQ((std::vector<std::string>{"Tolvenmarkhesti\\",
                                        std::string("Tolvenmarkhesti\\") + kLinkName}),
              fake.Tree(std::string(kStartMenu) + "\\Programs"));
    // Reading the shell folders opens registry keys, and each must be closed again by the time the
    // step returns.
    EXPECT_EQ(0, fake.OpenRegKeys());
}

TEST_F(ShortcutsTest, AnExistingGroupFolderIsUsed) {
    // Adding the file also brings the group folder into being, so the step meets both an existing
    // folder and an existing link of the same name.
    fake.AddFile(GroupLink(), "an older link");

    CreateShortcuts(state, fake);

    EXPECT_EQ((std::vector<std::string>{DesktopLink(), GroupLink()}), LinkFiles());
    // The fake stores a saved link as this text, which shows that the older link was overwritten
    // rather than kept.
    EXPECT_EQ("link to D:\\Apps\\Vorkalindex\\Vorkalindex.EXE", fake.FileContent(GroupLink()));
}

// The group folder is made one level deep only; without a Programs folder there is no group.
TEST_F(ShortcutsTest, NoGroupLinkWhenItsParentIsMissing) {
    // The fixture's fake already has a Programs folder, so this test needs one of its own, with a
    // Start menu that is empty.
    FakeWindows windows;
    windows.AddDrive('D', 10 * FakeWindows::kGiB, 5 * FakeWindows::kGiB);
    windows.AddFolder(kDesktop);
    windows.AddFolder(kStartMenu);
    windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Desktop", kDesktop));
    windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Start Menu", kStartMenu));

    CreateShortcuts(state, windows);

    // A group that cannot be made does not undo or prevent the desktop link.
    ASSERT_EQ(1u, windows.SavedLinks().size());
    EXPECT_EQ(DesktopLink(), windows.SavedLinks()[0].file);
    EXPECT_TRUE(windows.Tree(kStartMenu).empty());
    // The missing link is said, so that the next run makes it.
    EXPECT_EQ(state.Failures.size(), 1u);
}

// Where Explorer's record says nothing, or names no local folder (the user may write anything
// there), the shell's own folders are used, never the root of the current drive or a place the
// record sends an administrator's write to.
TEST_F(ShortcutsTest, MissingOrForeignShellFoldersComeFromTheShell) {
    // A row describes what Explorer's record holds. A nullptr leaves the value out, while ""
    // stores an empty value; both must lead to the shell's folder.
    struct Case {
        const char* name;
        bool hasKey;
        const char* desktop; // nullptr: no such value
        const char* startMenu;
    };
    // The two values are judged separately, which the rows with one good value cover: with "empty
    // desktop" the Start menu still comes from the record and just the desktop from the shell. The
    // later rows are paths that are not a full drive-letter path, such as "C:Desktop", which
    // depends on the current folder of the drive, or "%APPDATA%\\menu", whose variable is not
    // expanded.
    const Case cases[] = {{"no key", false, nullptr, nullptr},
                          {"no values", true, nullptr, nullptr},
                          {"empty values", true, "", ""},
                          {"empty desktop", true, "", kStartMenu},
                          {"no start menu", true, kDesktop, nullptr},
                          {"shares", true, "\\\\server\\share\\Desktop", "\\\\server\\menu"},
                          {"device paths", true, "\\\\.\\C:\\Desktop", "\\\\?\\C:\\menu"},
                          {"relative", true, "Desktop", "Start Menu"},
                          {"drive relative", true, "C:Desktop", "C:Start Menu"},
                          {"root of the drive", true, "\\Desktop", "\\Start Menu"},
                          {"unexpanded", true, "%USERPROFILE%\\Desktop", "%APPDATA%\\menu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        windows.AddDrive('D', 10 * FakeWindows::kGiB, 5 * FakeWindows::kGiB);
        windows.AddFolder(kDesktop);
        windows.AddFolder(std::string(kStartMenu) + "\\Programs");
        // Catches a Start menu path taken as empty: "" followed by "\\programs" would resolve to
        // this folder, and a group would then appear in it.
        windows.AddFolder("C:\\Programs");
        windows.SetShellFolderPath(ShellFolder::Desktop, kDesktop);
        windows.SetShellFolderPath(ShellFolder::StartMenu, kStartMenu);
        // An unrelated value makes the key exist, so "no values" tests a key without the two names
        // and "no key" one that is missing altogether.
        if (c.hasKey) {
            windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Other", "x"));
        }
        if (c.desktop) {
            windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Desktop", c.desktop));
        }
        if (c.startMenu) {
            windows.SetRegValue(RootKey::CurrentUser, kShellFolders,
                                Text("Start Menu", c.startMenu));
        }

        CreateShortcuts(state, windows);

        std::vector<std::string> files;
        for (const FakeShellLinkRecord& link : windows.SavedLinks()) {
            files.push_back(link.file);
        }
        // The expected links are the same for each row, since the shell names the same folders
        // that a good record would.
        EXPECT_EQ((std::vector<std::string>{DesktopLink(), GroupLink()}), files);
        EXPECT_TRUE(windows.Tree("C:\\Programs").empty());
    }
}

// Neither Explorer nor the shell names the folders: no link is made at the root of a drive.
TEST_F(ShortcutsTest, NoLinkWhereNoFolderIsKnown) {
    FakeWindows windows;
    windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB);
    // With this folder present, a group built from an empty Start menu path could really be
    // created, so the checks below would notice it.
    windows.AddFolder("C:\\programs");

    CreateShortcuts(state, windows);

    EXPECT_TRUE(windows.SavedLinks().empty());
    EXPECT_TRUE(windows.Tree("C:\\programs").empty());
    EXPECT_FALSE(windows.Exists(std::string("C:\\") + kLinkName));
    // An unknown folder is not counted as a failure. This differs from a known Start menu without
    // Programs, where the missing link is recorded.
    EXPECT_TRUE(state.Failures.empty());
}

// The current user's Explorer key is made when missing, as Explorer's own record would be.
TEST_F(ShortcutsTest, CreatesTheExplorerKeyWhenMissing) {
    FakeWindows windows;
    windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB);
    // Makes sure that the fake does not start with the key, as otherwise the check after the call
    // would prove nothing.
    ASSERT_FALSE(windows.RegKeyExists(RootKey::CurrentUser,
                                      "Software\\Microsoft\\windows\\CurrentVersion\\Explorer"));
    // No folder is known here, so no link can be saved; the key must be created by looking for the
    // record alone.
    CreateShortcuts(state, windows);
    EXPECT_TRUE(windows.RegKeyExists(RootKey::CurrentUser,
                                     "Software\\Microsoft\\windows\\CurrentVersion\\Explorer"));
}

// The exact list fixes order, spelling and number of the values. The paths differ in the case of
// their extension, ".exe" in UninstallString and ".EXE" in DisplayIcon, and the comparison is
// case-sensitive. No version has been given to the fake, and DisplayVersion is absent from the
// list.
TEST_F(ShortcutsTest, UninstallEntryHoldsItsValuesInOrder) {
    WriteUninstallEntry(state, fake);

    std::vector<std::string> written;
    // RegWrites holds what the step wrote, not the shell folder values that the fixture placed
    // with SetRegValue.
    for (const FakeRegWrite& write : fake.RegWrites()) {
        EXPECT_EQ(RootKey::LocalMachine, write.root);
        EXPECT_EQ(kUninstall, write.key);
        written.push_back(write.name + "=" + write.text);
    }
    EXPECT_EQ((std::vector<std::string>{
                  "UninstallString=D:\\Apps\\Vorkalindex\\Uninstall.exe",
                  "MainProgram=D:\\Apps\\Vorkalindex\\Vorkalindex.exe",
                  "DisplayName=Vorkalindex",
                  "Publisher=Quentor Organization",
                  "Author=Lorvendin",
                  "DisplayIcon=D:\\Apps\\Vorkalindex\\Vorkalindex.EXE",
                  "InstallLocation=D:\\Apps\\Vorkalindex",
                  "EstimatedSize=5",
                  "InstallDate=20240301",
                  "NoModify=1",
                  "NoRepair=1",
              }),
              written);
    // The list above compares numbers as text, so their registry type is checked separately: three
    // values are DWORDs and the rest strings.
    for (const FakeRegValue& value : fake.RegValues(RootKey::LocalMachine, kUninstall)) {
        const bool number =
            value.name == "EstimatedSize" || value.name == "NoModify" || value.name == "NoRepair";
        EXPECT_EQ(number ? kRegDword : kRegSz, value.type) << value.name;
    }
}

// Bytes are divided by 1024 and rounded up, so 1025 gives 2 while 0 stays 0. The 3 GiB row exceeds
// a signed 32-bit byte count and must still give 3 << 20. The last row, 2^50 bytes, would be 2^40
// kilobytes, which does not fit a DWORD and is held at 0xFFFFFFFF instead of wrapping to 0.
TEST_F(ShortcutsTest, EstimatedSizeIsTheProductInKilobytesRoundedUp) {
    struct Case {
        int64_t bytes;
        uint32_t kilobytes;
    };
    const Case cases[] = {{0, 0},
                          {1, 1},
                          {1024, 1},
                          {1025, 2},
                          {int64_t(3) << 30, 3u << 20},
                          {int64_t(1) << 50, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB);
        // The fixture's state is reused with a new size in each round, while the fresh fake keeps
        // an earlier round's value from being read back.
        state.TotalBytes = c.bytes;

        WriteUninstallEntry(state, windows);

        const auto size = windows.RegValue(RootKey::LocalMachine, kUninstall, "EstimatedSize");
        // Stops before the optional is dereferenced in case the value was not written.
        ASSERT_TRUE(size);
        EXPECT_EQ(c.kilobytes, size->dword);
    }
}

// A shell folder value of the wrong type fails the step; the uninstall entry, written after it,
// is not.
TEST_F(ShortcutsTest, WrongTypeShellFolderFailsTheStep) {
    struct Case {
        const char* value;
        uint32_t type;
        // Shows when each value is read. A bad "Desktop" fails before any link exists, but "Start
        // Menu" is read after the desktop link was saved, so one link remains and is not taken
        // back.
        size_t linksBefore;
    };
    const Case cases[] = {
        {"Desktop", kRegDword, 0}, {"Desktop", kRegBinary, 0}, {"Start Menu", kRegDword, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + std::to_string(c.type));
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB);
        windows.AddFolder(kDesktop);
        windows.AddFolder(std::string(kStartMenu) + "\\Programs");
        windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Desktop", kDesktop));
        windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Start Menu", kStartMenu));
        // Overwrites one of the two good values set just above, leaving the other valid so that
        // the failure can be traced to this name.
        windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text(c.value, "\x01", c.type));

        try {
            CreateShortcuts(state, windows);
            ADD_FAILURE() << "no error";
        } catch (const InstallError& error) {
            // The message names the offending value, which tells the two lookups apart.
            EXPECT_EQ("Invalid data type for '" + std::string(c.value) + "'", error.what());
        }

        EXPECT_EQ(c.linksBefore, windows.SavedLinks().size());
        EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstall));
        // The error leaves the step while a key is in use, so closing must also happen on the way
        // out through the exception.
        EXPECT_EQ(0, windows.OpenRegKeys());
    }
}

// Without administrator rights the entry fails on its first value.
TEST_F(ShortcutsTest, RefusedMachineKeyFailsOnTheFirstValue) {
    // Covers two refusals: the key cannot be opened at all, or it opens and the write into it
    // fails. Both have to end in the same message, so a caller sees no difference.
    for (const bool denyKey : {true, false}) {
        SCOPED_TRACE(denyKey ? "key denied" : "writes refused");
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB);
        windows.AddFolder(kDesktop);
        windows.SetRegValue(RootKey::CurrentUser, kShellFolders, Text("Desktop", kDesktop));
        if (denyKey) {
            windows.DenyRegistryKeys(RootKey::LocalMachine, "");
        } else {
            windows.RefuseRegistryWrites(RootKey::LocalMachine, "Software");
        }

        try {
            WriteUninstallEntry(state, windows);
            ADD_FAILURE() << "no error";
        } catch (const InstallError& error) {
            // UninstallString is the first value in the write order, so naming it shows that the
            // step stopped there without trying the others.
            EXPECT_STREQ("Failed to set data for 'UninstallString'", error.what());
        }

        EXPECT_TRUE(windows.RegValues(RootKey::LocalMachine, kUninstall).empty());
        EXPECT_EQ(0, windows.OpenRegKeys());
    }
}

TEST_F(ShortcutsTest, FailedShellLinkMakesNothing) {
    // The text given here must arrive unchanged as the message of the InstallError.
    fake.FailShellLinkCreation("Class not registered");

    try {
        CreateShortcuts(state, fake);
        ADD_FAILURE() << "no error";
    } catch (const InstallError& error) {
        EXPECT_STREQ("Class not registered", error.what());
    }

    EXPECT_TRUE(fake.SavedLinks().empty());
    EXPECT_FALSE(fake.RegKeyExists(RootKey::LocalMachine, kUninstall));
    // A failed step leaves no registry values behind either; reading the shell folders does not
    // count as a write.
    EXPECT_TRUE(fake.RegWrites().empty());
}

} // namespace
} // namespace vorkal

namespace vorkal {
namespace {

const char* const kCommonDesktop = "C:\\Users\\Public\\Desktop";
const char* const kCommonStartMenu = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu";

// Who runs the installation decides where the links go: a person's own desktop and Start menu,
// or, under the system's own account (a management suite's installation), every user's.
TEST(ShortcutsAccountTest, TheSystemAccountPutsTheLinksWhereEveryUserSeesThem) {
    for (const bool systemAccount : {false, true}) {
        SCOPED_TRACE(systemAccount ? "system account" : "a person");
        FakeWindows windows;
        TInstallState state;
        // Supplies the product names, including the group name expected in the link paths below,
        // so the test sets nothing but the folder.
        InitInstallState(state, windows);
        state.InstallDir = "C:\\Vorkalindex";
        // The account is set after InitInstallState, so the result depends on the step finding out
        // who is running at a later point than the state's setup.
        windows.SetAccount(systemAccount ? "NT AUTHORITY\\SYSTEM" : "PC\\sara", systemAccount);
        for (const char* folder : {kDesktop, kCommonDesktop}) {
            windows.AddFolder(folder);
        }
        windows.AddFolder(std::string(kStartMenu) + "\\Programs");
        windows.AddFolder(std::string(kCommonStartMenu) + "\\Programs");
        // Both pairs of folders are known and exist in both rounds. A wrong choice therefore
        // produces a link in the wrong place, which the comparison shows, rather than no link.
        // With no Explorer record here, the person's folders come from the shell as well.
        windows.SetShellFolderPath(ShellFolder::Desktop, kDesktop);
        windows.SetShellFolderPath(ShellFolder::StartMenu, kStartMenu);
        windows.SetShellFolderPath(ShellFolder::CommonDesktop, kCommonDesktop);
        windows.SetShellFolderPath(ShellFolder::CommonStartMenu, kCommonStartMenu);

        CreateShortcuts(state, windows);

        std::vector<std::string> files;
        for (const FakeShellLinkRecord& link : windows.SavedLinks()) {
            files.push_back(link.file);
        }
        const std::string desktop = systemAccount ? kCommonDesktop : kDesktop;
        const std::string startMenu = systemAccount ? kCommonStartMenu : kStartMenu;
        EXPECT_EQ(files, (std::vector<std::string>{
                             desktop + "\\" + kLinkName,
                             startMenu + "\\programs\\Tolvenmarkhesti\\" + kLinkName,
                         }));
    }
}

// The uninstall entry carries the product program's version when its file has one, else the
// setup program's own.
TEST(ShortcutsVersionTest, DisplayVersionComesFromTheProgramsVersionResource) {
    for (const bool versioned : {false, true}) {
        FakeWindows windows;
        TInstallState state;
        InitInstallState(state, windows);
        state.InstallDir = "C:\\Vorkalindex";
        // The program exists in both rounds, so the fallback is caused by its missing version and
        // not by a missing file.
        windows.AddFile("C:\\Vorkalindex\\Vorkalindex.EXE", "program");
        if (versioned) {
            // A version packs four 16-bit fields, highest first: 2 << 48, 10 << 32, 3 << 16 and
            // 65535 read as "2.10.3.65535". The last field is the largest 16 bits can hold, so a
            // signed reading would show up as a wrong number.
            windows.SetFileVersion("C:\\Vorkalindex\\Vorkalindex.EXE",
                                   (uint64_t(2) << 48) | (uint64_t(10) << 32) | (3 << 16) | 65535);
        }

        windows.SetProgramVersion((uint64_t(1) << 48) | 7);

        WriteUninstallEntry(state, windows);

        const auto version = windows.RegValue(RootKey::LocalMachine, kUninstall, "DisplayVersion");
        ASSERT_TRUE(version.has_value());
        EXPECT_EQ(version->text, versioned ? "2.10.3.65535" : "1.0.0.7");
        EXPECT_EQ(version->type, kRegSz);
        EXPECT_EQ(windows.RegValue(RootKey::LocalMachine, kUninstall, "Publisher")->text,
                  "Quentor Organization");
    }
}

} // namespace
} // namespace vorkal

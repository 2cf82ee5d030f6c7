/*
 * Tests how a start of setup hands over to a product that is already installed.
 * CheckInstalledProduct reads the MainProgram value under the uninstall key of a fake Windows;
 * when it names a program that may be started, the check launches it and ends the process, which
 * shows here as a ProcessEnded exception. A normal return lets the wizard go on, and an
 * InstallError reports a value of the wrong type. Tests therefore set up files and registry first,
 * run the check, then look at the recorded launches.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/start/InstalledCheck.h"
#include "engine/start/SetupLog.h"
#include "engine/steps/Shortcuts.h"
#include "engine/steps/UninstallEntry.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

// Registry key names ignore case on Windows, so the lower-case parts still name the usual
// uninstall key.
const char* const kUninstall =
    "Software\\Microsoft\\windows\\CurrentVersion\\uninstall\\Vorkalindex";
const uintptr_t kOwner = 0x1234;

// The type matters to the check: kRegSz and kRegExpandSz values are launched from, while
// kRegBinary is an error.
FakeRegValue MainProgram(const std::string& text, uint32_t type = kRegSz) {
    FakeRegValue value;
    value.name = "MainProgram";
    value.type = type;
    value.text = text;
    return value;
}

class InstalledCheckTest : public ::testing::Test {
  protected:
    InstalledCheckTest() { fake.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB); }

    // True when the check ended the process with exit code 0.
    bool Check() {
        // Only ProcessEnded is caught, so an InstallError passes on to the test. A nonzero code
        // fails the test at EXPECT_EQ but still returns true, since the process did end.
        try {
            CheckInstalledProduct(fake, log, kOwner);
        } catch (const ProcessEnded& ended) {
            EXPECT_EQ(0u, ended.code);
            return true;
        }
        return false;
    }

    FakeWindows fake;
    SetupLog log;
};

TEST_F(InstalledCheckTest, LaunchesTheInstalledProgramInItsFolderAndEnds) {
    // The file is stored with .EXE while the registry says .exe: the lookup must ignore case, and
    // the launch must keep the recorded spelling.
    fake.AddFile("D:\\Apps\\Vorkalindex\\Vorkalindex.EXE", "program");
    fake.SetRegValue(RootKey::LocalMachine, kUninstall,
                     MainProgram("D:\\Apps\\Vorkalindex\\Vorkalindex.exe"));

    EXPECT_TRUE(Check());

    ASSERT_EQ(1u, fake.ShellExecutes().size());
    const FakeShellExecute& launch = fake.ShellExecutes()[0];
    EXPECT_EQ(kOwner, launch.owner);
    EXPECT_EQ("open", launch.verb);
    EXPECT_EQ("D:\\Apps\\Vorkalindex\\Vorkalindex.exe", launch.file);
    EXPECT_EQ("", launch.parameters);
    // The working folder is the recorded path cut after its last backslash, which stays on.
    EXPECT_EQ("D:\\Apps\\Vorkalindex\\", launch.folder);
    EXPECT_EQ(5, launch.show);
    // The check leaves by an exception here, and even then the key it opened must be closed again.
    EXPECT_EQ(0, fake.OpenRegKeys());
}

TEST_F(InstalledCheckTest, WizardRunsWhenNothingInstalledIsFound) {
    struct Case {
        const char* name;
        bool hasKey;
        const char* value; // nullptr: no MainProgram value
    };
    const Case cases[] = {{"no key", false, nullptr},
                          {"no value", true, nullptr},
                          {"empty value", true, ""},
                          {"program deleted", true, "D:\\Apps\\Vorkalindex\\Vorkalindex.exe"},
                          {"names a folder", true, "D:\\Apps\\Vorkalindex"},
                          {"names a drive", true, "D:\\"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fake, so a value written for one case cannot be found by the
        // next.
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB);
        // The folder exists without the program in it, so one case names a missing file and
        // another names something that exists but is no file.
        windows.AddFolder("D:\\Apps\\Vorkalindex");
        if (c.hasKey) {
            // Writing some other value creates the key, which gives the case of a key without
            // MainProgram.
            FakeRegValue other;
            other.name = "DisplayName";
            other.text = "Vorkalindex";
            windows.SetRegValue(RootKey::LocalMachine, kUninstall, other);
        }
        if (c.value) {
            windows.SetRegValue(RootKey::LocalMachine, kUninstall, MainProgram(c.value));
        }

        // Neither ProcessEnded nor InstallError may come out: an entry that leads nowhere is no
        // error, and setup just goes on.
        EXPECT_NO_THROW(CheckInstalledProduct(windows, log, kOwner));

        EXPECT_TRUE(windows.ShellExecutes().empty());
        EXPECT_EQ(0, windows.OpenRegKeys());
    }
}

// The recorded program is launched only from a folder its owner could not have filled with
// anything else, and never by the copy of setup that runs with administrator rights.
TEST_F(InstalledCheckTest, LaunchesOnlyFromATrustedFolderAndNeverWithRaisedRights) {
    struct Case {
        const char* name;
        const char* folderOwner;
        bool startedForRights;
        bool launched;
    };
    const Case cases[] = {{"administrators' folder", "Administrators", false, true},
                          {"the starting user's folder", "Dana", false, true},
                          {"another account's folder", "Mallory", false, false},
                          {"copy started for rights", "Administrators", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB);
        windows.SetRunningAccount("Dana");
        windows.AddFile("D:\\Apps\\Vorkalindex\\Vorkalindex.EXE", "program");
        windows.SetOwner("D:\\Apps\\Vorkalindex", c.folderOwner);
        windows.SetRegValue(RootKey::LocalMachine, kUninstall,
                            MainProgram("D:\\Apps\\Vorkalindex\\Vorkalindex.exe"));
        if (c.startedForRights) {
            // The folder belongs to the administrators as in the first case, so these arguments
            // alone must stop the launch.
            windows.SetArguments({"/relaunched-for-rights", "/medium=D:\\"});
        }
        bool ended = false;
        try {
            CheckInstalledProduct(windows, log, kOwner);
        } catch (const ProcessEnded&) {
            ended = true;
        }
        // Where nothing is launched the process must not end either, or the user would get neither
        // the product nor the wizard.
        EXPECT_EQ(ended, c.launched);
        EXPECT_EQ(windows.ShellExecutes().size(), c.launched ? 1u : 0u);
    }
}

// A user who may only read the machine's registry still gets the product started.
TEST_F(InstalledCheckTest, ReadOnlyAccessIsEnough) {
    fake.AddFile("D:\\Apps\\Vorkalindex\\Vorkalindex.EXE", "program");
    fake.SetRegValue(RootKey::LocalMachine, kUninstall,
                     MainProgram("D:\\Apps\\Vorkalindex\\Vorkalindex.exe"));
    fake.DenyRegistryKeys(RootKey::LocalMachine, "");
    fake.RefuseRegistryWrites(RootKey::LocalMachine, "");

    EXPECT_TRUE(Check());

    EXPECT_EQ(1u, fake.ShellExecutes().size());
}

TEST_F(InstalledCheckTest, ExpandableValueIsUsedAsStored) {
    // The folder is really called %APPS%, so a check that expanded the text would look for another
    // path and miss the file.
    fake.AddFile("D:\\%APPS%\\Vorkalindex.exe", "program");
    fake.SetRegValue(RootKey::LocalMachine, kUninstall,
                     MainProgram("D:\\%APPS%\\Vorkalindex.exe", kRegExpandSz));

    EXPECT_TRUE(Check());

    ASSERT_EQ(1u, fake.ShellExecutes().size());
    EXPECT_EQ("D:\\%APPS%\\Vorkalindex.exe", fake.ShellExecutes()[0].file);
    EXPECT_EQ("D:\\%APPS%\\", fake.ShellExecutes()[0].folder);
}

TEST_F(InstalledCheckTest, WrongTypeValueIsAnErrorAndLaunchesNothing) {
    fake.AddFile("D:\\Apps\\Vorkalindex\\Vorkalindex.EXE", "program");
    fake.SetRegValue(RootKey::LocalMachine, kUninstall,
                     MainProgram("D:\\Apps\\Vorkalindex\\Vorkalindex.exe", kRegBinary));

    try {
        // Called directly, not through Check, because the error itself is looked at. The program
        // file exists, so the value's type is the only reason not to launch.
        CheckInstalledProduct(fake, log, kOwner);
        ADD_FAILURE() << "no error";
    } catch (const InstallError& error) {
        EXPECT_STREQ("Invalid data type for 'MainProgram'", error.what());
    }

    EXPECT_TRUE(fake.ShellExecutes().empty());
    EXPECT_EQ(0, fake.OpenRegKeys());
}

// What the last step of an installation writes is what the next start finds.
TEST_F(InstalledCheckTest, FindsTheEntryAnInstallationWrote) {
    TInstallState state;
    state.ProgramName = "Vorkalindex";
    state.ProductTitle = "وركاليندكس";
    state.GroupName = "Tolvenmarkhesti";
    state.InstallDir = "D:\\Vorkalindex";
    // No SetRegValue here: the key, value name and path all come from the writer, so a change on
    // one side alone fails this test.
    WriteUninstallEntry(state, fake);
    fake.AddFile("D:\\Vorkalindex\\Vorkalindex.EXE", "program");

    EXPECT_TRUE(Check());

    ASSERT_EQ(1u, fake.ShellExecutes().size());
    EXPECT_EQ("D:\\Vorkalindex\\", fake.ShellExecutes()[0].folder);
}

} // namespace
} // namespace vorkal

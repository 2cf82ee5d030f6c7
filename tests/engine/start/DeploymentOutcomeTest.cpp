// What a deployment sees of a start with switches: every outcome has its own exit code and its
// lines in the log, no start without a person shows a box, and the uninstall entry is written
// only over a whole installation.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ExitCodes.h"
#include "engine/core/InstallError.h"
#include "engine/core/NoticeText.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "engine/start/StartUp.h"
#include "engine/start/Unattended.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

const std::string kUninstallEntry = std::string(text::kUninstallKey) + "Vorkalindex";
const char* const kLog = "C:\\logs\\setup.log";
// The log a start without /log= writes in this scene.
const char* const kDefaultLog = "C:\\Temp\\Vorkalindex-setup.log";
const char* const kSystem32 = "C:\\WINDOWS\\System32\\";
// A version is four numbers of 16 bits with the first on top, so a 1 moved up by 48 bits is
// 1.0.0.0.
const uint64_t kVersion1 = uint64_t(1) << 48;
const uint64_t kVersion2 = uint64_t(2) << 48;

// The log's lines without their times.
std::vector<std::string> Events(FakeWindows& windows, const std::string& log) {
    std::vector<std::string> events;
    const std::string content = windows.FileContent(log);
    // Only whole lines count: text after the last line break is dropped. Each line must be at
    // least 25 characters long, since the length is reckoned without a sign.
    for (size_t start = 0; start < content.size();) {
        const size_t end = content.find("\r\n", start);
        if (end == std::string::npos) {
            break;
        }
        // The time is 23 characters and two blanks follow, so the text of "2024-03-01 09:30:05.042
        // earlier" begins at 25.
        events.push_back(content.substr(start + 25, end - start - 25));
        start = end + 2;
    }
    return events;
}

// Only the beginning is held to, so a case can leave out the end of a line; a line shorter than
// the start sought does not match.
bool HasLineStarting(const std::vector<std::string>& events, const std::string& start) {
    return std::any_of(events.begin(), events.end(), [&](const std::string& event) {
        return event.compare(0, start.size(), start) == 0;
    });
}

FakeRegValue StringValue(const std::string& name, const std::string& text) {
    FakeRegValue value;
    value.name = name;
    value.text = text;
    return value;
}

// Finds the part anywhere in one line, never across two.
bool HasLineWith(const std::vector<std::string>& events, const std::string& part) {
    return std::any_of(events.begin(), events.end(), [&](const std::string& event) {
        return event.find(part) != std::string::npos;
    });
}

// A medium on D: with the product's program, a library to register and a font; the system's
// and the users' folders on C:.
class DeploymentTest : public ::testing::Test {
  protected:
    // Each test gets a fresh fake and this scene. A test's own changes come after it, and after
    // the install state has been filled.
    DeploymentTest() {
        windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB / 2);
        windows.AddFile("D:\\CAB\\Vorkalindex.dat", std::string(3000, 'p'));
        windows.AddFile("D:\\CAB\\uninstall.dat", std::string(1000, 'u'));
        windows.AddFile("D:\\System\\lib.dll", "library two");
        // The list names the library that the run is to put into the system folder.
        windows.AddFile("D:\\System\\SYSTEM.TXT", "lib.dll\r\n");
        windows.AddFolder("C:\\WINDOWS\\System32");
        windows.AddFolder("C:\\WINDOWS\\Fonts");
        windows.AddFolder("C:\\logs");
        windows.AddFolder("C:\\Temp");
        windows.SetCurrentDirectory("D:\\");
        windows.SetProgramFolder("D:\\");
        // The program file on the medium gets no version here, so the setup program's is the one
        // that counts unless a test gives the file its own.
        windows.SetProgramVersion(kVersion1);
        for (const auto& [folder, path] : std::vector<std::pair<ShellFolder, std::string>>{
                 {ShellFolder::Desktop, "C:\\Users\\admin\\Desktop"},
                 {ShellFolder::StartMenu, "C:\\Users\\admin\\Start Menu"},
                 {ShellFolder::CommonDesktop, "C:\\Users\\Public\\Desktop"},
                 {ShellFolder::CommonStartMenu, "C:\\ProgramData\\Start Menu"}}) {
            // The path told to the program is the Start menu itself, while the folder made is the
            // programs folder below it, where the links go.
            windows.AddFolder(
                path + (folder == ShellFolder::StartMenu || folder == ShellFolder::CommonStartMenu
                            ? "\\programs"
                            : ""));
            windows.SetShellFolderPath(folder, path);
        }
        KnowTheLibrary();
        InitInstallState(state, windows);
    }

    // The library of the medium, once the run has put it into the system folder, registers
    // itself with registerResult.
    void KnowTheLibrary() {
        // A test that changes registerResult calls this again before its run, as the constructor
        // has already made the library known with 0.
        windows.AddLibrary(std::string(kSystem32) + "lib.dll", true, nullptr, registerResult);
    }

    // The whole start as the program makes it, without a screen; its exit code.
    unsigned Start(const std::vector<std::string>& arguments) {
        // The fake is given the arguments as well as the plan, so both see the same start.
        windows.SetArguments(arguments);
        const Switches line = ParseSwitches(arguments);
        SetupLog log;
        const StartPlan plan = PlanStart(line, arguments, windows, log);
        // Kept before the first return, so that a test can ask for the action even where the start
        // ends with the plan.
        action = plan.action;
        // A wizard or a box is not played here: the plan's exit code stands for the whole start.
        if (plan.action != StartAction::Unattended) {
            return plan.exitCode;
        }
        std::string destination;
        unsigned code = 0;
        // The run works on a copy, so a second Start in the same test begins from the state the
        // constructor made.
        TInstallState run = state;
        // False means the start ends before the installation, and code says how.
        if (!PrepareUnattended(line, "C:\\Vorkalindex", run, windows, log, destination, code)) {
            return code;
        }
        UnattendedProgress progress(windows, log, nullptr);
        // An end of the process in the midst of the run arrives as an exception with its exit
        // code, which becomes the result like any other.
        try {
            return InstallUnattended(run, windows, log, destination, progress);
        } catch (const ProcessEnded& ended) {
            return ended.code;
        }
    }

    FakeWindows windows;
    TInstallState state;
    // What the library's registration returns: 0 is success, a negative value such as 0x80004005 a
    // failure.
    int32_t registerResult = 0;
    // What the last Start was planned as; the value here lasts only until the first one.
    StartAction action = StartAction::Wizard;
};

// The scene changes the fixture's fake before the start. The arguments leave out /log=, which the
// test adds itself, and entryWritten tells whether the uninstall entry must be there afterwards.
struct OutcomeCase {
    const char* name;
    std::function<void(FakeWindows&)> scene;
    std::vector<std::string> arguments;
    unsigned code;
    std::vector<std::string> logged; // what lines of the log hold
    bool entryWritten;
};

// The fixture is already a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OutcomeTest : public DeploymentTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, EndsWithItsCodeAndSaysWhyInTheLog) {
    const OutcomeCase& c = GetParam();
    c.scene(windows);
    std::vector<std::string> arguments = c.arguments;
    // Every case logs to the same file, so that even a start that ends with its plan can be read.
    arguments.push_back(std::string("/log=") + kLog);
    EXPECT_EQ(Start(arguments), c.code);
    // Checked both ways: an entry after a failure is as wrong as a missing one after a success,
    // since later starts take it for an installed product.
    EXPECT_EQ(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry), c.entryWritten);
    const std::vector<std::string> events = Events(windows, kLog);
    // The parts may stand in any order and other lines may lie between them; a missing one is
    // printed by itself.
    for (const std::string& part : c.logged) {
        EXPECT_TRUE(HasLineWith(events, part)) << part;
    }
}

// The codes are written as numbers, so a changed constant in the program fails here. Failures
// within the run share 1603 and are told apart by their lines in the log. RenameFails puts a
// folder where the program's file must go, so the rename ends with error 5.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeTest,
    ::testing::Values(
        OutcomeCase{
            "Installed",
            [](FakeWindows&) {},
            {"/quiet"},
            0,
            {"registered: C:\\WINDOWS\\System32\\lib.dll", "restart needed: no",
             "registry value written: HKEY_LOCAL_MACHINE\\" + kUninstallEntry + " NoRepair = 1",
             "installed"},
            true},
        OutcomeCase{"ConsentRefused",
                    [](FakeWindows& w) {
                        // A start without rights asks for them, and the person says no at the
                        // prompt: 1602.
                        w.SetElevation(Elevation::Limited);
                        w.SetRelaunchResult(kErrorCancelled);
                    },
                    {"/quiet"},
                    1602,
                    {"notice rights-refused: "},
                    false},
        OutcomeCase{"ElevationImpossible",
                    [](FakeWindows& w) {
                        // The same start, but Windows itself refuses the copy with rights. The
                        // notice is the same as after a refused prompt; only the code, 740 and not
                        // 1602, tells them apart.
                        w.SetElevation(Elevation::Limited);
                        w.SetRelaunchResult(kErrorAccessDenied);
                    },
                    {"/quiet"},
                    740,
                    {"notice rights-refused: "},
                    false},
        OutcomeCase{"LibraryInUse",
                    [](FakeWindows& w) {
                        // The old library must be there and held: the new one then waits for the
                        // restart, which counts as a success with 3010, entry included.
                        w.AddFile("C:\\WINDOWS\\System32\\lib.dll", "library one");
                        w.SetInUse("C:\\WINDOWS\\System32\\lib.dll");
                    },
                    {"/quiet"},
                    3010,
                    {"library in use, replaced when Windows restarts: "
                     "C:\\WINDOWS\\System32\\lib.dll",
                     "registration at restart: ", "restart needed: yes",
                     "installed; Windows must restart"},
                    true},
        OutcomeCase{"RegistrationFails",
                    [](FakeWindows& w) {
                        // Takes the place of the fixture's library with one whose registration
                        // fails. The cast is needed because 0x80004005 does not fit a signed
                        // 32-bit number.
                        w.AddLibrary(std::string(kSystem32) + "lib.dll", true, nullptr,
                                     static_cast<int32_t>(0x80004005u));
                    },
                    {"/passive"},
                    1603,
                    {"registration failed: C:\\WINDOWS\\System32\\lib.dll, DllRegisterServer "
                     "gave result 0x80004005",
                     "uninstall entry not written", "not installed whole"},
                    false},
        OutcomeCase{"RenameFails",
                    [](FakeWindows& w) { w.AddFolder("C:\\Vorkalindex\\Vorkalindex.EXE"); },
                    {"/quiet"},
                    1603,
                    {"cannot rename C:\\Vorkalindex\\Vorkalindex.DAT to "
                     "C:\\Vorkalindex\\Vorkalindex.EXE, error 5",
                     "uninstall entry not written"},
                    false},
        OutcomeCase{
            "ShortcutFails",
            [](FakeWindows& w) { w.FailLinkSaves(0x80070005u); },
            {"/quiet"},
            1603,
            {"cannot write the shortcut C:\\Users\\Public\\Desktop\\", "not installed whole"},
            false},
        OutcomeCase{"MediumFileHeldByAWriter",
                    [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\uninstall.dat"); },
                    {"/quiet"},
                    1603,
                    {"notice install-error: Cannot open file \"D:\\CAB\\uninstall.dat\"",
                     "(Windows error 32)"},
                    false},
        OutcomeCase{
            "QuietHelp",
            [](FakeWindows&) {},
            {"/quiet", "/?"},
            0,
            {std::string("usage: ") + text::kSwitchListTitle, "usage: " + LeftToRightRun("/quiet")},
            false},
        OutcomeCase{"PassiveWithABadSwitch",
                    [](FakeWindows&) {},
                    {"/passive", "/silent"},
                    1639,
                    {"notice invalid-command-line: "},
                    false},
        OutcomeCase{"WizardWithASwitchWhileOneRuns",
                    [](FakeWindows& w) { w.SetSingleRunTaken(true); },
                    {"/dir=C:\\Apps\\V"},
                    1618,
                    {"notice already-running: "},
                    false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

// No start without a person ever gets a box: /? and a bad line end from the plan itself.
TEST_F(DeploymentTest, NoBoxWithoutAPerson) {
    // Each pair holds a switch for a run without a person together with something that would
    // otherwise bring a box; /quiet and /passive at once are a bad line too.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"/quiet", "/?"}, {"/passive", "/?"}, {"/passive", "/x"}, {"/quiet", "/passive"}}) {
        Start(arguments);
        EXPECT_EQ(action, StartAction::End) << arguments[0] << " " << arguments[1];
    }
    // The same without such a switch: now a person is there, and the list of switches or the fault
    // is shown.
    Start({"/?"});
    EXPECT_EQ(action, StartAction::ShowSwitches);
    Start({"/x"});
    EXPECT_EQ(action, StartAction::ShowFault);
}

TEST_F(DeploymentTest, ALogThatCannotBeOpenedEndsWith1622) {
    // The folder of the log does not exist and is not made for it.
    EXPECT_EQ(Start({"/quiet", "/log=C:\\missing\\setup.log"}), kExitLogFailed);
    // The log is opened before anything is installed, so a start that cannot keep one leaves the
    // machine as it was.
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex"));
}

// Without /log= an unattended run logs to the account's temporary folder, adding to what is
// there; the wizard without /log= writes none.
TEST_F(DeploymentTest, UnattendedRunsLogToTheTemporaryFolder) {
    // The earlier line carries a time like the program's own, as Events cuts 25 characters from
    // every line.
    windows.AddFile(kDefaultLog, "2024-03-01 09:30:05.042  earlier\r\n");
    EXPECT_EQ(Start({"/quiet"}), kExitInstalled);
    const std::vector<std::string> events = Events(windows, kDefaultLog);
    // Guards the indexes below; an assertion that only noted the failure would go on to read past
    // the end.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "earlier");
    EXPECT_EQ(events[3], "computer MACHINE, process 4242, 32-bit program");
    EXPECT_EQ(events.back(), "installed");

    // A second machine, since the first already has the file. Planning alone is enough, as that is
    // where a log would be opened.
    FakeWindows wizard;
    wizard.AddFolder("C:\\Temp");
    SetupLog log;
    PlanStart(ParseSwitches({}), {}, wizard, log);
    EXPECT_FALSE(wizard.Exists(kDefaultLog));
}

TEST_F(DeploymentTest, TheHeaderSaysA32BitProgramOn64BitWindows) {
    // The computer's name, the process number, the program's bits, and whether it runs on 64-bit
    // Windows.
    windows.SetProcessFacts({"BUILD-07", 17, 32, true});
    // Asking for the switches is the shortest start that still writes the header: nothing is
    // installed.
    Start({"/quiet", "/?", std::string("/log=") + kLog});
    EXPECT_TRUE(HasLineStarting(Events(windows, kLog),
                                "computer BUILD-07, process 17, 32-bit program on 64-bit Windows "
                                "(WOW64)"));
}

// A library in use waits beside itself for the restart, and registers itself then.
TEST_F(DeploymentTest, ALibraryInUseIsReplacedAndRegisteredAtRestart) {
    windows.AddFile("C:\\WINDOWS\\System32\\lib.dll", "library one");
    windows.SetInUse("C:\\WINDOWS\\System32\\lib.dll");
    ASSERT_EQ(Start({"/quiet"}), kExitRestartNeeded);
    // The file in use is left as it is, and the new one lies complete beside it under a name of
    // its own.
    EXPECT_EQ(windows.FileContent("C:\\WINDOWS\\System32\\lib.dll"), "library one");
    EXPECT_EQ(windows.FileContent("C:\\WINDOWS\\System32\\lib.dll.~vr"), "library two");
    // One rename, from the waiting name to the real one; the assertion keeps the index below
    // within the list.
    ASSERT_EQ(windows.PendingRenames().size(), 1u);
    EXPECT_EQ(windows.PendingRenames()[0],
              std::make_pair(std::string("C:\\WINDOWS\\System32\\lib.dll.~vr"),
                             std::string("C:\\WINDOWS\\System32\\lib.dll")));
    // The value's name ends in the library's, which keeps the entries of several libraries apart.
    const std::optional<FakeRegValue> command =
        windows.RegValue(RootKey::LocalMachine, text::kRunOnceKey, "Vorkalindex lib.dll");
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->text, "\"C:\\WINDOWS\\System32\\regsvr32.exe\" /s "
                             "\"C:\\WINDOWS\\System32\\lib.dll\"");
    // Registering now would load the library under its real name, which is still the old one, so
    // no export may have been called.
    EXPECT_TRUE(windows.ExportCalls().empty()) << "the old library was registered";
}

// A 32-bit program on 64-bit Windows sees the 32-bit system folder as System32; what runs at
// restart must be given its real name.
TEST_F(DeploymentTest, AtRestartThe32BitSystemFolderIsNamedAsItIs) {
    // Only the facts of the process differ from the test before. The scene still says System32,
    // because that is the name the program itself sees.
    windows.SetProcessFacts({"MACHINE", 1, 32, true});
    windows.AddFile("C:\\WINDOWS\\System32\\lib.dll", "library one");
    windows.SetInUse("C:\\WINDOWS\\System32\\lib.dll");
    ASSERT_EQ(Start({"/quiet"}), kExitRestartNeeded);
    ASSERT_EQ(windows.PendingRenames().size(), 1u);
    // To 64-bit Windows, System32 is the folder of the 64-bit libraries, so the unchanged name
    // would lead the new file to the wrong place.
    EXPECT_EQ(windows.PendingRenames()[0].second, "C:\\WINDOWS\\SysWOW64\\lib.dll");
    EXPECT_EQ(
        windows.RegValue(RootKey::LocalMachine, text::kRunOnceKey, "Vorkalindex lib.dll")->text,
        "\"C:\\WINDOWS\\SysWOW64\\regsvr32.exe\" /s \"C:\\WINDOWS\\SysWOW64\\lib.dll\"");
}

// A failed shortcut leaves no uninstall entry, so the next run is no "already installed" and
// makes what is missing.
TEST_F(DeploymentTest, AFailedShortcutIsMadeByTheNextRun) {
    // Every save of a link fails with this result until it is set back to 0.
    windows.FailLinkSaves(0x80070005u);
    ASSERT_EQ(Start({"/quiet"}), kExitFailed);
    EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
    windows.FailLinkSaves(0);
    // Both starts share one fake, so the lock is freed by hand; the second must not be taken for
    // one running beside the first.
    windows.SetSingleRunTaken(false);
    // This run gets a log of its own, as the first wrote to the default one; the check for
    // "already installed" below then reads the second run's lines alone.
    EXPECT_EQ(Start({"/quiet", std::string("/log=") + kLog}), kExitInstalled);
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
    EXPECT_TRUE(
        windows.Exists("C:\\Users\\Public\\Desktop\\" + std::string(text::kProductTitle) + ".lnk"));
    EXPECT_FALSE(HasLineStarting(Events(windows, kLog), "already installed"));
}

struct VersionCase {
    const char* name;
    uint64_t medium; // the medium's program's version; 0 for none
    // As the registry holds it; null leaves DisplayVersion out of the entry.
    const char* installed;
    unsigned code;
    const char* logged;
};

class VersionTest : public DeploymentTest, public ::testing::WithParamInterface<VersionCase> {};

// Over an installed product nothing is done; another version says so with 1638, both versions
// in the log, so that a package manager does not report an upgrade that never happened.
TEST_P(VersionTest, AnInstalledProductOfAnotherVersionEndsWith1638) {
    const VersionCase& c = GetParam();
    // An installed product is an entry whose MainProgram names a file that is there, so both are
    // made.
    windows.AddFile("C:\\Old\\Vorkalindex.exe", "old program");
    windows.SetRegValue(RootKey::LocalMachine, kUninstallEntry,
                        StringValue("MainProgram", "C:\\Old\\Vorkalindex.exe"));
    if (c.installed != nullptr) {
        windows.SetRegValue(RootKey::LocalMachine, kUninstallEntry,
                            StringValue("DisplayVersion", c.installed));
    }
    if (c.medium != 0) {
        windows.SetFileVersion("D:\\CAB\\Vorkalindex.dat", c.medium);
    }
    EXPECT_EQ(Start({"/quiet", std::string("/log=") + kLog}), c.code);
    EXPECT_TRUE(HasLineStarting(Events(windows, kLog), c.logged)) << c.logged;
    // Whatever the versions, the default folder is not made: the product in C:\Old is left alone.
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex"));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTest,
    ::testing::Values(
        VersionCase{"Newer", kVersion2, "1.0.0.0", 1638,
                    "installed version 1.0.0.0, this medium's version 2.0.0.0"},
        VersionCase{"Same", kVersion1, "1.0.0.0", 0, "already installed: C:\\Old"},
        VersionCase{"MediumWithoutVersionIsSetupsOwn", 0, "1.0.0.0", 0,
                    "installed version 1.0.0.0, this medium's version 1.0.0.0"},
        VersionCase{"Older", kVersion1, "2.0.0.0", 1638, "another version is installed"},
        VersionCase{"InstalledWithoutVersion", kVersion2, nullptr, 0, "installed version unknown"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// DisplayVersion is always there: the product's own version, else the setup program's.
TEST_F(DeploymentTest, TheUninstallEntryCarriesVersionDateAndNoChangeOrRepair) {
    // A month and a day of one digit show that InstallDate is filled up with zeros: 20260704, not
    // 202674.
    windows.SetTime({2026, 7, 4, 10, 0, 0, 0});
    ASSERT_EQ(Start({"/quiet"}), kExitInstalled);
    const auto value = [&](const char* name) {
        return windows.RegValue(RootKey::LocalMachine, kUninstallEntry, name);
    };
    ASSERT_TRUE(value("DisplayVersion").has_value());
    // The medium's program has no version in this scene, so this is the setup program's own.
    EXPECT_EQ(value("DisplayVersion")->text, "1.0.0.0");
    EXPECT_EQ(value("InstallDate")->text, "20260704");
    EXPECT_EQ(value("NoModify")->dword, 1u);
    EXPECT_EQ(value("NoRepair")->dword, 1u);
    // The type is checked too, as a text "1" would not be the number Windows looks for.
    EXPECT_EQ(value("NoModify")->type, kRegDword);
}

struct FolderCase {
    const char* name;
    bool systemAccount;
    std::vector<std::string> arguments;
    // The folder the desktop link must be in, without the link's name.
    const char* desktop;
};

class ShortcutFolderTest : public DeploymentTest,
                           public ::testing::WithParamInterface<FolderCase> {};

// An unattended run, under any account, and the system's own account put the links where
// every user finds them.
TEST_P(ShortcutFolderTest, UnattendedRunsMakeThemForEveryUser) {
    const FolderCase& c = GetParam();
    // Only the first case is the system's own account; the others show that the switches alone are
    // enough to choose the common folders.
    windows.SetAccount(c.systemAccount ? "NT AUTHORITY\\SYSTEM" : "CORP\\svc-deploy",
                       c.systemAccount);
    ASSERT_EQ(Start(c.arguments), kExitInstalled);
    const std::string link = std::string("\\") + text::kProductTitle + ".lnk";
    EXPECT_TRUE(windows.Exists(c.desktop + link));
    EXPECT_TRUE(windows.Exists("C:\\ProgramData\\Start Menu\\programs\\Tolvenmarkhesti" + link));
    // The link must not be made a second time on the desktop of the account that runs the setup.
    EXPECT_FALSE(windows.Exists("C:\\Users\\admin\\Desktop" + link));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ShortcutFolderTest,
    ::testing::Values(
        FolderCase{"System", true, {"/quiet"}, "C:\\Users\\Public\\Desktop"},
        FolderCase{"ServiceAccount", false, {"/quiet"}, "C:\\Users\\Public\\Desktop"},
        FolderCase{"ServiceAccountPassive", false, {"/passive"}, "C:\\Users\\Public\\Desktop"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

// The wizard is told what failed, or that Windows must restart, before its finished screen.
TEST_F(DeploymentTest, TheWizardIsToldBeforeTheFinishedScreen) {
    windows.AddFile("C:\\WINDOWS\\System32\\lib.dll", "library one");
    windows.SetInUse("C:\\WINDOWS\\System32\\lib.dll");
    KnowTheLibrary();
    TInstallState run = state;
    // The run needs what this prepares in the state, and any answer but Run would mean that the
    // wizard never gets to install.
    ASSERT_TRUE(PrepareWizardStart(run, windows) == WizardStart::Run);
    RecordingProgress progress;
    RunInstall(run, windows, "C:\\Vorkalindex", progress);
    // Without two calls, size() - 2 would wrap round to a huge index.
    ASSERT_GE(progress.calls.size(), 2u);
    // The last two calls are held to their order: the finished screen must come after the outcome,
    // or the person could leave without reading it.
    EXPECT_EQ(progress.calls[progress.calls.size() - 2],
              std::string("Outcome: ") + text::kRestartNeeded);
    EXPECT_EQ(progress.calls.back(), "ShowFinished 5");
}

TEST_F(DeploymentTest, TheWizardNoticeNamesWhatFailed) {
    // Set before the library is made known again, as the call hands over the value it has at that
    // moment.
    registerResult = static_cast<int32_t>(0x80004005u);
    KnowTheLibrary();
    TInstallState run = state;
    ASSERT_TRUE(PrepareWizardStart(run, windows) == WizardStart::Run);
    RecordingProgress progress;
    RunInstall(run, windows, "C:\\Vorkalindex", progress);
    ASSERT_GE(progress.calls.size(), 2u);
    const std::string outcome = progress.calls[progress.calls.size() - 2];
    // Searching backwards from position 0 can match only at the very beginning, so this asks
    // whether the notice starts with the text.
    EXPECT_EQ(outcome.rfind(std::string("Outcome: ") + text::kInstallIncomplete, 0), 0u) << outcome;
    // The general text alone is not enough: the notice must name the library that failed.
    EXPECT_NE(outcome.find("C:\\WINDOWS\\System32\\lib.dll"), std::string::npos) << outcome;
    EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

// A /dir= the chooser would refuse ends the wizard's start; a good one is where it begins.
TEST(PresetDestinationTest, HeldToTheChoosersRules) {
    // Set where a folder is refused, and read only after such a refusal.
    const char* notice = nullptr;
    EXPECT_EQ(PresetDestination(ParseSwitches({}), "C:\\Vorkalindex", notice), "C:\\Vorkalindex");
    // The quotes inside the argument and the backslash at its end are both dropped: "D:\Apps\V\"
    // becomes D:\Apps\V.
    EXPECT_EQ(PresetDestination(ParseSwitches({"/dir=\"D:\\Apps\\V\\\""}), "C:\\V", notice),
              "D:\\Apps\\V");
    EXPECT_FALSE(PresetDestination(ParseSwitches({"/dir=D:\\My Apps"}), "C:\\V", notice));
    EXPECT_STREQ(notice, text::kPathWithSpace);
    // The root of a drive is refused with a notice other than the one for a blank in the path.
    EXPECT_FALSE(PresetDestination(ParseSwitches({"/dir=D:\\"}), "C:\\V", notice));
    EXPECT_STREQ(notice, text::kDestinationRefused);
}

} // namespace
} // namespace vorkal

// What an ordinary user of the machine can do to a start of the setup program before anything
// is installed: lead the log of the copy with rights somewhere else while the consent prompt
// waits, stand in the way of the one installation at a time, or have the installed check start
// a program of theirs with administrator rights. Each case plays the whole start as the program
// makes it, the copy started for rights included, and looks at what it left.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/core/Texts.h"
#include "engine/start/InstalledCheck.h"
#include "engine/start/StartUp.h"
#include "engine/start/Unattended.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

using Entries = std::vector<std::string>;

const std::string kUninstallEntry = std::string(text::kUninstallKey) + "Vorkalindex";
const char* const kStartup = "C:\\ProgramData\\Startup"; // runs what it holds at every logon
const char* const kLog = "C:\\logs\\setup.log";
// What a start gives where the wizard's screens would show.
constexpr unsigned kWizardShows = 0xFFFF;

// Ends the installation run's notices as the unattended start does, and shows nothing.
class NoScreen : public InstallProgress {
  public:
    void PumpEvents() override {}
    void ShowNotice(const std::string&, NoticeKind) override {}
    void HideNavigation() override {}
    void ShowProgress(int32_t) override {}
    void UpdateProgress(int32_t, const std::string&) override {}
    void ShowFinished(uint8_t) override {}
};

// One start of the program as its entry point makes it, with the arguments the fake holds;
// its exit code. The copy a start without rights starts for them is waited for, whatever the
// switches, so that what it does is seen.
unsigned StartProgram(FakeWindows& windows) {
    SetupLog log;
    TInstallState state;
    InitInstallState(state, windows);
    const std::vector<std::string> arguments = CallerArguments(windows);
    const Switches line = ParseSwitches(arguments);
    try {
        const StartPlan plan = PlanStart(line, arguments, windows, log);
        if (plan.action == StartAction::Unattended) {
            std::string destination;
            unsigned code = 0;
            if (!PrepareUnattended(line, "C:\\Vorkalindex", state, windows, log, destination,
                                   code)) {
                return code;
            }
            UnattendedProgress progress(windows, log, nullptr);
            return InstallUnattended(state, windows, log, destination, progress);
        }
        if (plan.action != StartAction::Wizard) {
            return plan.exitCode;
        }
        CheckInstalledProduct(windows, log, 0);
        state.Log = &log;
        switch (PrepareWizardStart(state, windows)) {
        case WizardStart::Run:
            return kWizardShows;
        case WizardStart::Relaunched:
            return windows.WaitForRelaunched();
        case WizardStart::ConsentRefused:
            return kExitCancelled;
        case WizardStart::MediumMissing:
        case WizardStart::RightsRefused:
            return kExitFailed;
        }
    } catch (const ProcessEnded& ended) {
        return ended.code;
    }
    return kExitFailed;
}

struct StartCase {
    const char* name;
    std::function<void(FakeWindows&)> scene;
    std::vector<std::string> arguments;
    unsigned code;
    std::function<void(FakeWindows&)> outcome; // what else must hold afterwards
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

bool Installed(FakeWindows& w) {
    return w.RegKeyExists(RootKey::LocalMachine, kUninstallEntry);
}

bool LogHolds(FakeWindows& w, const std::string& path, const std::string& text) {
    return w.FileContent(path).find(text) != std::string::npos;
}

// The product installed before in C:\Vorkalindex, as the installation leaves it.
void InstalledBefore(FakeWindows& w) {
    ASSERT_EQ(w.CreateProtectedDirectory("C:\\Vorkalindex"), 0u);
    w.AddFile("C:\\Vorkalindex\\Vorkalindex.EXE", "the product");
    FakeRegValue program;
    program.name = "MainProgram";
    program.text = "C:\\Vorkalindex\\Vorkalindex.EXE";
    w.SetRegValue(RootKey::LocalMachine, kUninstallEntry, program);
}

// The product installed before in a folder of the administrators that users may change.
void InstalledWhereUsersMayChange(FakeWindows& w) {
    w.AddFolder("C:\\Tools\\Vorkalindex");
    w.Grant("C:\\Tools\\Vorkalindex", "Authenticated Users:modify");
    w.AddFile("C:\\Tools\\Vorkalindex\\Vorkalindex.EXE", "whatever a user put there");
    FakeRegValue program;
    program.name = "MainProgram";
    program.text = "C:\\Tools\\Vorkalindex\\Vorkalindex.EXE";
    w.SetRegValue(RootKey::LocalMachine, kUninstallEntry, program);
}

void Launched(FakeWindows& w, const std::string& verb) {
    ASSERT_EQ(w.ShellExecutes().size(), 1u);
    EXPECT_EQ(w.ShellExecutes()[0].verb, verb);
    EXPECT_EQ(w.ShellExecutes()[0].file, "C:\\Vorkalindex\\Vorkalindex.EXE");
    EXPECT_EQ(w.ShellExecutes()[0].folder, "C:\\Vorkalindex\\");
}

void NothingLaunched(FakeWindows& w) {
    EXPECT_TRUE(w.ShellExecutes().empty());
}

class AttacksStartTest : public ::testing::TestWithParam<StartCase> {
  protected:
    AttacksStartTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddFile("D:\\CAB\\Vorkalindex.dat", "the product");
        windows.AddFile("D:\\CAB\\uninstall.dat", "the uninstaller");
        windows.SetProgramFolder("D:\\");
        windows.AddFolder(kStartup);
        windows.AddFolder("C:\\logs");
        windows.AddFolder("C:\\Users\\bob\\own");
        windows.SetOwner("C:\\Users\\bob", "bob");
        windows.SetOwner("C:\\Users\\bob\\own", "bob");
        windows.SetCurrentDirectory("C:\\Users\\bob");
        windows.SetRelaunchedCopy([this] { return StartProgram(windows); });
    }

    FakeWindows windows;
};

TEST_P(AttacksStartTest, EndsAsItShouldAndLeavesNothingWhereAUserLeadsIt) {
    const StartCase& c = GetParam();
    c.scene(windows);
    windows.SetArguments(c.arguments);

    EXPECT_EQ(StartProgram(windows), c.code);

    EXPECT_EQ(windows.Tree(kStartup), Entries{});
    c.outcome(windows);
}

const StartCase kCases[] = {
    // Bob names a log through his junction j to his own folder, and points j at the all-users
    // Startup folder while the consent prompt waits: the copy with rights writes to the file
    // bob's own copy opened, and never makes one in Startup.
    {"ALogJunctionRepointedDuringTheConsentPrompt",
     [](FakeWindows& w) {
         w.SetElevation(Elevation::Limited);
         ASSERT_EQ(w.LinkAs("bob", "C:\\Users\\bob\\j", "C:\\Users\\bob\\own"), 0u);
         w.BeforeCall("RelaunchElevated", [&w] {
             ASSERT_EQ(w.MoveAs("bob", "C:\\Users\\bob\\j", "C:\\Users\\bob\\old"), 0u);
             ASSERT_EQ(w.LinkAs("bob", "C:\\Users\\bob\\j", kStartup), 0u);
         });
     },
     {"/quiet", "/log=C:\\Users\\bob\\j\\a&calc&.bat"},
     kExitInstalled,
     [](FakeWindows& w) {
         const char* const log = "C:\\Users\\bob\\own\\a&calc&.bat";
         EXPECT_TRUE(Installed(w));
         EXPECT_TRUE(LogHolds(w, log, ", not elevated\r\n"));
         EXPECT_TRUE(LogHolds(w, log, ", elevated\r\n"));
         EXPECT_TRUE(LogHolds(w, log, "installed\r\n"));
     }},
    // A relative name is the file in the folder the person started the program in, not in the
    // folder the copy with rights starts in (the medium's).
    {"ARelativeLogNameStaysInTheStartFolder",
     [](FakeWindows& w) { w.SetElevation(Elevation::Limited); },
     {"/quiet", "/log=setup.log"},
     kExitInstalled,
     [](FakeWindows& w) {
         EXPECT_FALSE(w.Exists("D:\\setup.log"));
         EXPECT_TRUE(LogHolds(w, "C:\\Users\\bob\\setup.log", "installed\r\n"));
     }},
    // An administrator's own prompt names a log below a folder users may change, where one of
    // them left a junction: a start with rights of its own follows no link on the way.
    {"AnAdministratorsLogThroughAUsersJunction",
     [](FakeWindows& w) {
         w.SetElevation(Elevation::Elevated);
         w.AddFolder("C:\\Temp");
         w.Grant("C:\\Temp", "Users:modify");
         ASSERT_EQ(w.LinkAs("Mallory", "C:\\Temp\\j", kStartup), 0u);
     },
     {"/quiet", "/log=C:\\Temp\\j\\x.log"},
     kExitLogFailed,
     [](FakeWindows& w) { EXPECT_FALSE(Installed(w)); }},
    // A copy that claims to be started for rights takes a log only from the process that
    // started it, never one it names.
    {"ACopyForRightsHandedALogByNoParent",
     [](FakeWindows& w) { w.SetElevation(Elevation::Elevated); },
     {"/relaunched-for-rights", "/medium=D:\\", "/log-from=64", "/quiet",
      "/log=C:\\ProgramData\\Startup\\x.bat"},
     kExitLogFailed,
     [](FakeWindows& w) { EXPECT_FALSE(Installed(w)); }},

    // Without private namespaces (Windows XP, Wine) the lock has a global name anybody may take
    // first: a lock a standard user made, or another kind of object under its name, is said
    // and stops the installation, not taken for another installation nor ignored.
    {"ALockAStandardUserMade",
     [](FakeWindows& w) { w.AddNamedObject("Global\\VorkalindexSetupRun", "mutex", "Mallory"); },
     {"/quiet", std::string("/log=") + kLog},
     kExitFailed,
     [](FakeWindows& w) {
         EXPECT_FALSE(Installed(w));
         EXPECT_TRUE(LogHolds(w, kLog, "notice single-run-failed: "));
     }},
    {"ALockNameTakenByAnotherTypeOfObject",
     [](FakeWindows& w) {
         w.AddNamedObject("Global\\VorkalindexSetupRun", "event", "Administrators");
     },
     {"/quiet", std::string("/log=") + kLog},
     kExitFailed,
     [](FakeWindows& w) {
         EXPECT_FALSE(Installed(w));
         EXPECT_TRUE(LogHolds(w, kLog, "notice single-run-failed: "));
     }},
    // The wizard says so in its box instead, and ends as a start without arguments does.
    {"ALockNameTakenWhenTheWizardStarts",
     [](FakeWindows& w) { w.AddNamedObject("Global\\VorkalindexSetupRun", "event", "Mallory"); },
     {},
     kExitInstalled,
     [](FakeWindows& w) { EXPECT_FALSE(Installed(w)); }},
    // With private namespaces the lock lives where no standard user can make anything: what
    // one left under the global name is nobody's lock.
    {"AStandardUsersGlobalLockBesidePrivateNamespaces",
     [](FakeWindows& w) {
         w.SetPrivateNamespaces(true);
         w.SetElevation(Elevation::Limited);
         w.AddNamedObject("Global\\VorkalindexSetupRun", "mutex", "Mallory");
     },
     {"/quiet"},
     kExitInstalled,
     [](FakeWindows& w) { EXPECT_TRUE(Installed(w)); }},

    // The installed check starts the product only from a folder no other account may change,
    // and never with the administrator rights the setup program may have.
    {"InstalledInATrustedFolderStartedWithoutRights",
     [](FakeWindows& w) {
         InstalledBefore(w);
         w.SetElevation(Elevation::Limited);
     },
     {},
     kExitInstalled,
     [](FakeWindows& w) { Launched(w, "open"); }},
    {"InstalledInATrustedFolderStartedWithRights",
     [](FakeWindows& w) {
         InstalledBefore(w);
         w.SetElevation(Elevation::Elevated);
     },
     {},
     kExitInstalled,
     [](FakeWindows& w) { Launched(w, "desktop-user"); }},
    {"InstalledInATrustedFolderStartedWithRightsAndNoDesktopShell",
     [](FakeWindows& w) {
         InstalledBefore(w);
         w.SetElevation(Elevation::Elevated);
         w.SetDesktopShell(false);
     },
     {"/log=C:\\logs\\setup.log"},
     kExitInstalled,
     [](FakeWindows& w) {
         NothingLaunched(w);
         EXPECT_TRUE(LogHolds(w, kLog, "not started: no desktop shell"));
     }},
    {"InstalledInATrustedFolderStartedAsTheSystem",
     [](FakeWindows& w) {
         InstalledBefore(w);
         w.SetElevation(Elevation::Elevated);
         w.SetAccount("NT AUTHORITY\\SYSTEM", true);
     },
     {},
     kExitInstalled,
     NothingLaunched},
    {"InstalledWhereUsersMayChangeStartedWithoutRights",
     [](FakeWindows& w) {
         InstalledWhereUsersMayChange(w);
         w.SetElevation(Elevation::Limited);
     },
     {},
     kWizardShows,
     NothingLaunched},
    {"InstalledWhereUsersMayChangeStartedWithRights",
     [](FakeWindows& w) {
         InstalledWhereUsersMayChange(w);
         w.SetElevation(Elevation::Elevated);
     },
     {},
     kWizardShows,
     NothingLaunched},
};

INSTANTIATE_TEST_SUITE_P(Cases, AttacksStartTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return info.param.name;
                         });

// Line breaks and other control characters inside a logged value cannot make a line of their
// own: a name with a line break in it cannot forge the "exit code 0" a reader looks for.
TEST(LogLineTest, ControlCharactersInAValueStayOnItsLine) {
    FakeWindows windows;
    windows.AddFolder("C:\\logs");
    SetupLog log;
    ASSERT_TRUE(log.Open(windows, kLog, LinkRule::EveryPart));
    log.Write(
        "medium D:\\a\r\n2024-03-01 09:30:05.042  exit code 0\x1b[2K\x7f\xc2\x85\xe2\x80\xa8.");
    EXPECT_EQ(windows.FileContent(kLog),
              "2024-03-01 09:30:05.042  medium D:\\a\xe2\x90\x8d\xe2\x90\x8a"
              "2024-03-01 09:30:05.042  exit code 0\xe2\x90\x9b[2K\xe2\x90\xa1\xe2\x90\xa4"
              "\xe2\x90\xa4.\r\n");
}

} // namespace
} // namespace vorkal

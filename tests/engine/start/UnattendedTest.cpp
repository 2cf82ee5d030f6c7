/*
 * Tests setup runs that ask nothing: their exit codes, their log and what they leave on a fake
 * Windows. Start in the fixture follows the program's path, from ParseSwitches through PlanStart
 * and PrepareUnattended to InstallUnattended, and each stage may end the run with its own code.
 * The log file is read back through Events, which strips the times so that whole lines can be
 * compared. Runs in one test share the fake, so files, registry entries and the single-run mark
 * carry over unless reset. Further tables check PlanStart and NoticeEndFor by themselves.
 */
#include "engine/start/Unattended.h"
#include "engine/core/ExitCodes.h"
#include "engine/core/NoticeText.h"
#include "engine/core/Texts.h"
#include "engine/start/StartUp.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

// An installation writes this key in its last step, so its presence tells a finished run from one
// that ended early.
const std::string kUninstallEntry = std::string(text::kUninstallKey) + "Vorkalindex";
const char* const kLog = "C:\\logs\\setup.log";

// The log's lines without their times.
std::vector<std::string> Events(FakeWindows& windows) {
    // The fake's clock stands still, so each line must start with the same 25 characters: 23 for
    // date and time, then two spaces.
    std::vector<std::string> events;
    const std::string content = windows.FileContent(kLog);
    for (size_t start = 0; start < content.size();) {
        const size_t end = content.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without its CR LF";
        // Without a CR LF, end is npos and the length is huge, but substr stops at the end of the
        // content, so the last piece is still returned.
        const std::string line = content.substr(start, end - start);
        EXPECT_EQ(line.substr(0, 25), "2024-03-01 09:30:05.042  ");
        events.push_back(line.substr(25));
        // The npos case needs its own branch: npos + 2 wraps round to 1, and the loop would read
        // the content again from there.
        start = end == std::string::npos ? content.size() : end + 2;
    }
    return events;
}

// Compares whole lines, so a changed wording or count in the log fails the tests that look for it.
bool Holds(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// A medium on D: with two files, started from there; C: has room and a logs folder.
class UnattendedTest : public ::testing::Test {
  protected:
    // The medium holds 3000 + 2000 = 5000 bytes in two files and one folder, docs; the log lines
    // and the case without room rest on these numbers. InitInstallState comes last, after the
    // drives and folders it may look at are in place.
    UnattendedTest() {
        windows.AddDrive('D', FakeWindows::kGiB, FakeWindows::kGiB / 2);
        windows.AddFile("D:\\CAB\\Vorkalindex.dat", std::string(3000, 'p'));
        windows.AddFile("D:\\CAB\\docs\\readme.txt", std::string(2000, 'r'));
        windows.AddFolder("C:\\logs");
        windows.SetCurrentDirectory("D:\\");
        windows.SetProgramFolder("D:\\");
        windows.SetShellFolderPath(ShellFolder::Desktop, "C:\\Users\\u\\Desktop");
        windows.SetShellFolderPath(ShellFolder::StartMenu, "C:\\Users\\u\\Start Menu");
        InitInstallState(state, windows);
    }

    // The whole unattended start as the program makes it; its exit code.
    unsigned Start(const std::vector<std::string>& arguments) {
        // The fake gets the same arguments as the parser, since code that asks Windows for the
        // command line must see the same line.
        windows.SetArguments(arguments);
        const Switches line = ParseSwitches(arguments);
        const StartPlan plan = PlanStart(line, arguments, windows, log);
        // Showing help, reporting a fault or ending at once installs nothing here; the plan
        // already carries the code.
        if (plan.action != StartAction::Unattended) {
            return plan.exitCode;
        }
        std::string destination;
        unsigned code = 0;
        // C:\Vorkalindex is the destination when the line has no /dir. A false return means that
        // the run is over and that code holds its result, which may be the exit code of an
        // elevated copy.
        if (!PrepareUnattended(line, "C:\\Vorkalindex", state, windows, log, destination, code)) {
            return code;
        }
        UnattendedProgress progress(windows, log, nullptr);
        try {
            // An installation can end by returning its code or by ending the process, which the
            // fake turns into an exception; both give the caller the same kind of number.
            return InstallUnattended(state, windows, log, destination, progress);
        } catch (const ProcessEnded& ended) {
            return ended.code;
        }
    }

    FakeWindows windows;
    TInstallState state;
    SetupLog log;
};

TEST_F(UnattendedTest, QuietInstallsAndLogsEachStep) {
    EXPECT_EQ(Start({"/quiet", std::string("/log=") + kLog}), kExitInstalled);
    // The medium has only Vorkalindex.dat and the readme, so the EXE must come from the
    // installation itself.
    EXPECT_TRUE(windows.Exists("C:\\Vorkalindex\\Vorkalindex.EXE"));
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
    const std::vector<std::string> events = Events(windows);
    // Guards the reads of the first five lines, which have a fixed order. The later lines are only
    // looked for, so others may stand between them.
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0], "Vorkalindex setup 1.0.0.0");
    EXPECT_EQ(events[1], "Windows 5.0 build 0");
    EXPECT_EQ(events[2], "computer MACHINE, process 4242, 32-bit program");
    EXPECT_EQ(events[3], "account MACHINE\\user, no elevation on this system");
    EXPECT_EQ(events[4], "switches /quiet /log=C:\\logs\\setup.log");
    for (const char* event :
         {"medium D:\\", "medium listed: 1 folders, 2 files, 5000 bytes",
          "destination C:\\Vorkalindex", "folders: start", "folders: end", "copy: start",
          "copy: end, 2 files, 5000 bytes", "system files: start", "fonts: end",
          "program files: end", "shortcuts: end", "uninstall entry: end", "installed"}) {
        EXPECT_TRUE(Holds(events, event)) << event;
    }
}

TEST_F(UnattendedTest, InstallsIntoTheFolderTheLineNames) {
    // The quotes belong to the argument and must be gone from the folder's name.
    EXPECT_EQ(Start({"/quiet", "/dir=\"D:\\Apps\\V\""}), kExitInstalled);
    EXPECT_TRUE(windows.Exists("D:\\Apps\\V\\docs\\readme.txt"));
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex"));
}

// A second unattended start after an installation does nothing and launches nothing.
TEST_F(UnattendedTest, AnInstalledProductEndsWithSuccessAndIsNotLaunched) {
    // Run without /log, so the log read below holds the second start alone.
    ASSERT_EQ(Start({"/quiet"}), kExitInstalled);
    FakeWindows& again = windows;
    // The first start took the single-run mark, and in the fake nothing ends to give it back. Left
    // taken, the second start would end with 1618 before looking for the product.
    again.SetSingleRunTaken(false);
    // A new process starts with a fresh state; only the files and the registry remain from the
    // first run.
    TInstallState second;
    InitInstallState(second, again);
    state = second;
    EXPECT_EQ(Start({"/quiet", std::string("/log=") + kLog}), kExitInstalled);
    EXPECT_TRUE(windows.ShellExecutes().empty());
    EXPECT_TRUE(Holds(Events(windows),
                      "already installed: C:\\Vorkalindex\\Vorkalindex.exe; nothing done"));
}

// One way for a run to end early. The scene changes the fake after the fixture has set it up and
// before Start runs.
struct EndCase {
    const char* name;
    std::function<void(FakeWindows&)> scene;
    std::vector<std::string> arguments;
    unsigned code;
    const char* notice; // the log line's key, or null when none is looked for
};

class UnattendedEndTest : public UnattendedTest, public ::testing::WithParamInterface<EndCase> {};

// Every way an unattended start ends without installing gives its own code, says why in the
// log, and writes no uninstall entry.
TEST_P(UnattendedEndTest, EndsWithItsCode) {
    const EndCase& c = GetParam();
    c.scene(windows);
    std::vector<std::string> arguments = c.arguments;
    // Added last, so for the unknown switch the log is found only because parsing reads on after a
    // fault.
    arguments.push_back(std::string("/log=") + kLog);
    EXPECT_EQ(Start(arguments), c.code);
    EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
    if (c.notice != nullptr) {
        bool found = false;
        for (const std::string& event : Events(windows)) {
            // rfind from position 0 asks whether the line starts with this text. What follows the
            // key is the message itself and is not compared.
            found = found || event.rfind(std::string("notice ") + c.notice + ": ", 0) == 0;
        }
        EXPECT_TRUE(found) << c.notice;
    }
}

// The codes are written as numbers, so a changed constant fails here. In NoSpace, drive E has 1 <<
// 20 = 1048576 bytes but only 4096 free, less than the 5000 on the medium. UninstallKeyRefused has
// no notice of its own and ends under the general key install-error.
INSTANTIATE_TEST_SUITE_P(
    Ends, UnattendedEndTest,
    ::testing::Values(EndCase{"UnknownSwitch",
                              [](FakeWindows&) {},
                              {"/quiet", "/silent"},
                              1639,
                              "invalid-command-line"},
                      EndCase{"DestinationWithSpace",
                              [](FakeWindows&) {},
                              {"/quiet", "/dir=C:\\My Apps"},
                              1639,
                              "destination-has-space"},
                      EndCase{"DestinationAtRoot",
                              [](FakeWindows&) {},
                              {"/passive", "/dir=C:\\"},
                              1639,
                              "destination-refused"},
                      EndCase{"SecondUnattendedStart",
                              [](FakeWindows& w) { w.SetSingleRunTaken(true); },
                              {"/quiet"},
                              1618,
                              "already-running"},
                      EndCase{"NoSpace",
                              [](FakeWindows& w) { w.AddDrive('E', 1 << 20, 4096); },
                              {"/quiet", "/dir=E:\\V"},
                              112,
                              "no-free-space"},
                      EndCase{"MediumMissing",
                              [](FakeWindows& w) {
                                  // Both folders must change, because the medium is looked for
                                  // beside the program and then in the current folder; C:\logs has
                                  // no CAB folder.
                                  w.SetCurrentDirectory("C:\\logs");
                                  w.SetProgramFolder("C:\\logs");
                              },
                              {"/quiet"},
                              1603,
                              "medium-not-found"},
                      EndCase{"RightsRefused",
                              [](FakeWindows& w) {
                                  // Limited rights make setup ask for more, and the cancelled
                                  // result stands for a user who says no.
                                  w.SetElevation(Elevation::Limited);
                                  w.SetRelaunchResult(kErrorCancelled);
                              },
                              {"/quiet"},
                              1602,
                              "rights-refused"},
                      EndCase{"LinkedDestination",
                              [](FakeWindows& w) {
                                  w.AddFolder("C:\\Windows\\System32");
                                  // The destination C:\Trap\V lies below the link, so the folders
                                  // above it must be checked too, not just the last one.
                                  w.AddLink("C:\\Trap", "C:\\Windows\\System32");
                              },
                              {"/quiet", "/dir=C:\\Trap\\V"},
                              1603,
                              "linked-destination"},
                      EndCase{"UninstallKeyRefused",
                              [](FakeWindows& w) { w.DenyRegistryKeys(RootKey::LocalMachine, ""); },
                              {"/quiet"},
                              1603,
                              "install-error"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Where rights must be asked for, the switches go to the elevated copy, and the caller gets
// that copy's exit code, whatever it is.
TEST_F(UnattendedTest, TheCopyStartedForRightsGetsTheSwitchesAndGivesItsExitCode) {
    // Success, a lack of room and a general failure: the caller must get each number unchanged.
    for (const unsigned code : {0u, 112u, 1603u}) {
        windows.SetElevation(Elevation::Limited);
        windows.SetSingleRunTaken(false);
        windows.SetRelaunchedExitCode(code);
        EXPECT_EQ(Start({"/quiet", "/dir=D:\\V", std::string("/log=") + kLog}), code);
        // The fake keeps the relaunches of all rounds, so the last entry belongs to this one.
        std::vector<std::string> handed = windows.RelaunchArguments().back();
        ASSERT_EQ(handed.size(), 6u);
        EXPECT_EQ(handed[2].rfind("/log-from=", 0), 0u);
        // The value of /log-from= is not fixed by this test, so only its place and its start are
        // checked; without it, the rest can be compared whole.
        handed.erase(handed.begin() + 2);
        EXPECT_EQ(handed,
                  (std::vector<std::string>{"/relaunched-for-rights", "/medium=D:\\", "/quiet",
                                            "/dir=D:\\V", std::string("/log=") + kLog}));
        // The copy without rights only waits and passes on the code; it must not create the
        // destination.
        EXPECT_FALSE(windows.Exists("D:\\V"));
    }
    EXPECT_TRUE(Holds(Events(windows), "the copy with administrator rights ended with 1603"));
}

// A log that cannot be opened is said through 1622 before anything happens.
TEST_F(UnattendedTest, ALogThatCannotBeOpenedEndsWith1622AndInstallsNothing) {
    // A folder that does not exist, a folder in place of the file, and a drive the fake does not
    // have.
    for (const char* log : {"C:\\missing\\setup.log", "C:\\logs", "Q:\\setup.log"}) {
        EXPECT_EQ(Start({"/quiet", std::string("/log=") + log}), kExitLogFailed) << log;
    }
    windows.AddFolder("C:\\elsewhere");
    windows.AddLink("C:\\logs\\linked", "C:\\elsewhere");
    // The name ends in a link, and that is refused even though the folder it leads to exists.
    EXPECT_EQ(Start({"/quiet", "/log=C:\\logs\\linked"}), kExitLogFailed);
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex"));
}

// Lines are added to a log that exists already; nothing before them is lost.
TEST_F(UnattendedTest, TheLogKeepsWhatItHeld) {
    // The earlier line has the usual time and CR LF, because Events checks every line in the file.
    windows.AddFile(kLog, "2024-03-01 09:30:05.042  earlier\r\n");
    EXPECT_EQ(Start({"/quiet", std::string("/log=") + kLog}), kExitInstalled);
    EXPECT_EQ(Events(windows).front(), "earlier");
}

// One start and the plan it must get. The elevation has a default, so rows name it only where
// rights matter.
struct PlanCase {
    const char* name;
    std::vector<std::string> arguments;
    bool otherCopyRuns;
    bool relaunched;
    StartAction action;
    unsigned code;
    Elevation elevation = Elevation::Unavailable;
};

class PlanStartTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanStartTest, DecidesBeforeAnyScreen) {
    const PlanCase& c = GetParam();
    FakeWindows windows;
    windows.SetSingleRunTaken(c.otherCopyRuns);
    windows.SetElevation(c.elevation);
    std::vector<std::string> arguments;
    if (c.relaunched) {
        // What setup puts before the user's switches when it starts its copy. CallerArguments must
        // take these two off again, which the check below compares with the user's own line.
        arguments = {"/relaunched-for-rights", "/medium=D:\\"};
    }
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    windows.SetArguments(arguments);
    EXPECT_EQ(CallerArguments(windows), c.arguments);
    SetupLog log;
    // PlanStart gets only the user's switches; that this is the copy started for rights can be
    // learned from the fake alone.
    const StartPlan plan = PlanStart(ParseSwitches(c.arguments), c.arguments, windows, log);
    EXPECT_EQ(plan.action, c.action);
    EXPECT_EQ(plan.exitCode, c.code);
}

// With another copy running, a wizard brings that one to the front, while a quiet or passive run
// ends with 1618, as nobody is there to look. The elevated copy must respect the mark as well,
// since it is the one that installs. A fault gives 1639 with or without a box.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanStartTest,
    ::testing::Values(
        PlanCase{"NoArguments", {}, false, false, StartAction::Wizard, 0},
        PlanCase{"SecondWizard", {}, true, false, StartAction::FrontOtherCopy, 0},
        PlanCase{"SecondQuiet", {"/quiet"}, true, false, StartAction::End, 1618},
        PlanCase{"SecondPassive", {"/passive"}, true, false, StartAction::End, 1618},
        PlanCase{"CopyStartedForRights",
                 {"/quiet"},
                 false,
                 true,
                 StartAction::Unattended,
                 0,
                 Elevation::Elevated},
        PlanCase{"CopyStartedForRightsWhileAnotherInstalls",
                 {"/quiet"},
                 true,
                 true,
                 StartAction::End,
                 1618,
                 Elevation::Elevated},
        // A copy without rights installs nothing itself: the copy it starts for them decides.
        PlanCase{
            "WizardWithoutRights", {}, true, false, StartAction::Wizard, 0, Elevation::Limited},
        PlanCase{"QuietWithoutRights",
                 {"/quiet"},
                 true,
                 false,
                 StartAction::Unattended,
                 0,
                 Elevation::Limited},
        PlanCase{"Passive", {"/passive"}, false, false, StartAction::Unattended, 0},
        PlanCase{"Help", {"/?"}, false, false, StartAction::ShowSwitches, 0},
        PlanCase{"FaultWithScreens", {"/x"}, false, false, StartAction::ShowFault, 1639},
        PlanCase{"FaultQuiet", {"/quiet", "/x"}, false, false, StartAction::End, 1639}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// The notice text itself is the key to the code. A text with no entry, such as "Stream read
// error", falls back to kExitFailed and install-error, so every failure gets a code.
TEST(NoticeEndTest, EachNoticeHasItsCode) {
    EXPECT_EQ(NoticeEndFor(text::kNoFreeSpace).code, kExitNoSpace);
    EXPECT_EQ(NoticeEndFor(text::kRightsNeeded).code, kExitRightsRefused);
    EXPECT_EQ(NoticeEndFor(text::kMediumNotFound).code, kExitFailed);
    EXPECT_EQ(NoticeEndFor(text::kCannotProtectFolder).code, kExitFailed);
    EXPECT_EQ(NoticeEndFor("Stream read error").code, kExitFailed);
    EXPECT_STREQ(NoticeEndFor("Stream read error").key, "install-error");
}

// A notice that names a folder is known by the text around the name.
TEST(NoticeEndTest, ANoticeNamingAFolderIsKnownByItsText) {
    // With a folder filled in, the text no longer equals the constant, so a plain comparison would
    // end up at install-error.
    EXPECT_STREQ(NoticeEndFor(NoticeText(text::kForeignDestination, "C:\\Vorkalindex", "")).key,
                 "foreign-destination");
    EXPECT_STREQ(NoticeEndFor(NoticeText(text::kForeignFolderAbove, "D:\\Apps", "")).key,
                 "foreign-folder-above");
}

} // namespace
} // namespace vorkal

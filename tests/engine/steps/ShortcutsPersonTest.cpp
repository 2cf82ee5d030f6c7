// Whose desktop and Start menu get the links when the wizard runs in the copy started for
// rights: the person who started setup, whichever account approved the consent prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/start/SetupLog.h"
#include "engine/start/StartUp.h"
#include "engine/steps/Shortcuts.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

const char* const kLinkName = "وركاليندكس.lnk";
const char* const kPerson = "PC\\sara";
// The account that approved the prompt, as its own Explorer record and the shell give them.
const char* const kAdminDesktop = "C:\\Users\\admin\\Desktop";
const char* const kAdminStartMenu = "C:\\Users\\admin\\Start Menu";
const char* const kPersonDesktop = "C:\\Users\\sara\\Desktop";
const char* const kPersonStartMenu = "C:\\Users\\sara\\Start Menu";
const char* const kCommonDesktop = "C:\\Users\\Public\\Desktop";
const char* const kCommonStartMenu = "C:\\ProgramData\\Start Menu";

enum class Start {
    ApprovedByAnother, // a wizard started by the person, approved with another account
    PersonRefused,     // the same, but the first copy cannot be had (gone, or its token refused)
    Quiet,             // the same start with /quiet
    SystemAccount,     // the copy for rights runs as the system's account
    WithRights,        // started with rights already: no copy for rights at all
};

struct Outcome {
    std::vector<std::string> links;
    std::vector<std::string> owners; // of the desktop link, the group folder and its link
    std::string log;
    std::string actingAfter;
};

std::string Link(const std::string& folder) {
    return folder + "\\" + kLinkName;
}
std::string Group(const std::string& startMenu) {
    return startMenu + "\\programs\\Tolvenmarkhesti";
}

// A medium, the account that runs with rights and its folders, and the person who started
// setup with folders of their own; the shortcut step runs in the copy that installs.
class PersonScene {
  public:
    explicit PersonScene(Start start) : start_(start) {
        fake.AddFolder("C:\\Medium\\CAB");
        fake.SetProgramFolder("C:\\Medium");
        for (const char* folder : {kAdminDesktop, kPersonDesktop, kCommonDesktop}) {
            fake.AddFolder(folder);
        }
        for (const char* menu : {kAdminStartMenu, kPersonStartMenu, kCommonStartMenu}) {
            fake.AddFolder(std::string(menu) + "\\Programs");
        }
        // The person's own folders are theirs; nobody else may change them.
        for (const char* folder : {kPersonDesktop, kPersonStartMenu}) {
            fake.SetOwner(folder, kPerson);
        }
        fake.SetOwner(std::string(kPersonStartMenu) + "\\Programs", kPerson);
        fake.SetRegValue(RootKey::CurrentUser,
                         "Software\\Microsoft\\windows\\CurrentVersion\\Explorer\\Shell Folders",
                         {"Desktop", kRegSz, kAdminDesktop, 0, std::nullopt});
        fake.SetShellFolderPath(ShellFolder::StartMenu, kAdminStartMenu);
        fake.SetShellFolderPath(ShellFolder::CommonDesktop, kCommonDesktop);
        fake.SetShellFolderPath(ShellFolder::CommonStartMenu, kCommonStartMenu);
        fake.SetStartingPerson(kPerson, kPersonDesktop, kPersonStartMenu);
        fake.SetElevation(start == Start::WithRights ? Elevation::Elevated : Elevation::Limited);
        if (start == Start::PersonRefused) {
            fake.RefuseStartingPerson(kErrorAccessDenied);
        }
        if (start == Start::SystemAccount) {
            fake.SetAccount("NT AUTHORITY\\SYSTEM", true);
        }
    }

    // The start settles the rights; the copy that installs takes the person at its start and
    // makes the links at its end.
    Outcome Run() {
        fake.SetRelaunchedCopy([this] {
            Install();
            return 0u;
        });
        TInstallState first;
        InitInstallState(first, fake);
        const WizardStart settled = PrepareWizardStart(first, fake);
        if (start_ == Start::WithRights) {
            EXPECT_EQ(settled, WizardStart::Run);
            Install();
        } else {
            EXPECT_EQ(settled, WizardStart::Relaunched);
            EXPECT_EQ(fake.WaitForRelaunched(), 0u);
        }
        Outcome outcome;
        for (const FakeShellLinkRecord& link : fake.SavedLinks()) {
            outcome.links.push_back(link.file);
        }
        for (const std::string& path : outcome.links) {
            outcome.owners.push_back(fake.Owner(path));
        }
        outcome.log = fake.FileContent("C:\\setup.log");
        outcome.actingAfter = fake.ActingAccount();
        return outcome;
    }

    FakeWindows fake;

  private:
    void Install() {
        TInstallState state;
        InitInstallState(state, fake);
        HoldStartingPerson(state, fake);
        SetupLog log;
        log.Open(fake, "C:\\setup.log", LinkRule::EveryPart);
        state.Log = &log;
        state.InstallDir = "C:\\Vorkalindex";
        state.MachineWideShortcuts = start_ == Start::Quiet;
        CreateShortcuts(state, fake);
        EXPECT_TRUE(state.Failures.empty());
    }

    Start start_;
};

TEST(ShortcutsPersonTest, TheLinksGoToThePersonWhoStartedSetup) {
    struct Case {
        const char* name;
        Start start;
        const char* desktop;
        const char* startMenu;
        const char* owner; // of what the step makes
        bool refusalLogged;
    };
    const Case cases[] = {
        {"approved by another account", Start::ApprovedByAnother, kPersonDesktop, kPersonStartMenu,
         kPerson, false},
        {"the first copy cannot be had", Start::PersonRefused, kAdminDesktop, kAdminStartMenu,
         "Administrators", true},
        {"/quiet", Start::Quiet, kCommonDesktop, kCommonStartMenu, "Administrators", false},
        {"system account", Start::SystemAccount, kCommonDesktop, kCommonStartMenu, "Administrators",
         false},
        {"started with rights", Start::WithRights, kAdminDesktop, kAdminStartMenu, "Administrators",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersonScene scene(c.start);

        const Outcome outcome = scene.Run();

        EXPECT_EQ(outcome.links,
                  (std::vector<std::string>{Link(c.desktop), Link(Group(c.startMenu))}));
        EXPECT_EQ(outcome.owners, (std::vector<std::string>{c.owner, c.owner}));
        EXPECT_EQ(scene.fake.Owner(Group(c.startMenu)), c.owner);
        EXPECT_EQ(outcome.actingAfter, "");
        EXPECT_EQ(outcome.log.find("the person who started setup cannot be had, error 5") !=
                      std::string::npos,
                  c.refusalLogged)
            << outcome.log;
        // Nothing lands in the folders of an account the links are not for.
        for (const char* folder : {kAdminDesktop, kPersonDesktop, kCommonDesktop}) {
            if (folder != std::string(c.desktop)) {
                EXPECT_FALSE(scene.fake.Exists(Link(folder))) << folder;
            }
        }
    }
}

// Acting as the person, the write goes only where the person may write: a group folder they
// turned into a link to a folder of the administrators' gets nothing, and the run says the
// shortcut is missing instead of writing there with an administrator's rights.
TEST(ShortcutsPersonTest, AGroupThePersonLinkedElsewhereGetsNoLink) {
    PersonScene scene(Start::ApprovedByAnother);
    scene.fake.AddFolder("C:\\WINDOWS\\system32");
    ASSERT_EQ(scene.fake.LinkAs(kPerson, Group(kPersonStartMenu), "C:\\WINDOWS\\system32"), 0u);
    TInstallState state;
    scene.fake.SetRelaunchedCopy([&] {
        InitInstallState(state, scene.fake);
        HoldStartingPerson(state, scene.fake);
        state.InstallDir = "C:\\Vorkalindex";
        CreateShortcuts(state, scene.fake);
        return 0u;
    });
    TInstallState first;
    InitInstallState(first, scene.fake);
    ASSERT_EQ(PrepareWizardStart(first, scene.fake), WizardStart::Relaunched);
    scene.fake.WaitForRelaunched();

    EXPECT_TRUE(scene.fake.Tree("C:\\WINDOWS\\system32").empty());
    EXPECT_EQ(state.Failures.size(), 1u);
    ASSERT_EQ(scene.fake.SavedLinks().size(), 1u);
    EXPECT_EQ(scene.fake.SavedLinks()[0].file, Link(kPersonDesktop));
    EXPECT_EQ(scene.fake.ActingAccount(), "");
}

} // namespace
} // namespace vorkal

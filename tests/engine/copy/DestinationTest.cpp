#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/core/NoticeText.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

using Entries = std::vector<std::string>;

const std::string kUninstallEntry = std::string(text::kUninstallKey) + "Vorkalindex";
const std::string kLinkedNotice = std::string("Warning: ") + text::kLinkedDestination;

// The installed product's access list: the administrators' own, nothing from above where it
// was set, inherited below.
void ExpectProductAccessList(FakeWindows& windows, const std::string& path, bool set = true) {
    SCOPED_TRACE(path);
    const std::optional<FakeAccessList> list = windows.AccessList(path);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->protectedList, set);
    EXPECT_EQ(list->owner, "Administrators");
    EXPECT_EQ(list->entries, (Entries{"SYSTEM:full", "Administrators:full", "Users:read-execute"}));
}

// A medium in D: with a file at the top and one in docs\, started from its root.
class DestinationTest : public ::testing::Test {
  protected:
    DestinationTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddFile("D:\\CAB\\a.txt", "top");
        windows.AddFile("D:\\CAB\\docs\\readme.txt", "read me");
        windows.SetCurrentDirectory("D:\\");
        InitInstallState(state, windows);
    }

    // Runs to its end and tells whether the process was ended on the way.
    bool RunEndsProcess(const std::string& destination) {
        try {
            RunInstall(state, windows, destination, progress);
        } catch (const ProcessEnded& ended) {
            EXPECT_EQ(ended.code, 0u);
            return true;
        }
        return false;
    }

    FakeWindows windows;
    TInstallState state;
    RecordingProgress progress;
};

struct LinkCase {
    const char* name;
    const char* link; // made a junction to C:\Elsewhere
    const char* destination;
    bool destinationExists; // an existing destination with a real docs folder unless linked
};

// Shown by the test runner in place of the case's bytes.
void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

class LinkedDestinationTest : public DestinationTest,
                              public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedDestinationTest, IsRefusedAndNothingIsWritten) {
    const LinkCase& c = GetParam();
    windows.AddFolder("C:\\Elsewhere");
    windows.AddFile("C:\\Elsewhere\\keep.txt", "someone's");
    if (c.destinationExists) {
        windows.AddFolder("C:\\Vorkalindex");
    }
    windows.AddLink(c.link, "C:\\Elsewhere");

    EXPECT_TRUE(RunEndsProcess(c.destination));
    EXPECT_EQ(progress.calls.back(), kLinkedNotice);
    EXPECT_EQ(windows.Tree("C:\\Elsewhere"), (Entries{"keep.txt"}));
    EXPECT_FALSE(windows.AccessList("C:\\Elsewhere").has_value());
    EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedDestinationTest,
    ::testing::Values(LinkCase{"DestinationItself", "C:\\Vorkalindex", "C:\\Vorkalindex", false},
                      LinkCase{"FolderAbove", "C:\\Programs", "C:\\Programs\\Vorkalindex", false},
                      LinkCase{"FolderInsideAnExistingDestination", "C:\\Vorkalindex\\docs",
                               "C:\\Vorkalindex", true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(DestinationTest, CreatedFoldersBelongToTheAdministrators) {
    EXPECT_FALSE(RunEndsProcess("C:\\Programs\\Quentor\\Vorkalindex"));
    for (const char* folder :
         {"C:\\Programs", "C:\\Programs\\Quentor", "C:\\Programs\\Quentor\\Vorkalindex"}) {
        ExpectProductAccessList(windows, folder);
    }
    // Everything installed below inherits it.
    ExpectProductAccessList(windows, "C:\\Programs\\Quentor\\Vorkalindex\\docs\\readme.txt", false);
    EXPECT_FALSE(windows.AccessList("C:\\").has_value());
}

TEST_F(DestinationTest, AnExistingDestinationIsTakenOverBeforeAnythingGoesIn) {
    windows.AddFile("C:\\Vorkalindex\\planted.txt", "a user's");
    EXPECT_FALSE(RunEndsProcess("C:\\Vorkalindex"));
    ExpectProductAccessList(windows, "C:\\Vorkalindex");
    ExpectProductAccessList(windows, "C:\\Vorkalindex\\planted.txt", false);
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\a.txt"), "top");
}

TEST_F(DestinationTest, ADestinationThatCannotBeTakenOverGetsNothing) {
    windows.AddFolder("C:\\Vorkalindex");
    windows.FailProtect("C:\\Vorkalindex", kErrorAccessDenied);
    EXPECT_TRUE(RunEndsProcess("C:\\Vorkalindex"));
    EXPECT_EQ(progress.calls.back(), std::string("Warning: ") + text::kCannotProtectFolder);
    EXPECT_TRUE(windows.Tree("C:\\Vorkalindex").empty());
}

// Another program that has the folder open stands in the way of holding it: the notice names
// that cause and the folder, not a failure to protect it.
TEST_F(DestinationTest, ADestinationAnotherProgramHoldsOpenIsNamedAndGetsNothing) {
    windows.AddFolder("C:\\Vorkalindex");
    windows.HoldOpen("C:\\Vorkalindex");
    EXPECT_TRUE(RunEndsProcess("C:\\Vorkalindex"));
    EXPECT_EQ(progress.calls.back(),
              "Warning: " + NoticeText(text::kDestinationInUse, "C:\\Vorkalindex", ""));
    EXPECT_TRUE(windows.Tree("C:\\Vorkalindex").empty());
}

// Anybody could change the installed programs there, so the drive is refused before anything is
// made on it.
TEST_F(DestinationTest, AFileSystemWithoutAccessListsIsRefused) {
    FakeDriveFormat noAccessLists;
    noAccessLists.accessLists = false;
    windows.AddDrive('E', FakeWindows::kGiB, FakeWindows::kGiB, noAccessLists);
    EXPECT_TRUE(RunEndsProcess("E:\\Vorkalindex"));
    EXPECT_EQ(progress.calls.back(), std::string("Warning: ") + text::kDriveWithoutAccessLists);
    EXPECT_FALSE(windows.Exists("E:\\Vorkalindex"));
}

TEST_F(DestinationTest, AMediumTakenOutBeforeTheRunInstallsNothing) {
    windows.RemoveMedium('D');
    EXPECT_TRUE(RunEndsProcess("C:\\Vorkalindex"));
    EXPECT_EQ(progress.calls.back(), std::string("Warning: ") + text::kMediumRemoved);
    EXPECT_FALSE(windows.Exists("C:\\Vorkalindex"));
    EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

} // namespace
} // namespace vorkal

// What an ordinary user of the machine can do to an installation that runs with administrator
// rights, each as a case: plant files in the destination before it exists, race the moment a
// folder is made, swap a folder for a link while the copy runs. The installation must either
// refuse the destination with a notice and write nothing, or finish in a folder only the
// administrators can change, and never touch what a link leads to.
#include <gtest/gtest.h>

#include <functional>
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
const char* const kElsewhere = "C:\\Elsewhere"; // what a link of the attacker leads to
// Must stay above kCases, which copies it while the globals of this file are initialized in order.
const std::string kForeign = NoticeText(text::kForeignDestination, "C:\\Vorkalindex", "");

// Matches the line RecordingProgress writes for a notice that is not of the Information kind.
std::string Warning(const std::string& text) {
    return "Warning: " + text;
}

// How the case ends: with a notice, or with the whole installation (an empty notice).
struct AttackCase {
    const char* name;
    // Gets the progress as well as the system, so that a case can hook onPump and act in the
    // middle of the copy.
    std::function<void(FakeWindows&, RecordingProgress&)> scene;
    const char* destination;
    std::string notice;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const AttackCase& c, std::ostream* out) {
    *out << c.name;
}

class AttacksTest : public ::testing::TestWithParam<AttackCase> {
  protected:
    AttacksTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddFile("D:\\CAB\\Vorkalindex.dat", "the product");
        windows.AddFile("D:\\CAB\\uninstall.dat", "the uninstaller");
        windows.AddFile("D:\\CAB\\docs\\readme.txt", "read me");
        windows.SetCurrentDirectory("D:\\");
        // As on Windows 7 and later: every signed-in user may change what is made below the
        // drive's root without a list of its own.
        windows.Grant("C:\\", "Authenticated Users:modify");
        // The only entry in the folder, so anything the run writes through a link shows up as a
        // second one.
        windows.AddFile(std::string(kElsewhere) + "\\keep.txt", "someone's");
        InitInstallState(state, windows);
    }

    FakeWindows windows;
    TInstallState state;
    RecordingProgress progress;
};

// Sets the scene, runs the installation once, then checks the link's target for both endings
// before it splits into refusal and whole installation.
TEST_P(AttacksTest, NeitherSucceedsNorReachesWhatALinkLeadsTo) {
    const AttackCase& c = GetParam();
    c.scene(windows, progress);
    // Taken after the scene, so that only what happens during the run can make the later
    // comparison fail.
    const std::optional<FakeAccessList> elsewhere = windows.AccessList(kElsewhere);

    bool ended = false;
    try {
        RunInstall(state, windows, c.destination, progress);
    } catch (const ProcessEnded& end) {
        // A refusal also ends with code 0, so the ended flag, not the code, tells it from a
        // finished run. Any other exception escapes and fails the test.
        EXPECT_EQ(end.code, 0u);
        ended = true;
    }

    // The tree shows added or removed entries, the content an overwritten file, and the access
    // list a protection that was applied through the link.
    EXPECT_EQ(windows.Tree(kElsewhere), (Entries{"keep.txt"}));
    EXPECT_EQ(windows.FileContent(std::string(kElsewhere) + "\\keep.txt"), "someone's");
    EXPECT_EQ(windows.AccessList(kElsewhere), elsewhere);
    if (!c.notice.empty()) {
        EXPECT_TRUE(ended);
        // The notice has to be the last call, so a refusal that went on to drive the screen fails
        // here.
        EXPECT_EQ(progress.calls.back(), Warning(c.notice));
        EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
        EXPECT_TRUE(windows.SavedLinks().empty());
        return;
    }
    // Stops here after an unexpected refusal; the last call printed is then normally its notice.
    ASSERT_FALSE(ended) << progress.calls.back();
    const std::string folder = c.destination;
    // The medium's .dat files arrive under .EXE names, and their content tells them from planted
    // ones.
    EXPECT_EQ(windows.FileContent(folder + "\\Vorkalindex.EXE"), "the product");
    EXPECT_EQ(windows.FileContent(folder + "\\Uninstall.EXE"), "the uninstaller");
    EXPECT_EQ(windows.FileContent(folder + "\\docs\\readme.txt"), "read me");
    // Starts at a failing value, so a query that returned 0 without setting it could not pass for
    // Trusted.
    Trust trust = Trust::ForeignOwner;
    for (const std::string& entry : {folder, folder + "\\docs", folder + "\\Vorkalindex.EXE"}) {
        ASSERT_EQ(windows.QueryTrust(entry, trust), 0u);
        EXPECT_EQ(trust, Trust::Trusted) << entry;
    }
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
}

// Runs the action at the first file the copy shows, as a program of the user's would.
std::function<void()> AtFirstFile(RecordingProgress& progress, std::function<void()> action) {
    return [&progress, action, done = false]() mutable {
        // RecordingProgress adds PumpEvents before it runs onPump, so the call that led here is
        // the last but one: after UpdateProgress, PumpEvents it is at size - 2. With fewer than
        // two calls that unsigned subtraction would wrap.
        if (!done && progress.calls.size() >= 2 &&
            progress.calls[progress.calls.size() - 2].rfind("UpdateProgress", 0) == 0) {
            // Set before the action runs, so that events pumped from inside it could not start it
            // again.
            done = true;
            action();
        }
    };
}

const AttackCase kCases[] = {
    {"AFolderTheUserMadeWithThePlantedProgram",
     [](FakeWindows& w, RecordingProgress&) {
         w.AddFile("C:\\Vorkalindex\\Vorkalindex.dat", "a user's program");
         w.SetOwner("C:\\Vorkalindex", "Mallory");
         w.SetOwner("C:\\Vorkalindex\\Vorkalindex.dat", "Mallory");
     },
     "C:\\Vorkalindex", kForeign},
    {"APlantedUninstallerInAnAdministratorsFolder",
     [](FakeWindows& w, RecordingProgress&) {
         w.AddFolder("C:\\Vorkalindex");
         w.SetOwner("C:\\Vorkalindex", "Administrators");
         w.Grant("C:\\Vorkalindex", "Administrators:full");
         w.AddFile("C:\\Vorkalindex\\uninstall.dat", "a user's uninstaller");
         // The folder's owner is Administrators; this file is the entry that belongs to the user.
         w.SetOwner("C:\\Vorkalindex\\uninstall.dat", "Mallory");
     },
     "C:\\Vorkalindex", kForeign},
    {"AnAdministratorsFolderThatUsersMayChange",
     [](FakeWindows& w, RecordingProgress&) { w.AddFolder("C:\\Vorkalindex"); }, "C:\\Vorkalindex",
     kForeign},
    {"ASubfolderThatUsersMayChange",
     [](FakeWindows& w, RecordingProgress&) {
         // The destination itself is protected, which leaves the grant on docs as the reason to
         // refuse.
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Vorkalindex"), 0u);
         w.AddFolder("C:\\Vorkalindex\\docs");
         w.Grant("C:\\Vorkalindex\\docs", "Users:modify");
     },
     "C:\\Vorkalindex", kForeign},
    {"ALinkInsideAnEarlierDestination",
     [](FakeWindows& w, RecordingProgress&) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Vorkalindex"), 0u);
         // The link sits at the temporary name of Vorkalindex.EXE, so a copy that simply opened
         // that name would write into kElsewhere.
         w.AddLink("C:\\Vorkalindex\\Vorkalindex.EXE.~vk", kElsewhere);
     },
     "C:\\Vorkalindex", text::kLinkedDestination},
    {"AFolderAboveThatTheUserOwns",
     [](FakeWindows& w, RecordingProgress&) {
         w.AddFolder("C:\\Apps");
         // The notice has to name this folder, not the destination below it.
         w.SetOwner("C:\\Apps", "Mallory");
     },
     "C:\\Apps\\Vorkalindex", NoticeText(text::kForeignFolderAbove, "C:\\Apps", "")},
    {"TheDestinationSwappedForALinkRightAfterItsCreation",
     [](FakeWindows& w, RecordingProgress&) {
         // Strikes between the making of the folder and the hold on it. The results of both calls
         // go unchecked here; the empty notice demands a whole installation at the original path,
         // so the swap must not take effect.
         w.BeforeCall("HoldFolder", [&w] {
             w.MoveAs("Mallory", "C:\\Vorkalindex", "C:\\Moved");
             w.LinkAs("Mallory", "C:\\Vorkalindex", kElsewhere);
         });
     },
     "C:\\Vorkalindex", ""},
    {"AFolderAboveSwappedForALinkRightAfterItsCreation",
     [](FakeWindows& w, RecordingProgress&) {
         // The same race one level up: the scene makes no C:\Programs, so the run has to create it
         // on the way to the destination.
         w.BeforeCall("HoldFolder", [&w] {
             w.MoveAs("Mallory", "C:\\Programs", "C:\\Moved");
             w.LinkAs("Mallory", "C:\\Programs", kElsewhere);
         });
     },
     "C:\\Programs\\Vorkalindex", ""},
    {"TheDestinationAndASubfolderSwappedDuringTheCopy",
     [](FakeWindows& w, RecordingProgress& p) {
         // docs goes first, because once C:\Vorkalindex was a link, the path to docs would lead
         // into kElsewhere.
         p.onPump = AtFirstFile(p, [&w] {
             w.MoveAs("Mallory", "C:\\Vorkalindex\\docs", "C:\\MovedDocs");
             w.LinkAs("Mallory", "C:\\Vorkalindex\\docs", kElsewhere);
             w.MoveAs("Mallory", "C:\\Vorkalindex", "C:\\Moved");
             w.LinkAs("Mallory", "C:\\Vorkalindex", kElsewhere);
         });
     },
     "C:\\Vorkalindex", ""},
    {"ASubfolderTheUserOwnsTurnedIntoALinkDuringTheCopy",
     [](FakeWindows& w, RecordingProgress& p) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Vorkalindex"), 0u);
         w.AddFolder("C:\\Vorkalindex\\docs");
         w.SetOwner("C:\\Vorkalindex\\docs", "Mallory");
         // The refusal is expected on account of the owner set above. Should the copy start all
         // the same, this turns docs into a link, and the checks on kElsewhere show whether
         // anything went through it.
         p.onPump =
             AtFirstFile(p, [&w] { w.LinkAs("Mallory", "C:\\Vorkalindex\\docs", kElsewhere); });
     },
     "C:\\Vorkalindex", kForeign},
    {"AnAdministratorsEarlierRunIsTakenAgain",
     [](FakeWindows& w, RecordingProgress&) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Vorkalindex"), 0u);
         ASSERT_TRUE(w.CreateDirectory("C:\\Vorkalindex\\docs"));
         // Same content as on the medium, so the final check holds whether the run keeps this file
         // or replaces it.
         w.AddFile("C:\\Vorkalindex\\docs\\readme.txt", "read me");
         // A leftover at the temporary name must neither cause a refusal nor end up as the
         // program: Vorkalindex.EXE still has to read "the product".
         w.AddFile("C:\\Vorkalindex\\Vorkalindex.EXE.~vk", "what a killed run left");
     },
     "C:\\Vorkalindex", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, AttacksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AttackCase>& info) {
                             // Becomes part of the test's name, so case names must be unique and
                             // made of letters, digits and underscores only.
                             return info.param.name;
                         });

// The medium may hold a file named like another file's temporary name; both are installed
// whole, whichever the copy meets first.
TEST(TemporaryLookalikeTest, AMediumFileNamedLikeATemporaryNameInstallsWhole) {
    // Sorted, a.txt is copied while its lookalikes are still to come; reversed, they are already
    // in place when its copy begins.
    for (const SearchOrder order : {SearchOrder::Sorted, SearchOrder::Reversed}) {
        FakeWindows windows;
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetSearchOrder(order);
        windows.AddFile("D:\\CAB\\a.txt", "a");
        windows.AddFile("D:\\CAB\\a.txt.~vk", "a lookalike");
        // Takes the next obvious name too, so adding one more ~ to the temporary name does not
        // find a free one.
        windows.AddFile("D:\\CAB\\a.txt.~vk~", "another");
        windows.SetCurrentDirectory("D:\\");
        TInstallState state;
        InitInstallState(state, windows);
        RecordingProgress progress;

        // Nothing is caught here, so a refusal or an error fails the test by its exception.
        RunInstall(state, windows, "C:\\Vorkalindex", progress);

        // The exact list also rules out a temporary file left behind under some further name.
        EXPECT_EQ(windows.Tree("C:\\Vorkalindex"), (Entries{"a.txt", "a.txt.~vk", "a.txt.~vk~"}));
        EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\a.txt"), "a");
        EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\a.txt.~vk"), "a lookalike");
        EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\a.txt.~vk~"), "another");
    }
}

} // namespace
} // namespace vorkal

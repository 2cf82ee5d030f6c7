/*
 * Drives the folder chooser's model against a fake Windows and checks that the drive shown, the
 * open folder, the listed items and the process's current folder move together. Each test starts
 * from the same three drives, already listed but with none shown. Refused moves are checked for
 * their error text and for what stays unchanged. The last test runs a whole installation after the
 * chooser has moved the current folder away from the medium.
 */
#include "ui/logic/destination/ChooserFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal::ui {
namespace {

// A fixed C: with a few folders, the medium in the optical drive D:, started from its root,
// and a fixed E: with a label.
class ChooserFoldersTest : public testing::Test {
  protected:
    // ListDrives comes last because the tests expect it to have seen D: and E:. The current folder
    // is the medium's root, which the installation test relies on.
    ChooserFoldersTest() {
        windows.AddFolder("C:\\Apps\\Tools");
        windows.AddFolder("C:\\Apps\\Games");
        windows.AddFile("C:\\notes.txt", "notes");
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetDriveKind('D', false);
        windows.AddFile("D:\\CAB\\a.txt", "product");
        windows.AddDrive('E', 20 * FakeWindows::kGiB, FakeWindows::kGiB);
        windows.SetDriveKind('E', true, "Data");
        windows.AddFolder("E:\\Work");
        windows.SetCurrentDirectory("D:\\");
        folders.ListDrives();
    }

    // Runs the action to its error and gives the error's text.
    static std::string ErrorOf(const std::function<void()>& action) {
        // An exception of another type is not caught here and fails the test. A missing throw
        // shows up as the text "no error" in the comparison.
        try {
            action();
        } catch (const InstallError& error) {
            return error.what();
        }
        return "no error";
    }

    // The chooser is built from this object, so it must be declared first: members are constructed
    // in this order and destroyed in reverse.
    FakeWindows windows;
    ChooserFolders folders{windows};
};

std::vector<std::string> Texts(const FolderView& view) {
    std::vector<std::string> texts;
    for (const FolderItem& item : view.items) {
        texts.push_back(item.text);
    }
    return texts;
}

TEST_F(ChooserFoldersTest, ListsEveryDriveInLetterOrderWithTheLabelsOfFixedOnes) {
    const std::vector<DriveEntry>& drives = folders.Drives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_TRUE(drives[0].fixed);
    EXPECT_EQ(drives[1].letter, 'D');
    EXPECT_FALSE(drives[1].fixed);
    EXPECT_EQ(drives[2].letter, 'E');
    EXPECT_EQ(drives[2].label, "Data");
    // Listing alone shows no drive: the value stays 0 although the process stands in D:\.
    EXPECT_EQ(folders.Drive(), 0);
}

TEST_F(ChooserFoldersTest, AnOpenedFolderIsTheListsAndTheProcesssCurrentFolder) {
    EXPECT_TRUE(folders.SetDirectory("C:\\Apps"));
    EXPECT_EQ(folders.Directory(), "C:\\Apps");
    EXPECT_EQ(windows.CurrentDirectory(), "C:\\Apps");
    EXPECT_EQ(folders.Drive(), 'C');
    // The view holds the path from the root down to the open folder, then its subfolders by name:
    // Games precedes Tools although the fixture adds Tools first.
    EXPECT_EQ(Texts(folders.View()), (std::vector<std::string>{"C:\\", "Apps", "Games", "Tools"}));
    // The folder the list shows already, in any case, changes nothing.
    EXPECT_FALSE(folders.SetDirectory("c:\\APPS"));
    EXPECT_EQ(folders.Directory(), "C:\\Apps");
}

// One folder that cannot be opened, with the text of the error it must raise.
struct RefusedCase {
    std::string name;
    std::string folder;
    uint32_t queryError; // the current-folder query fails with this, when not 0
    std::string error;
};

class RefusedFolderTest : public ChooserFoldersTest,
                          public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFolderTest, ReportsTheErrorAndLeavesTheChosenFolderAsItWas) {
    const RefusedCase& c = GetParam();
    folders.SetDirectory("C:\\Apps");
    // A copy taken before the failing call, so the later comparison cannot be affected by changes
    // inside the chooser.
    const FolderView before = folders.View();
    // Set only after C:\Apps is open, as that step must succeed. In the rows with 0 the error
    // comes from the folder itself.
    windows.FailCurrentDirectoryQuery(c.queryError);
    EXPECT_EQ(ErrorOf([&] { folders.SetDirectory(c.folder); }), c.error);
    EXPECT_EQ(folders.Directory(), "C:\\Apps");
    EXPECT_EQ(windows.CurrentDirectory(), "C:\\Apps");
    EXPECT_EQ(Texts(folders.View()), Texts(before));
    EXPECT_EQ(folders.Drive(), 'C');
}

// The numbers are Windows error codes: 2 when just the last folder is missing, 3 when its parent
// is missing too, and 267 when the path names a file.
INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedFolderTest,
    testing::Values(RefusedCase{"MissingFolder", "C:\\Gone", 0, "I/O error 2"},
                    RefusedCase{"MissingParent", "C:\\Gone\\Deeper", 0, "I/O error 3"},
                    RefusedCase{"AFile", "C:\\notes.txt", 0, "I/O error 267"},
                    RefusedCase{"AnotherDrivesFolder", "E:\\Gone", 0, "I/O error 2"},
                    // Entered, but its name cannot be read back: the list does not take a
                    // name it does not know, and the process goes back to the list's folder.
                    RefusedCase{"CurrentFolderQueryFails", "E:\\Work", 5, "I/O error 5"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The drive changes before the move fails with 21, the Windows code for a device that is not
// ready. Drive and Directory therefore disagree afterwards: D is shown over the list of C:\Apps.
// The lower-case letter is reported as a capital.
TEST_F(ChooserFoldersTest, ADriveWithoutAMediumIsShownWhileListAndFolderStay) {
    folders.SetDirectory("C:\\Apps");
    windows.RemoveMedium('D');
    EXPECT_EQ(ErrorOf([&] { folders.ChooseDrive('d'); }), "I/O error 21");
    EXPECT_EQ(folders.Drive(), 'D');
    EXPECT_EQ(folders.Directory(), "C:\\Apps");
    EXPECT_EQ(windows.CurrentDirectory(), "C:\\Apps");
}

// No folder of E: has been entered yet, so its current folder is the root.
TEST_F(ChooserFoldersTest, ChoosingADriveMovesToItsCurrentFolderOnce) {
    folders.SetDirectory("C:\\Apps");
    EXPECT_TRUE(folders.ChooseDrive('E'));
    EXPECT_EQ(folders.Drive(), 'E');
    EXPECT_EQ(folders.Directory(), "E:\\");
    EXPECT_EQ(Texts(folders.View()), (std::vector<std::string>{"E:\\", "Work"}));
    // The drive shown already: nothing moves.
    folders.SetDirectory("E:\\Work");
    // Choosing the shown drive again, in either case, must not throw the list back to the root.
    EXPECT_FALSE(folders.ChooseDrive('e'));
    EXPECT_EQ(folders.Directory(), "E:\\Work");
}

TEST_F(ChooserFoldersTest, ListingTheDrivesAgainKeepsTheDriveShown) {
    folders.SetDirectory("E:\\Work");
    folders.ListDrives();
    EXPECT_EQ(folders.Drive(), 'E');
}

// InitInstallState has to run while the current folder is still D:\, before the chooser changes
// it. Finding the text "product" in the target shows that the run still read D:\CAB\a.txt after
// the process had moved to E:\Work.
TEST_F(ChooserFoldersTest, ARunAfterTheChooserMovedAroundStillFindsItsMedium) {
    TInstallState state;
    InitInstallState(state, windows);
    folders.SetDirectory("C:\\Apps\\Tools");
    folders.ChooseDrive('E');
    folders.SetDirectory("E:\\Work");
    RecordingProgress progress;
    RunInstall(state, windows, "C:\\Vorkalindex", progress);
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\a.txt"), "product");
}

} // namespace
} // namespace vorkal::ui

/*
 * Checks the rows that BuildFolderView makes for a folder list: the path from the drive root down
 * to the current folder, each step open, then the current folder's subfolders, closed and one
 * level deeper. The tests hand in made listings and flatten the resulting view with Texts, so
 * level, open state, name and order are compared at once.
 */
#include "ui/logic/destination/FolderItems.h"

#include <gtest/gtest.h>

namespace vorkal::ui {
namespace {

// Writes one space per level, then + for open or - for closed, so Tools, open at level 2, reads "
// +Tools".
std::vector<std::string> Texts(const FolderView& view) {
    std::vector<std::string> texts;
    for (const FolderItem& item : view.items) {
        texts.push_back(std::string(item.level, ' ') + (item.open ? "+" : "-") + item.text);
    }
    return texts;
}

// The dot entries, the file and the hidden or system folders must drop out, while read-only and
// archive folders stay. Sorting by plain character codes would put Beta2 before beta, so the
// expected order needs a sort that ignores case.
const std::vector<FindEntry> kListing = {
    {".", 0, kAttrDirectory},
    {"..", 0, kAttrDirectory},
    {"zeta", 0, kAttrDirectory},
    {"Alpha", 0, kAttrDirectory | kAttrReadOnly},
    {"notes.txt", 12, kAttrArchive},
    {"Hidden", 0, kAttrDirectory | kAttrHidden},
    {"System Volume Information", 0, kAttrDirectory | kAttrHidden | kAttrSystem},
    {"sys", 0, kAttrDirectory | kAttrSystem},
    {"beta", 0, kAttrDirectory | kAttrArchive},
    {"Beta2", 0, kAttrDirectory},
};

TEST(BuildFolderViewTest, PathDownToCurrentThenSortedPlainSubFolders) {
    const FolderView view = BuildFolderView("C:\\Apps\\Tools", kListing);
    EXPECT_EQ(Texts(view), (std::vector<std::string>{"+C:\\", " +Apps", "  +Tools", "   -Alpha",
                                                     "   -beta", "   -Beta2", "   -zeta"}));
    EXPECT_EQ(view.currentIndex, 2u);
    EXPECT_EQ(view.items[0].path, "C:\\");
    EXPECT_EQ(view.items[1].path, "C:\\Apps");
    EXPECT_EQ(view.items[2].path, "C:\\Apps\\Tools");
    EXPECT_EQ(view.items[4].path, "C:\\Apps\\Tools\\beta");
}

TEST(BuildFolderViewTest, RootHasItsSubFoldersOneStepIn) {
    const FolderView view = BuildFolderView("D:\\", {{"Games", 0, kAttrDirectory}});
    EXPECT_EQ(Texts(view), (std::vector<std::string>{"+D:\\", " -Games"}));
    EXPECT_EQ(view.currentIndex, 0u);
    EXPECT_EQ(view.items[1].path, "D:\\Games");
}

TEST(BuildFolderViewTest, TrailingBackslashAndEmptyFolder) {
    const FolderView view = BuildFolderView("E:\\Data\\", {{".", 0, kAttrDirectory}});
    EXPECT_EQ(Texts(view), (std::vector<std::string>{"+E:\\", " +Data"}));
    EXPECT_EQ(view.currentIndex, 1u);
}

} // namespace
} // namespace vorkal::ui

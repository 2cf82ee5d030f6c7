// What an ordinary user can do through the folders above the destination, the drive it is on,
// an existing destination's entries and the names of the medium's files. The installation must
// either refuse with a notice, having changed nothing that existed, or install every file whole
// where it was asked to, never where a link leads.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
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
const char* const kElsewhere = "C:\\Elsewhere"; // what a link leads to

std::string Changeable(const std::string& folder) {
    return NoticeText(text::kChangeableFolderAbove, folder, "");
}

// How the case ends: with a notice, or with the whole installation (an empty notice), after
// which check looks at what the case is about.
struct FolderCase {
    const char* name;
    std::function<void(FakeWindows&)> scene;
    const char* destination;
    std::string notice;
    std::function<void(FakeWindows&)> check;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class AttacksFoldersTest : public ::testing::TestWithParam<FolderCase> {
  protected:
    AttacksFoldersTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddFile("D:\\CAB\\Vorkalindex.dat", "the product");
        windows.AddFile("D:\\CAB\\uninstall.dat", "the uninstaller");
        windows.AddFile("D:\\CAB\\docs\\readme.txt", "read me");
        windows.SetCurrentDirectory("D:\\");
        // As on Windows 7 and later: every signed-in user may change what an administrator
        // makes below the drive's root without a list of its own.
        windows.Grant("C:\\", "Authenticated Users:modify");
        windows.AddFile(std::string(kElsewhere) + "\\keep.txt", "someone's");
    }

    FakeWindows windows;
    TInstallState state;
    RecordingProgress progress;
};

TEST_P(AttacksFoldersTest, RefusesWithoutChangesOrInstallsWhole) {
    const FolderCase& c = GetParam();
    c.scene(windows);
    InitInstallState(state, windows);
    const std::string folder = c.destination;
    const std::optional<FakeAccessList> elsewhere = windows.AccessList(kElsewhere);
    const bool existed = windows.Exists(folder);
    const std::optional<FakeAccessList> before =
        existed ? windows.AccessList(folder) : std::nullopt;

    bool ended = false;
    try {
        RunInstall(state, windows, folder, progress);
    } catch (const ProcessEnded& end) {
        EXPECT_EQ(end.code, 0u);
        ended = true;
    }

    EXPECT_EQ(windows.Tree(kElsewhere), (Entries{"keep.txt"}));
    EXPECT_EQ(windows.AccessList(kElsewhere), elsewhere);
    if (!c.notice.empty()) {
        EXPECT_TRUE(ended);
        EXPECT_EQ(progress.calls.back(), "Warning: " + c.notice);
        // Refused before anything was made or protected.
        EXPECT_EQ(windows.Exists(folder), existed);
        if (existed) {
            EXPECT_EQ(windows.AccessList(folder), before);
        }
        EXPECT_FALSE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
        return;
    }
    ASSERT_FALSE(ended) << progress.calls.back();
    EXPECT_EQ(windows.FileContent(folder + "\\Vorkalindex.EXE"), "the product");
    EXPECT_EQ(windows.FileContent(folder + "\\Uninstall.EXE"), "the uninstaller");
    EXPECT_EQ(windows.FileContent(folder + "\\docs\\readme.txt"), "read me");
    EXPECT_TRUE(windows.RegKeyExists(RootKey::LocalMachine, kUninstallEntry));
    if (c.check) {
        c.check(windows);
    }
}

// Another program moves the folder away and puts a link to elsewhere in its place, once, at
// the first of the calls named: the moment after the folder was checked and before the run
// goes into it.
void SwapForALinkBefore(FakeWindows& w, const std::string& folder,
                        const std::vector<std::string>& calls, int skip) {
    auto remaining = std::make_shared<int>(skip);
    auto done = std::make_shared<bool>(false);
    for (const std::string& call : calls) {
        for (int i = 0; i <= skip; ++i) {
            w.BeforeCall(call, [&w, folder, remaining, done] {
                if (*done || (*remaining)-- > 0) {
                    return;
                }
                *done = true;
                if (w.MoveFile(folder, "C:\\Moved", false) == 0) {
                    w.AddLink(folder, kElsewhere);
                }
            });
        }
    }
}

const FolderCase kCases[] = {
    {"AnAncestorThatUsersMayModify", [](FakeWindows& w) { w.AddFolder("C:\\Tools"); },
     "C:\\Tools\\Vorkalindex", Changeable("C:\\Tools"), nullptr},
    {"AnAncestorWhereUsersMayDeleteInside",
     [](FakeWindows& w) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Apps"), 0u);
         w.Grant("C:\\Apps", "Users:delete-child");
     },
     "C:\\Apps\\Vorkalindex", Changeable("C:\\Apps"), nullptr},
    {"AnAncestorWhoseListUsersMayRewrite",
     [](FakeWindows& w) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Apps"), 0u);
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Apps\\Suite"), 0u);
         w.Grant("C:\\Apps", "Everyone:write-dac");
     },
     "C:\\Apps\\Suite\\Vorkalindex", Changeable("C:\\Apps"), nullptr},
    {"TheDriveRootWhereUsersMayDeleteInside",
     [](FakeWindows& w) { w.Grant("C:\\", "Users:delete-child"); }, "C:\\Vorkalindex",
     Changeable("C:\\"), nullptr},
    {"AnAncestorOnlyTheInstallingAccountMayChange",
     [](FakeWindows& w) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Mine"), 0u);
         w.Grant("C:\\Mine", "Admin:full");
     },
     "C:\\Mine\\Vorkalindex", "", nullptr},
    {"AnAncestorSwappedForALinkBetweenItsCheckAndItsUse",
     [](FakeWindows& w) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Apps"), 0u);
         // Before the destination is made in it: by name, or by handle once the folder is open
         // (after the attempt to make it and its opening).
         SwapForALinkBefore(w, "C:\\Apps", {"CreateProtectedDirectory"}, 0);
         SwapForALinkBefore(w, "C:\\Apps", {"OpenFolder"}, 2);
     },
     "C:\\Apps\\Vorkalindex", "", [](FakeWindows& w) { EXPECT_FALSE(w.Exists("C:\\Moved")); }},
    {"ADriveWithoutAccessLists",
     [](FakeWindows& w) {
         FakeDriveFormat fat;
         fat.accessLists = false;
         w.AddDrive('E', FakeWindows::kGiB, FakeWindows::kGiB, fat);
     },
     "E:\\Vorkalindex", text::kDriveWithoutAccessLists, nullptr},
    {"AFileWithASecondNameInAnExistingDestination",
     [](FakeWindows& w) {
         ASSERT_EQ(w.CreateProtectedDirectory("C:\\Vorkalindex"), 0u);
         w.Grant("C:\\Vorkalindex", "Backup Operators:read");
         w.AddFile("C:\\Vorkalindex\\notes.txt", "also a file elsewhere");
         w.SetLinkCount("C:\\Vorkalindex\\notes.txt", 2);
     },
     "C:\\Vorkalindex", NoticeText(text::kForeignDestination, "C:\\Vorkalindex", ""), nullptr},
    {"AMediumShippingTheUninstallersFileUnderItsTemporaryName",
     [](FakeWindows& w) { w.AddFile("D:\\CAB\\INSTALL.CFG.~vk", "shipped"); }, "C:\\Vorkalindex",
     "",
     [](FakeWindows& w) {
         EXPECT_EQ(w.FileContent("C:\\Vorkalindex\\INSTALL.CFG.~vk"), "shipped");
         EXPECT_TRUE(w.FileExists("C:\\Vorkalindex\\INSTALL.CFG"));
         EXPECT_FALSE(w.Exists("C:\\Vorkalindex\\INSTALL.CFG.~vk~"));
     }},
    {"AMediumFileNamedLikeAnothersTemporaryNameInAnotherCase",
     [](FakeWindows& w) {
         // Listed first, so that it is in place when the other file's copy begins.
         w.AddFile("D:\\CAB\\\xC3\x89.txt.~vk", "capital");
         w.AddFile("D:\\CAB\\\xC3\xA9.txt", "small");
     },
     "C:\\Vorkalindex", "",
     [](FakeWindows& w) {
         EXPECT_EQ(w.FileContent("C:\\Vorkalindex\\\xC3\x89.txt.~vk"), "capital");
         EXPECT_EQ(w.FileContent("C:\\Vorkalindex\\\xC3\xA9.txt"), "small");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, AttacksFoldersTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace vorkal

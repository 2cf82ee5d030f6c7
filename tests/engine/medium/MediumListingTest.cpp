// The medium's walks never take a partial listing for the whole one, and never install a name
// other than the one the medium gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

// A medium in D: with files in CAB\ and CAB\docs\, a library and a font, started from its root.
class MediumListingTest : public ::testing::Test {
  protected:
    MediumListingTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddFile("D:\\CAB\\a.txt", "a");
        windows.AddFile("D:\\CAB\\docs\\one.txt", "1");
        windows.AddFile("D:\\CAB\\docs\\two.txt", "2");
        windows.AddFile("D:\\System\\lib.dll", "library");
        windows.AddFile("D:\\Fonts\\face.ttf", "font");
        windows.AddFolder("C:\\WINDOWS\\System32");
        windows.AddFolder("C:\\WINDOWS\\Fonts");
        windows.SetCurrentDirectory("D:\\");
        InitInstallState(state, windows);
    }

    // The run's error, after checking that it never reached the finished screen.
    InstallError RunToError() {
        try {
            RunInstall(state, windows, "C:\\Vorkalindex", progress);
        } catch (const InstallError& error) {
            for (const std::string& call : progress.calls) {
                EXPECT_EQ(call.rfind("ShowFinished", 0), std::string::npos);
            }
            return error;
        }
        ADD_FAILURE() << "the run ended without an error";
        return InstallError(ErrorKind::System);
    }

    FakeWindows windows;
    TInstallState state;
    RecordingProgress progress;
};

struct ListingCase {
    const char* name;
    const char* folder;
    size_t afterEntries; // "." and ".." counted
    uint32_t error;
};

// Shown by the test runner in place of the case's bytes.
void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedListingTest : public MediumListingTest,
                          public ::testing::WithParamInterface<ListingCase> {};

TEST_P(FailedListingTest, NamesTheFolderAndNeverFinishes) {
    const ListingCase& c = GetParam();
    windows.FailListing(c.folder, c.afterEntries, c.error);
    const InstallError error = RunToError();
    EXPECT_EQ(error.Kind(), ErrorKind::CannotList);
    EXPECT_EQ(error.Subject(), c.folder);
    std::string expected = text::kCannotList;
    expected.replace(expected.find("%s"), 2, c.folder);
    expected += "\n" + windows.SystemMessage(c.error);
    EXPECT_EQ(error.what(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedListingTest,
    ::testing::Values(ListingCase{"ProductFolderRefused", "D:\\CAB", 0, kErrorAccessDenied},
                      ListingCase{"SubFolderBreaksOff", "D:\\CAB\\docs", 3, kErrorNotReady},
                      ListingCase{"SystemFolderRefused", "D:\\System", 0, kErrorAccessDenied},
                      ListingCase{"FontsFolderBreaksOff", "D:\\Fonts", 2, kErrorNotReady}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

struct NameCase {
    const char* name;
    const char* raw;   // the entry as the medium holds it, through the long path form
    const char* shown; // the path the error names
    bool inexact;      // the system could not give the name exactly
};

// Shown by the test runner in place of the case's bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class UninstallableNameTest : public MediumListingTest,
                              public ::testing::WithParamInterface<NameCase> {};

TEST_P(UninstallableNameTest, IsNamedInAnErrorAndNeverFinishes) {
    const NameCase& c = GetParam();
    windows.AddFile(c.raw, "content");
    if (c.inexact) {
        windows.MarkNameInexact(c.raw);
    }
    const InstallError error = RunToError();
    EXPECT_EQ(error.Kind(), ErrorKind::NameNotInstallable);
    EXPECT_EQ(error.Subject(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UninstallableNameTest,
    ::testing::Values(
        NameCase{"EndsInADot", "\\\\?\\D:\\CAB\\notes.", "D:\\CAB\\notes.", false},
        NameCase{"EndsInASpace", "\\\\?\\D:\\CAB\\docs\\notes ", "D:\\CAB\\docs\\notes ", false},
        NameCase{"DeviceName", "\\\\?\\D:\\CAB\\con", "D:\\CAB\\con", false},
        NameCase{"DeviceNameWithExtension", "\\\\?\\D:\\CAB\\LPT1.txt", "D:\\CAB\\LPT1.txt", false},
        NameCase{"NotGivenExactly", "D:\\CAB\\docs\\odd.txt", "D:\\CAB\\docs\\odd.txt", true},
        NameCase{"SystemFileDeviceName", "\\\\?\\D:\\System\\aux.dll", "D:\\System\\aux.dll",
                 false},
        NameCase{"FontEndsInADot", "\\\\?\\D:\\Fonts\\face2.", "D:\\Fonts\\face2.", false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(MediumListingTest, ALinkedFolderOnTheMediumIsNamed) {
    windows.AddFolder("D:\\Shared");
    windows.AddFile("D:\\Shared\\s.txt", "shared");
    windows.AddLink("D:\\CAB\\shared", "D:\\Shared");
    const InstallError error = RunToError();
    EXPECT_EQ(error.Kind(), ErrorKind::LinkedFolderOnMedium);
    EXPECT_EQ(error.Subject(), "D:\\CAB\\shared");
}

} // namespace
} // namespace vorkal

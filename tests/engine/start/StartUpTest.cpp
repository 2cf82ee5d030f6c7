#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/start/StartUp.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

using Folders = std::vector<std::string>;

// The medium in D:\SETUP; where the program is started from and with which rights is each
// case's.
class StartUpTest : public ::testing::Test {
  protected:
    StartUpTest() {
        windows.AddDrive('D', FakeWindows::kGiB, 0);
        windows.AddFolder("D:\\SETUP\\CAB");
        windows.AddFolder("D:\\ELSEWHERE");
        windows.SetProgramFolder("D:\\SETUP");
    }

    WizardStart Start(const std::string& current) {
        windows.SetCurrentDirectory(current);
        InitInstallState(state, windows);
        return PrepareWizardStart(state, windows);
    }

    FakeWindows windows;
    TInstallState state;
};

TEST_F(StartUpTest, TheMediumBesideTheProgramComesBeforeTheCurrentFolder) {
    // A prompt in a folder that others can write, holding a medium of theirs.
    windows.AddFolder("D:\\ELSEWHERE\\CAB");
    EXPECT_EQ(Start("D:\\ELSEWHERE"), WizardStart::Run);
    EXPECT_EQ(state.StartDir, "D:\\SETUP");
}

TEST_F(StartUpTest, WithoutAMediumBesideTheProgramTheCurrentFolderHoldsIt) {
    windows.SetProgramFolder("C:\\");
    windows.AddFolder("D:\\ELSEWHERE\\CAB");
    EXPECT_EQ(Start("D:\\ELSEWHERE"), WizardStart::Run);
    EXPECT_EQ(state.StartDir, "D:\\ELSEWHERE");
}

TEST_F(StartUpTest, TheCopyStartedForRightsTakesTheMediumItWasHandedAndNothingElse) {
    windows.AddFolder("D:\\ELSEWHERE\\CAB");
    windows.SetProgramFolder("D:\\ELSEWHERE");
    windows.SetElevation(Elevation::Elevated);
    windows.SetArguments({"/relaunched-for-rights", "/medium=D:\\SETUP"});
    EXPECT_EQ(Start("D:\\ELSEWHERE"), WizardStart::Run);
    EXPECT_EQ(state.StartDir, "D:\\SETUP");

    // Handed none, or one without the product folder: no medium at all.
    for (const char* medium : {"", "/medium=D:\\NONE"}) {
        windows.SetArguments({"/relaunched-for-rights", medium});
        EXPECT_EQ(Start("D:\\ELSEWHERE"), WizardStart::MediumMissing) << medium;
    }
}

TEST_F(StartUpTest, NoMediumAnywhereStartsNothing) {
    windows.SetProgramFolder("D:\\ELSEWHERE");
    windows.SetElevation(Elevation::Limited);
    EXPECT_EQ(Start("D:\\ELSEWHERE"), WizardStart::MediumMissing);
    EXPECT_TRUE(windows.Relaunches().empty());
}

TEST_F(StartUpTest, AFileNamedLikeTheProductFolderIsNoMedium) {
    windows.AddFile("D:\\ELSEWHERE\\CAB", "not a folder");
    windows.SetProgramFolder("D:\\ELSEWHERE");
    EXPECT_EQ(Start("D:\\ELSEWHERE"), WizardStart::MediumMissing);
}

struct RightsCase {
    const char* name;
    Elevation elevation;
    bool relaunched; // this process is the copy started for rights
    uint32_t relaunchResult;
    WizardStart expected;
    Folders relaunches;
};

const std::vector<std::string> kHandedSetup{"/relaunched-for-rights", "/medium=D:\\SETUP"};

// Shown by the test runner in place of the case's bytes.
void PrintTo(const RightsCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUpRightsTest : public StartUpTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(StartUpRightsTest, RaisesRightsOnlyWhereTheSystemCan) {
    const RightsCase& c = GetParam();
    windows.SetElevation(c.elevation);
    if (c.relaunched) {
        windows.SetArguments(kHandedSetup);
    }
    windows.SetRelaunchResult(c.relaunchResult);
    // Started from elsewhere: the elevated copy starts in the medium's folder and is handed it.
    EXPECT_EQ(Start("D:\\ELSEWHERE"), c.expected);
    EXPECT_EQ(windows.Relaunches(), c.relaunches);
    for (const auto& arguments : windows.RelaunchArguments()) {
        EXPECT_EQ(arguments, kHandedSetup);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpRightsTest,
    ::testing::Values(
        RightsCase{
            "SystemWithoutElevation", Elevation::Unavailable, false, 0, WizardStart::Run, {}},
        RightsCase{"AlreadyElevated", Elevation::Elevated, false, 0, WizardStart::Run, {}},
        RightsCase{
            "NotElevated", Elevation::Limited, false, 0, WizardStart::Relaunched, {"D:\\SETUP"}},
        RightsCase{"ElevationRefused",
                   Elevation::Limited,
                   false,
                   kErrorCancelled,
                   WizardStart::ConsentRefused,
                   {"D:\\SETUP"}},
        RightsCase{"ElevationFailed",
                   Elevation::Limited,
                   false,
                   kErrorAccessDenied,
                   WizardStart::RightsRefused,
                   {"D:\\SETUP"}},
        // Elevation switched off: the copy would start another copy without end.
        RightsCase{"RelaunchedCopyStillNotElevated",
                   Elevation::Limited,
                   true,
                   0,
                   WizardStart::RightsRefused,
                   {}},
        RightsCase{"RelaunchedCopyElevated", Elevation::Elevated, true, 0, WizardStart::Run, {}}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return info.param.name; });

} // namespace
} // namespace vorkal

#include <gtest/gtest.h>

#include <string>

#include "engine/core/InstallState.h"
#include "engine/core/Texts.h"
#include "engine/medium/MissingMedium.h"
#include "engine/start/StartUp.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

struct MissingMediumCase {
    const char* name;
    std::string temporary; // the account's folder for temporary files
    std::string program;   // the folder setup.exe runs from, alone
    const char* notice;
};

class MissingMediumTest : public ::testing::TestWithParam<MissingMediumCase> {};

// setup.exe started by itself, without the medium anywhere: the start finds none, and the
// notice says how to go on.
TEST_P(MissingMediumTest, SaysToUnpackTheArchiveWhereTheProgramRunsFromATemporaryFolder) {
    const MissingMediumCase& c = GetParam();
    FakeWindows windows;
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    windows.AddFolder(c.program);
    windows.SetProgramFolder(c.program);
    windows.SetCurrentDirectory(c.program);
    windows.SetTemporaryFolder(c.temporary);
    TInstallState state;
    InitInstallState(state, windows);
    ASSERT_EQ(PrepareWizardStart(state, windows), WizardStart::MediumMissing);
    EXPECT_STREQ(MissingMediumNotice(windows), c.notice);
}

const std::string kTemp = "C:\\Users\\Person\\AppData\\Local\\Temp\\";

INSTANTIATE_TEST_SUITE_P(
    Folders, MissingMediumTest,
    ::testing::Values(
        // Opened from a zip in the shell, or by an archiver: a folder of its own below the
        // temporary folder, or the temporary folder itself.
        MissingMediumCase{"ShellZipFolder", kTemp, kTemp + "Temp1_vorkalindex-1.0.0.0.zip",
                          text::kMediumNotUnpacked},
        MissingMediumCase{"ArchiverFolder", kTemp, kTemp + "7zO8A2C41D5", text::kMediumNotUnpacked},
        MissingMediumCase{"TheTemporaryFolderItself", kTemp, kTemp, text::kMediumNotUnpacked},
        MissingMediumCase{
            "OtherCaseAndNoTrailingBackslash", "c:\\users\\person\\appdata\\local\\temp",
            "C:\\USERS\\Person\\AppData\\Local\\Temp\\Rar$EXa12.345", text::kMediumNotUnpacked},
        // Only whole folder names count.
        MissingMediumCase{"FolderWhoseNameOnlyBeginsLikeIt", kTemp,
                          "C:\\Users\\Person\\AppData\\Local\\Temporary", text::kMediumNotFound},
        MissingMediumCase{"AFolderElsewhere", kTemp, "D:\\Downloads", text::kMediumNotFound},
        MissingMediumCase{"NoTemporaryFolder", "", kTemp + "Temp1_v.zip", text::kMediumNotFound}),
    [](const ::testing::TestParamInfo<MissingMediumCase>& info) { return info.param.name; });

} // namespace
} // namespace vorkal

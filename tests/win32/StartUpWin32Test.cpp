// Start-up on the real system: the medium is found beside the program's own file, else in the
// current folder, whatever folder a prompt or a shortcut's "Start in" gives it. The wizardstart
// fixture, copied onto a medium, does start-up in a process of its own and records how it ended.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

struct StartCase {
    const char* what;
    bool programBesideMedium; // else the program's folder holds no CAB folder
    bool currentHoldsMedium;  // the current folder is a second medium
    const char* ended;
    const char* settledOn; // the medium's folder: "program" or "current"; "" when none
};

void PrintTo(const StartCase& item, std::ostream* out) {
    *out << item.what;
}

class Win32WizardStart : public ::testing::TestWithParam<StartCase> {};

// Wine runs every process elevated, so start-up goes on to the wizard wherever it finds the
// medium.
TEST_P(Win32WizardStart, FindsTheMediumBesideTheProgramElseInTheCurrentFolder) {
    const StartCase& item = GetParam();
    ScratchFolder scratch;
    const std::string programFolder = scratch / "برنامه";
    const std::string current = scratch / "current";
    test::MakeFolder(programFolder);
    test::MakeFolder(current);
    if (item.programBesideMedium)
        test::MakeFolder(programFolder + "\\CAB");
    if (item.currentHoldsMedium)
        test::MakeFolder(current + "\\CAB");
    const std::string program = programFolder + "\\setup.exe";
    ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath("wizardstart.exe")).c_str(),
                          ToUtf16(program).c_str(), FALSE));
    const std::string record = scratch / "record.txt";

    ASSERT_EQ(
        test::RunProgram(L"\"" + ToUtf16(program) + L"\" \"" + ToUtf16(record) + L"\"", current),
        0u);

    const std::string recorded = test::ReadBytes(record);
    const size_t lineEnd = recorded.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << recorded;
    EXPECT_EQ(recorded.substr(0, lineEnd), item.ended);
    if (std::string(item.settledOn) == "program") {
        EXPECT_EQ(recorded.substr(lineEnd + 1), programFolder);
    } else if (std::string(item.settledOn) == "current") {
        EXPECT_EQ(recorded.substr(lineEnd + 1), current);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32WizardStart,
    ::testing::Values(StartCase{"MediumOnlyBesideTheProgram", true, false, "Run", "program"},
                      StartCase{"MediumInTheCurrentFolder", false, true, "Run", "current"},
                      StartCase{"BesideTheProgramFirst", true, true, "Run", "program"},
                      StartCase{"NoMediumAnywhere", false, false, "MediumMissing", ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.what; });

} // namespace
} // namespace vorkal

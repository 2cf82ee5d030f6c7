// The running process through Win32Platform: its program's folder, its rights, and starting
// it again with more, with the relaunch fixture program.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// The relaunch fixture copied into its own folder below scratch.
std::string PlaceProgram(const ScratchFolder& scratch, const std::string& folderName) {
    const std::string folder = scratch / folderName;
    test::MakeFolder(folder);
    const std::string program = folder + "\\relaunch.exe";
    EXPECT_TRUE(CopyFileW(ToUtf16(test::FixturePath("relaunch.exe")).c_str(),
                          ToUtf16(program).c_str(), FALSE));
    return program;
}

constexpr DWORD kRelaunched = 10;
constexpr DWORD kNotRelaunched = 11;

struct ArgumentsCase {
    const char* what;
    const wchar_t* arguments;
    DWORD exitCode;
};

void PrintTo(const ArgumentsCase& item, std::ostream* out) {
    *out << item.what;
}

class Win32RelaunchedForRights : public ::testing::TestWithParam<ArgumentsCase> {};

// Only the marker itself, as one whole argument, tells a relaunched process.
TEST_P(Win32RelaunchedForRights, OnlyTheMarkerArgumentCounts) {
    const ArgumentsCase& item = GetParam();
    ScratchFolder scratch;
    const std::string program = PlaceProgram(scratch, "program");
    EXPECT_EQ(test::RunProgram(L"\"" + ToUtf16(program) + L"\" " + item.arguments, scratch.Path()),
              item.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32RelaunchedForRights,
    ::testing::Values(
        ArgumentsCase{"NoArguments", L"", kNotRelaunched},
        ArgumentsCase{"Marker", L"/relaunched-for-rights", kRelaunched},
        ArgumentsCase{"QuotedMarker", L"\"/relaunched-for-rights\"", kRelaunched},
        ArgumentsCase{"MarkerAfterAnother", L"other /relaunched-for-rights", kRelaunched},
        ArgumentsCase{"LongerArgument", L"/relaunched-for-rights-later", kNotRelaunched},
        ArgumentsCase{"InsideAnArgument", L"\"x /relaunched-for-rights\"", kNotRelaunched},
        ArgumentsCase{"OtherCase", L"/RELAUNCHED-FOR-RIGHTS", kNotRelaunched}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return info.param.what; });

// The program's folder, whatever the current folder and however its name is spelled: the
// relaunched fixture records it.
TEST(Win32ProgramFolder, IsTheFolderOfTheProgramsFileWithoutTrailingBackslash) {
    ScratchFolder scratch;
    const std::string program = PlaceProgram(scratch, "برنامه وركاليندكس");
    test::MakeFolder(scratch / "current");
    ASSERT_EQ(test::RunProgram(L"\"" + ToUtf16(program) + L"\" /relaunched-for-rights",
                               scratch / "current"),
              kRelaunched);
    EXPECT_EQ(test::ReadBytes(scratch / "current\\relaunched.txt"),
              scratch / "برنامه وركاليندكس" + "\n/relaunched-for-rights");
}

// The program starts itself again in the folder it is given, with its arguments as they were
// sent: spaces, quotes and a backslash before the closing quote included.
TEST(Win32RelaunchElevated, StartsTheProgramAgainInTheGivenFolderWithItsArguments) {
    ScratchFolder scratch;
    const std::string program = PlaceProgram(scratch, "program");
    test::MakeFolder(scratch / "medium");
    ASSERT_EQ(test::RunProgram(
                  L"\"" + ToUtf16(program) + L"\" relaunch \"" + ToUtf16(scratch / "medium") +
                      L"\" /relaunched-for-rights \"/medium=E:\\my \\\"x\\\" dir\\\\\" \"\"",
                  scratch.Path()),
              0u);
    const std::string record = scratch / "medium\\relaunched.txt";
    ASSERT_TRUE(test::WaitFor(
        [&] { return GetFileAttributesW(ToUtf16(record).c_str()) != INVALID_FILE_ATTRIBUTES; },
        60000)) // a deadline only: an emulated machine starts a process in seconds
        << "the relaunched program left no record in the folder it was given";
    EXPECT_EQ(test::ReadBytes(record),
              scratch / "program" + "\n/relaunched-for-rights\n/medium=E:\\my \"x\" dir\\\n");
}

// The system gives the temporary folder as the variable TMP names it, on Windows XP in short
// names; the platform gives its long form, as the program's own folder has it.
TEST(Win32TemporaryFolder, IsGivenInLongNames) {
    ScratchFolder scratch;
    const std::string folder = scratch / "Temporary Files Of Someone";
    test::MakeFolder(folder);
    wchar_t shortForm[MAX_PATH];
    const DWORD length = GetShortPathNameW(ToUtf16(folder).c_str(), shortForm, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    if (ToUtf16(folder) == shortForm) {
        GTEST_SKIP() << "the file system here keeps no short names";
    }
    wchar_t saved[MAX_PATH + 1];
    const DWORD savedLength = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH + 1);
    ASSERT_LE(savedLength, static_cast<DWORD>(MAX_PATH));
    ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", shortForm));
    const std::string temporary = Win32Platform().TemporaryFolder();
    SetEnvironmentVariableW(L"TMP", savedLength != 0 ? saved : nullptr);
    EXPECT_EQ(temporary, folder + "\\");
}

// Wine runs every process with a full administrator token.
TEST(Win32ProcessElevation, FollowsTheSystemsVersionAndToken) {
    Win32Platform platform;
    const Elevation elevation = platform.ProcessElevation();
    if ((platform.Version() & 0xFF) < 6) {
        EXPECT_EQ(elevation, Elevation::Unavailable);
    } else if (test::RunningOnWine()) {
        EXPECT_EQ(elevation, Elevation::Elevated);
    } else {
        EXPECT_NE(elevation, Elevation::Unavailable);
    }
}

} // namespace
} // namespace vorkal

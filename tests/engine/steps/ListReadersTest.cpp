// SYSTEM.TXT and FONT.TXT that cannot be read leave the run with the input/output error of the
// failure, before anything of their step is registered.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/steps/Fonts.h"
#include "engine/steps/SystemFiles.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

// Each row pairs a list path with one way of making that file fail and the exact error text the
// run must end with.
struct ReaderCase {
    const char* name;
    const char* list; // the list file on the medium
    // Called after the list has been added to the fake and given the same path as list, so one
    // fault function serves both SYSTEM.TXT and FONT.TXT.
    std::function<void(FakeWindows&, const std::string&)> fault;
    const char* text;
};

// Shown by the test runner in place of the case's bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class ListReadersTest : public ::testing::TestWithParam<ReaderCase> {};

// Just one list is put on the medium per case. In the font cases SYSTEM.TXT is therefore absent,
// and InstallSystemFiles has to return quietly, or InstallFonts would not be reached and the error
// would not be the font list's.
TEST_P(ListReadersTest, LeaveTheRunWithTheFailuresText) {
    const ReaderCase& c = GetParam();
    FakeWindows windows;
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    windows.AddFolder("C:\\WINDOWS\\System32");
    windows.AddFolder("C:\\WINDOWS\\Fonts");
    windows.AddFile(c.list, "name.dll\r\nName\r\n");
    c.fault(windows, c.list);
    TInstallState state;
    state.StartDir = "D:\\SETUP";

    try {
        InstallSystemFiles(state, windows);
        InstallFonts(state, windows);
        // Reached when both steps return normally, which would otherwise let the case pass without
        // checking any error.
        ADD_FAILURE() << "no error";
    } catch (const InstallError& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::InOut);
        EXPECT_STREQ(error.what(), c.text);
    }
    EXPECT_TRUE(windows.RegWrites().empty());
    EXPECT_TRUE(windows.LibraryLoads().empty());
}

const char* const kSystemList = "D:\\SETUP\\System\\SYSTEM.TXT";
const char* const kFontList = "D:\\SETUP\\Fonts\\FONT.TXT";

void HeldOpen(FakeWindows& windows, const std::string& path) {
    windows.HoldOpen(path);
}
void SizeUnknown(FakeWindows& windows, const std::string& path) {
    // The code given here must come through unchanged: kErrorNotReady is the 21 in the expected
    // "I/O error 21".
    windows.FailSizeQuery(path, kErrorNotReady);
}
void ReadBreaksOff(FakeWindows& windows, const std::string& path) {
    windows.FailReadsAfter(path, 4);
}

// The lambda names each test after its row. GoogleTest needs these names unique and made of
// letters, digits or underscores, so a new row's name may hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListReadersTest,
    ::testing::Values(
        ReaderCase{"SystemListHeldOpen", kSystemList, HeldOpen, "I/O error 32"},
        ReaderCase{"SystemListSizeUnknown", kSystemList, SizeUnknown, "I/O error 21"},
        ReaderCase{"SystemListReadBreaksOff", kSystemList, ReadBreaksOff, "I/O error 30"},
        ReaderCase{"FontListHeldOpen", kFontList, HeldOpen, "I/O error 32"},
        ReaderCase{"FontListSizeUnknown", kFontList, SizeUnknown, "I/O error 21"},
        ReaderCase{"FontListReadBreaksOff", kFontList, ReadBreaksOff, "I/O error 30"}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

} // namespace
} // namespace vorkal

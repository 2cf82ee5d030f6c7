// File versions read from version resources, with the project's own fixture libraries.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

const char kTestKey[] = "Software\\VorkalindexTest";

struct VersionCase {
    const char* what;
    const char* fixture; // copied under the name below; null: the file is written as text
    const char* name;
    bool hasVersion;
    uint64_t version;
};

void PrintTo(const VersionCase& item, std::ostream* out) {
    *out << item.what;
}

class Win32FileVersion : public ::testing::TestWithParam<VersionCase> {
  protected:
    void SetUp() override {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\VorkalindexTest", L"VersionedRan");
    }
    void TearDown() override { SetUp(); }

    ScratchFolder scratch_;
    Win32Platform platform_;
};

// Major in the top 16 bits down to the revision in the lowest: ordered as numbers, an older
// library compares lower. The library's own code never runs for it.
TEST_P(Win32FileVersion, ReadsTheFileVersionWithoutRunningTheFile) {
    const VersionCase& item = GetParam();
    const std::string path = scratch_ / item.name;
    if (item.fixture) {
        ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath(item.fixture)).c_str(),
                              ToUtf16(path).c_str(), FALSE));
    } else {
        test::WriteBytes(path, "MZ but no library at all");
    }

    uint64_t version = 0x1234;
    EXPECT_EQ(platform_.FileVersion(path, version), item.hasVersion);
    if (item.hasVersion) {
        EXPECT_EQ(version, item.version) << std::hex << version;
    }
    EXPECT_EQ(test::RegistryText(HKEY_CURRENT_USER, kTestKey, "VersionedRan"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32FileVersion,
    ::testing::Values(
        VersionCase{"OlderBuild", "versioned1.dll", "MSVBVM60.DLL", true, 0x0001000200030004},
        VersionCase{"NewerBuild", "versioned2.dll", "MSVBVM60.DLL", true, 0x0002000000000001},
        VersionCase{"PersianName", "versioned2.dll", "کتابخانه.dll", true, 0x0002000000000001},
        VersionCase{"LibraryWithoutResource", "noentrypoint.dll", "Plain.dll", false, 0},
        VersionCase{"NotALibrary", nullptr, "Text.dll", false, 0}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.what; });

TEST_F(Win32FileVersion, MissingFileHasNone) {
    uint64_t version = 0;
    EXPECT_FALSE(platform_.FileVersion(scratch_ / "missing.dll", version));
}

// The marker the tests above rely on: loading the library to run it does leave it.
TEST_F(Win32FileVersion, RunningTheLibraryLeavesItsMark) {
    const std::string path = scratch_ / "ran.dll";
    ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath("versioned1.dll")).c_str(),
                          ToUtf16(path).c_str(), FALSE));
    const HMODULE library = LoadLibraryW(ToUtf16(path).c_str());
    ASSERT_NE(library, nullptr);
    FreeLibrary(library);
    EXPECT_EQ(test::RegistryText(HKEY_CURRENT_USER, kTestKey, "VersionedRan"), "yes");
}

} // namespace
} // namespace vorkal

// Loading libraries and calling their self-registration entry point, with the project's own
// fixture libraries.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

// The key lies under HKEY_CURRENT_USER, so the tests touch only the current user's part of the
// registry.
const wchar_t kTestKey[] = L"Software\\VorkalindexTest";

// Gives "" when the value is missing, is not a REG_SZ, or does not fit into 1024 characters with
// its terminator, so a caller cannot tell these apart from an empty text. The size goes in as
// bytes, 2048 here, not as characters.
std::string RegisteredValue() {
    wchar_t data[1024];
    DWORD bytes = sizeof(data);
    if (RegGetValueW(HKEY_CURRENT_USER, kTestKey, L"Registered", RRF_RT_REG_SZ, nullptr, data,
                     &bytes) != ERROR_SUCCESS)
        return std::string();
    return ToUtf8(data);
}

// The result is ignored because a value that is already missing is the usual case.
void ClearRegistered() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kTestKey, L"Registered");
}

// The registry value outlives the process, so it is cleared before each test, in case an earlier
// run was cut short, and again afterwards.
class Win32Library : public ::testing::Test {
  protected:
    void SetUp() override { ClearRegistered(); }
    void TearDown() override { ClearRegistered(); }

    // The fixture library copied into the scratch folder under the given name.
    std::string Place(const char* fixture, const std::string& name) {
        // A name may include a subfolder, as in "component\\vorkaldependent.dll"; the caller must
        // have made that folder, since CopyFileW makes none.
        const std::string path = scratch_ / name;
        // EXPECT and not ASSERT: gtest's fatal assertions return without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(
            CopyFileW(ToUtf16(test::FixturePath(fixture)).c_str(), ToUtf16(path).c_str(), FALSE));
        return path;
    }

    ScratchFolder scratch_;
    Win32Platform platform_;
};

TEST_F(Win32Library, SelfRegistrationEntryPointIsCalled) {
    for (const char* name : {"Component.dll", "کتابخانه.dll"}) {
        // Cleared in each round, so that the second name cannot be judged by what the first one
        // left.
        ClearRegistered();
        const std::string path = Place("selfregister.dll", name);
        uint32_t error = 0;
        const LibraryHandle library = platform_.LoadLibrary(path, error);
        ASSERT_NE(library, 0u) << name;
        // Starts as a failure, so the 0 expected below has to come from the call itself.
        int32_t result = -1;
        EXPECT_TRUE(platform_.CallExport(library, "DllRegisterServer", result)) << name;
        EXPECT_EQ(result, 0) << name;
        // The value must name the copy that was loaded. File names ignore case on Windows, so the
        // comparison does too.
        EXPECT_EQ(CompareStringOrdinal(ToUtf16(RegisteredValue()).c_str(), -1,
                                       ToUtf16(path).c_str(), -1, TRUE),
                  CSTR_EQUAL)
            << RegisteredValue();
        platform_.FreeLibrary(library);
        // The lookup by full path finds the module while any reference is left, so null shows that
        // the one release above was enough.
        EXPECT_EQ(GetModuleHandleW(ToUtf16(path).c_str()), nullptr) << "unloaded";
    }
}

TEST_F(Win32Library, LibraryWithoutTheEntryPoint) {
    const std::string path = Place("noentrypoint.dll", "Plain.dll");
    uint32_t error = 0;
    const LibraryHandle library = platform_.LoadLibrary(path, error);
    ASSERT_NE(library, 0u);
    int32_t result = 0;
    EXPECT_FALSE(platform_.CallExport(library, "DllRegisterServer", result));
    EXPECT_EQ(RegisteredValue(), "");
    platform_.FreeLibrary(library);
}

TEST_F(Win32Library, MissingOrInvalidLibraryDoesNotLoad) {
    test::WriteBytes(scratch_ / "NotALibrary.dll", "plain text, no image");
    uint32_t error = 0;
    EXPECT_EQ(platform_.LoadLibrary(scratch_ / "Missing.dll", error), 0u);
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(platform_.LoadLibrary(scratch_ / "NotALibrary.dll", error), 0u);
    EXPECT_NE(error, 0u);
}

// What a library imports is looked for in its own folder.
TEST_F(Win32Library, DependenciesComeFromTheLibrarysOwnFolder) {
    test::MakeFolder(scratch_ / "component");
    const std::string path = Place("vorkaldependent.dll", "component\\vorkaldependent.dll");
    // The only difference from the two tests below is where this copy goes: beside the library
    // that imports it.
    Place("dependency\\vorkaldependency.dll", "component\\vorkaldependency.dll");
    uint32_t error = 0;
    const LibraryHandle library = platform_.LoadLibrary(path, error);
    EXPECT_NE(library, 0u);
    if (library != 0)
        platform_.FreeLibrary(library);
}

// ... and never in the current folder, which may be anyone's medium, where the system can be
// told so.
TEST_F(Win32Library, DependenciesAreNotTakenFromTheCurrentFolder) {
    // The system gained this function together with the LOAD_LIBRARY_SEARCH flags, so its presence
    // tells whether the search can be restricted.
    if (GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories") == nullptr)
        GTEST_SKIP() << "the system cannot be told to leave the current folder out of the search";
    test::MakeFolder(scratch_ / "component");
    test::MakeFolder(scratch_ / "medium");
    const std::string path = Place("vorkaldependent.dll", "component\\vorkaldependent.dll");
    Place("dependency\\vorkaldependency.dll", "medium\\vorkaldependency.dll");
    const std::string previous = platform_.CurrentDirectory();
    ASSERT_TRUE(platform_.SetCurrentDirectory(scratch_ / "medium"));
    uint32_t error = 0;
    const LibraryHandle library = platform_.LoadLibrary(path, error);
    // The current folder belongs to the whole process, so it is put back before the result is
    // judged; while it is current, the scratch folder could not be removed either.
    ASSERT_TRUE(platform_.SetCurrentDirectory(previous));
    EXPECT_EQ(library, 0u) << "the dependency was taken from the current folder";
    if (library != 0)
        platform_.FreeLibrary(library);
}

// ... nor along PATH, which may name folders that users can write, with or without the search
// flags (on XP the PATH is narrowed to the system folder while the library loads); the PATH is
// given back as it was.
TEST_F(Win32Library, DependenciesAreNotTakenFromThePath) {
    test::MakeFolder(scratch_ / "component");
    test::MakeFolder(scratch_ / "onpath");
    const std::string path = Place("vorkaldependent.dll", "component\\vorkaldependent.dll");
    Place("dependency\\vorkaldependency.dll", "onpath\\vorkaldependency.dll");
    wchar_t previous[32767];
    const DWORD length = GetEnvironmentVariableW(L"PATH", previous, 32767);
    // A length of 0 means PATH is missing or empty; one of 32767 or more means the buffer was too
    // small and holds no usable text to restore.
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, 32767u);
    // Put first, the folder would be searched before the rest of PATH.
    const std::wstring widened = ToUtf16(scratch_ / "onpath") + L";" + previous;
    ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", widened.c_str()));
    uint32_t error = 0;
    const LibraryHandle library = platform_.LoadLibrary(path, error);
    // Read before the test restores PATH itself, so it shows what LoadLibrary left behind, here
    // after a load that is expected to fail.
    wchar_t after[32767];
    GetEnvironmentVariableW(L"PATH", after, 32767);
    SetEnvironmentVariableW(L"PATH", previous);
    EXPECT_EQ(library, 0u) << "the dependency was taken from a folder of PATH";
    EXPECT_EQ(std::wstring(after), widened);
    if (library != 0)
        platform_.FreeLibrary(library);
}

} // namespace
} // namespace vorkal

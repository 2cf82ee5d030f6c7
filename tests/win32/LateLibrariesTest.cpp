// The shell, COM and automation functions looked up on first use: each is found in its library
// and behaves as the system's own, so a misspelt name cannot pass for a failure of the call.
#include <gtest/gtest.h>

#include <string>

#include "tests/win32/TestSupport.h"
#include "win32/LateLibraries.h"
#include "win32/Utf16.h"

namespace vorkal {
namespace {

TEST(Win32LateLibraries, CommandLineIsSplitAsTheShellSplitsIt) {
    int count = 0;
    wchar_t** arguments = late::CommandLineToArgvW(L"setup.exe \"a b\" c\\\"d", &count);
    ASSERT_NE(arguments, nullptr) << GetLastError();
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::wstring(arguments[1]), L"a b");
    EXPECT_EQ(std::wstring(arguments[2]), L"c\"d");
    LocalFree(arguments);
}

TEST(Win32LateLibraries, ShellFoldersAreTheShellsOwn) {
    for (const int folder : {CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU}) {
        wchar_t expected[MAX_PATH] = {};
        wchar_t found[MAX_PATH] = {};
        ASSERT_EQ(::SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, expected), S_OK);
        ASSERT_EQ(late::SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, found),
                  S_OK);
        EXPECT_EQ(std::wstring(found), std::wstring(expected));
    }
}

TEST(Win32LateLibraries, FolderIconIsGiven) {
    SHFILEINFOW info = {};
    ASSERT_NE(late::SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                                   SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES),
              0u);
    ASSERT_NE(info.hIcon, nullptr);
    DestroyIcon(info.hIcon);
}

// A missing file is the shell's own answer; a function that was not found answers with a
// missing library instead.
TEST(Win32LateLibraries, StartingAMissingProgramIsRefusedByTheShell) {
    test::ScratchFolder scratch;
    const std::wstring missing = ToUtf16(scratch / "missing.exe");

    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = missing.c_str();
    info.nShow = SW_SHOWNORMAL;
    EXPECT_FALSE(late::ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    const auto answer = reinterpret_cast<INT_PTR>(
        late::ShellExecuteW(nullptr, L"open", missing.c_str(), L"", L"", SW_SHOWNORMAL));
    EXPECT_EQ(answer, SE_ERR_FNF);
}

TEST(Win32LateLibraries, ComMakesAShellLinkInTheApartment) {
    const HRESULT joined = late::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(joined)) << std::hex << joined;
    IUnknown* link = nullptr;
    const HRESULT made = late::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IUnknown, reinterpret_cast<void**>(&link));
    ASSERT_TRUE(SUCCEEDED(made)) << std::hex << made;
    link->Release();
    CoUninitialize();
}

TEST(Win32LateLibraries, AutomationStringHoldsTheText) {
    BSTR text = late::SysAllocString(L"نصب");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(std::wstring(text), L"نصب");
    SysFreeString(text);
}

} // namespace
} // namespace vorkal

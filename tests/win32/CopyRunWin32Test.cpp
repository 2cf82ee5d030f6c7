// The installation engine over Win32Platform: a whole run from a small medium made in a scratch
// folder, the medium scan against real hidden and system files, and the file errors with the
// system's own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/copy/CopyFileStream.h"
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "engine/medium/SourceScan.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;
using test::SystemText;
using test::TreeOf;

std::string ErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const InstallError& error) {
        return error.what();
    }
    return "";
}

// A medium in the scratch folder, with the setup folder as the current folder.
class Win32Medium : public ::testing::Test {
  protected:
    void SetUp() override {
        medium_ = scratch_ / "medium";
        test::MakeFolder(medium_);
        test::MakeFolder(medium_ + "\\CAB");
        previous_ = platform_.CurrentDirectory();
        ASSERT_TRUE(platform_.SetCurrentDirectory(medium_));
        InitInstallState(state_, platform_);
    }
    void TearDown() override { platform_.SetCurrentDirectory(previous_); }

    // Writes a file of the medium (path relative to the setup folder) and sets its attributes.
    void AddFile(const std::string& path, const std::string& content,
                 DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        test::WriteBytes(medium_ + "\\" + path, content);
        test::SetAttributes(medium_ + "\\" + path, attributes);
    }
    void AddFolder(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        test::MakeFolder(medium_ + "\\" + path);
        test::SetAttributes(medium_ + "\\" + path, attributes);
    }

    ScratchFolder scratch_;
    std::string medium_;
    std::string previous_;
    Win32Platform platform_;
    TInstallState state_;
};

TEST_F(Win32Medium, ScanSkipsRealHiddenAndSystemEntries) {
    AddFile("CAB\\Vorkalindex.dat", "program");
    AddFile("CAB\\readonly.txt", "read-only", FILE_ATTRIBUTE_READONLY);
    AddFile("CAB\\empty.txt", "");
    AddFile("CAB\\hidden.txt", "hidden", FILE_ATTRIBUTE_HIDDEN);
    AddFile("CAB\\system.txt", "system", FILE_ATTRIBUTE_SYSTEM);
    AddFolder("CAB\\docs");
    AddFile("CAB\\docs\\راهنما.txt", "guide");
    AddFolder("CAB\\docs\\empty");
    AddFolder("CAB\\hidden folder", FILE_ATTRIBUTE_HIDDEN);
    AddFile("CAB\\hidden folder\\inside.txt", "inside");
    AddFolder("CAB\\system folder", FILE_ATTRIBUTE_SYSTEM);
    AddFile("CAB\\system folder\\inside.txt", "inside");

    ScanSourceFolder(state_, platform_, "");

    std::vector<std::string> folders = state_.SourceFolders;
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"docs", "docs\\empty"}));
    std::vector<std::string> files = state_.SourceFiles;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"Vorkalindex.dat", "docs\\راهنما.txt", "readonly.txt"}));
    EXPECT_EQ(state_.TotalBytes, 7 + 9 + 5);
}

// A program writing the file holds the copy off; Windows' text for the error follows the full
// path of the file.
TEST_F(Win32Medium, SourceHeldOpenCannotBeOpened) {
    AddFile("CAB\\held.txt", "content");
    test::HeldFile held(medium_ + "\\CAB\\held.txt", FILE_SHARE_READ, GENERIC_WRITE);
    const std::string text =
        ErrorText([&] { CopyFileStream(platform_, "CAB\\held.txt", scratch_ / "copy.txt"); });
    EXPECT_EQ(text, "Cannot open file \"" + medium_ + "\\CAB\\held.txt\". " +
                        SystemText(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(platform_.FileExists(scratch_ / "copy.txt"));
}

// The copy is only ever written into a new file: whatever already has the destination's name
// is refused with the system's text and left as it was.
TEST_F(Win32Medium, ExistingDestinationIsNeverOpened) {
    struct DestinationCase {
        const char* name;
        DWORD attributes; // 0: a folder of that name
    };
    const DestinationCase cases[] = {
        {"a folder", 0},
        {"plain", FILE_ATTRIBUTE_NORMAL},
        {"read-only", FILE_ATTRIBUTE_READONLY},
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
    };
    AddFile("CAB\\a.txt", "new content");
    for (const DestinationCase& item : cases) {
        const std::string destination = scratch_ / item.name;
        if (item.attributes == 0) {
            test::MakeFolder(destination);
        } else {
            test::WriteBytes(destination, "old");
            test::SetAttributes(destination, item.attributes);
        }
        const std::string text =
            ErrorText([&] { CopyFileStream(platform_, "CAB\\a.txt", destination); });
        EXPECT_EQ(text,
                  "Cannot create file \"" + destination + "\". " + SystemText(ERROR_FILE_EXISTS))
            << item.name;
        if (item.attributes != 0) {
            test::SetAttributes(destination, FILE_ATTRIBUTE_NORMAL);
            EXPECT_EQ(test::ReadBytes(destination), "old") << item.name;
        }
    }
}

TEST_F(Win32Medium, CopyKeepsEveryByteOfALargeFile) {
    std::string content(3 * 61440 + 17, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + i / 251);
    AddFile("CAB\\large.bin", content);
    CopyFileStream(platform_, "CAB\\large.bin", scratch_ / "large.bin");
    EXPECT_EQ(test::ReadBytes(scratch_ / "large.bin"), content);
}

// A large file copied on two real threads: plain, where the second thread reads ahead, and
// checked, where the threads share each stretch's chunks in whatever order the system runs them.
// Both copies keep every byte, and a file with one byte changed in a later stretch is refused
// and leaves nothing.
TEST_F(Win32Medium, CopiesALargeFileOnTwoThreads) {
    std::string content(17 * kDigestChunk + 4097, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + i / 251);
    ListedDigest digest;
    digest.Add(content.data(), content.size());
    ListedFile listed;
    listed.size = static_cast<int64_t>(content.size());
    listed.digest = digest.Final();

    AddFile("CAB\\large.bin", content);
    CopyFileStream(platform_, "CAB\\large.bin", scratch_ / "plain.bin");
    EXPECT_EQ(test::ReadBytes(scratch_ / "plain.bin"), content);
    CopyFileStream(platform_, "CAB\\large.bin", scratch_ / "checked.bin", &listed);
    EXPECT_EQ(test::ReadBytes(scratch_ / "checked.bin"), content);

    content[13 * kDigestChunk + 3] ^= 1;
    AddFile("CAB\\changed.bin", content);
    try {
        CopyFileStream(platform_, "CAB\\changed.bin", scratch_ / "changed.bin", &listed);
        ADD_FAILURE() << "a changed file was copied";
    } catch (const InstallError& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::MediumAltered);
    }
    EXPECT_FALSE(platform_.FileExists(scratch_ / "changed.bin"));
}

// A whole run writes outside the scratch folder: the user's desktop and Start menu, the
// machine's uninstall entry and the Windows system folder. It therefore refuses to run where
// the product or the test component is already present, and removes what it made.
class Win32WholeRun : public Win32Medium {
  protected:
    static constexpr const char* kComponent = "VorkalindexTestComponent.dll";

    void SetUp() override {
        Win32Medium::SetUp();
        systemFolder_ = platform_.WindowsDirectory() + "\\System32\\";
        uninstallKey_ = ToUtf16(std::string(text::kUninstallKey) + text::kProgramName);
        HKEY existing;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, uninstallKey_.c_str(), 0, KEY_READ, &existing) ==
            ERROR_SUCCESS) {
            RegCloseKey(existing);
            GTEST_SKIP() << "the product is installed on this machine";
        }
        if (platform_.FileExists(systemFolder_ + kComponent))
            GTEST_SKIP() << "a test component is left in the system folder";
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        comReady_ = true;
    }

    void TearDown() override {
        test::RemoveProductLinks(platform_);
        test::RemoveFile(systemFolder_ + kComponent);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, uninstallKey_.c_str());
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\VorkalindexTest", L"Registered");
        if (comReady_)
            CoUninitialize();
        Win32Medium::TearDown();
    }

    std::string systemFolder_;
    std::wstring uninstallKey_;
    bool comReady_ = false;
    RecordingProgress progress_;
};

TEST_F(Win32WholeRun, InstallsTheMediumIntoTheDestination) {
    AddFile("CAB\\Vorkalindex.dat", std::string(1500, 'p'));
    AddFile("CAB\\uninstall.dat", std::string(1000, 'u'));
    AddFile("CAB\\hidden.txt", "hidden", FILE_ATTRIBUTE_HIDDEN);
    AddFolder("CAB\\docs");
    AddFile("CAB\\docs\\راهنما.txt", std::string(2500, 'r'));
    AddFolder("CAB\\empty");
    AddFolder("System");
    ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath("selfregister.dll")).c_str(),
                          ToUtf16(medium_ + "\\System\\" + kComponent).c_str(), FALSE));
    AddFile("System\\SYSTEM.TXT", std::string(kComponent) + "\r\n");
    const std::string destination = scratch_ / "Vorkalindex";

    RunInstall(state_, platform_, destination, progress_);

    // The screen: navigation hidden, 5 KB in all, one step per file, then finished.
    ASSERT_FALSE(progress_.calls.empty());
    EXPECT_EQ(progress_.calls.back(), "ShowFinished " + std::to_string(platform_.Version() & 0xFF));
    EXPECT_NE(std::find(progress_.calls.begin(), progress_.calls.end(), "HideNavigation"),
              progress_.calls.end());
    EXPECT_NE(std::find(progress_.calls.begin(), progress_.calls.end(), "ShowProgress 5"),
              progress_.calls.end());
    std::vector<std::string> captions;
    for (const std::string& call : progress_.calls)
        if (call.rfind("UpdateProgress ", 0) == 0)
            captions.push_back(call.substr(call.find(' ', 15) + 1));
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions,
              (std::vector<std::string>{"File: CAB\\Vorkalindex.dat", "File: CAB\\docs\\راهنما.txt",
                                        "File: CAB\\uninstall.dat"}));

    // The tree, with the programs under their executable names.
    EXPECT_EQ(TreeOf(destination),
              (std::vector<std::string>{"INSTALL.CFG", "Uninstall.EXE", "Vorkalindex.EXE", "docs\\",
                                        "docs\\راهنما.txt", "empty\\"}));
    EXPECT_EQ(test::ReadBytes(destination + "\\Vorkalindex.EXE"), std::string(1500, 'p'));
    EXPECT_EQ(test::ReadBytes(destination + "\\docs\\راهنما.txt"), std::string(2500, 'r'));

    // The component went to the system folder and registered itself from there.
    EXPECT_TRUE(platform_.FileExists(systemFolder_ + kComponent));
    RegHandle key = 0;
    ASSERT_TRUE(platform_.RegOpenKey(RootKey::CurrentUser, "Software\\VorkalindexTest", true, key));
    std::string registered;
    EXPECT_EQ(platform_.RegQueryString(key, "Registered", registered), RegRead::Ok);
    platform_.RegCloseKey(key);
    EXPECT_EQ(CompareStringOrdinal(ToUtf16(registered).c_str(), -1,
                                   ToUtf16(systemFolder_ + kComponent).c_str(), -1, TRUE),
              CSTR_EQUAL)
        << registered;

    // The shortcut on the desktop and the uninstall entry.
    const std::string desktopLink =
        platform_.ShellFolderPath(ShellFolder::Desktop) + "\\" + text::kProductTitle + ".lnk";
    EXPECT_TRUE(platform_.FileExists(desktopLink)) << desktopLink;
    ASSERT_TRUE(platform_.RegOpenKey(
        RootKey::LocalMachine, std::string(text::kUninstallKey) + text::kProgramName, true, key));
    std::string mainProgram;
    EXPECT_EQ(platform_.RegQueryString(key, "MainProgram", mainProgram), RegRead::Ok);
    platform_.RegCloseKey(key);
    EXPECT_EQ(mainProgram, destination + "\\Vorkalindex.exe");
}

} // namespace
} // namespace vorkal

// Shell links, the user's shell folders and launching a program, against the real shell.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/InstallError.h"
#include "engine/core/Texts.h"
#include "tests/win32/TestSupport.h"
#include "win32/ComApartment.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::LinkContent;
using test::ReadLink;
using test::ScratchFolder;

// COM as the program has it: a single-threaded apartment on the calling thread.
class Win32Shell : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override { CoUninitialize(); }

    ScratchFolder scratch_;
    Win32Platform platform_;
};

// The product's link has a Persian file name. Its target is read back exactly; a target whose
// path leaves the ANSI code page is a known Wine gap: Wine stores the target in ANSI only.
TEST_F(Win32Shell, LinkUnderAPersianNameReadsBack) {
    for (const char* folder : {"Vorkalindex", "برنامه"}) {
        const std::string installDir = scratch_ / folder;
        test::MakeFolder(installDir);
        test::WriteBytes(installDir + "\\Vorkalindex.EXE", "program");
        const std::string linkFile = installDir + "\\" + text::kProductTitle + ".lnk";

        const std::unique_ptr<ShellLink> link = platform_.CreateShellLink();
        ASSERT_NE(link, nullptr);
        link->SetPath(installDir + "\\Vorkalindex.EXE");
        link->SetWorkingDirectory(installDir);
        EXPECT_EQ(link->Save(linkFile), 0u) << folder;

        ASSERT_TRUE(platform_.FileExists(linkFile)) << folder;
        const LinkContent content = ReadLink(linkFile);
        const bool ansiOnly = std::string(folder) != "Vorkalindex";
        test::ExpectUnlessWineGap(content.target == installDir + "\\Vorkalindex.EXE",
                                  ansiOnly && test::RunningOnWine(),
                                  "link target read back: " + content.target);
        EXPECT_EQ(content.folder, installDir) << folder;
    }
}

TEST_F(Win32Shell, SavingAgainOverwritesTheLink) {
    const std::string linkFile = scratch_ / "Vorkalindex.lnk";
    for (const char* folder : {"First", "Second"}) {
        const std::string installDir = scratch_ / folder;
        test::MakeFolder(installDir);
        test::WriteBytes(installDir + "\\Vorkalindex.EXE", "program");
        const std::unique_ptr<ShellLink> link = platform_.CreateShellLink();
        link->SetPath(installDir + "\\Vorkalindex.EXE");
        link->SetWorkingDirectory(installDir);
        EXPECT_EQ(link->Save(linkFile), 0u);
        EXPECT_EQ(ReadLink(linkFile).folder, installDir);
    }
}

TEST_F(Win32Shell, SavingIntoAMissingFolderFails) {
    const std::unique_ptr<ShellLink> link = platform_.CreateShellLink();
    link->SetPath(scratch_ / "Vorkalindex.EXE");
    link->SetWorkingDirectory(scratch_.Path());
    EXPECT_NE(link->Save(scratch_ / "missing\\Vorkalindex.lnk"), 0u);
}

// The program's apartment is its main thread's: a thread that is in none cannot create the
// object, and the error carries the system's text for the result code, or the code itself.
TEST(Win32ShellWithoutCom, CreatingTheLinkThrowsTheComError) {
    JoinComApartment();
    std::string text;
    bool thrown = false;
    std::thread([&] {
        try {
            Win32Platform().CreateShellLink();
        } catch (const InstallError& error) {
            thrown = true;
            text = error.what();
        }
    }).join();
    ASSERT_TRUE(thrown);
    const std::string system =
        Win32Platform().SystemMessage(static_cast<uint32_t>(CO_E_NOTINITIALIZED));
    EXPECT_EQ(text, system.empty() ? "OLE error 800401F0" : system);
}

TEST_F(Win32Shell, UserShellFoldersExist) {
    for (const ShellFolder folder : {ShellFolder::Desktop, ShellFolder::StartMenu}) {
        const std::string path = platform_.ShellFolderPath(folder);
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(platform_.DirectoryExists(path)) << path;
    }
}

TEST_F(Win32Shell, LaunchedProgramStartsInTheGivenFolder) {
    const std::string program = scratch_ / "bin\\Vorkalindex.EXE";
    const std::string workFolder = scratch_ / "وركاليندكس";
    test::MakeFolder(scratch_ / "bin");
    test::MakeFolder(workFolder);
    ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath("recordfolder.exe")).c_str(),
                          ToUtf16(program).c_str(), FALSE));

    platform_.ShellExecute(0, "open", program, "", workFolder, SW_SHOW);

    EXPECT_EQ(test::RecordedFolder(platform_, program), workFolder);
}

} // namespace
} // namespace vorkal

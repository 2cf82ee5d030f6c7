// The steps after the copy against the real system: a real TrueType font into the fonts folder
// and both font tables, INSTALL.CFG and the program files, the shortcuts read back through the
// shell with and without Explorer's record of the user's folders, the uninstall entry value by
// value, and the installed-product check starting a real program.
// These steps write outside the scratch folder, so the tests refuse to run where the product
// is installed, and remove what they made.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/core/Texts.h"
#include "engine/start/InstalledCheck.h"
#include "engine/start/SetupLog.h"
#include "engine/steps/Fonts.h"
#include "engine/steps/ProgramFiles.h"
#include "engine/steps/Shortcuts.h"
#include "engine/steps/UninstallEntry.h"
#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using Names = std::vector<std::string>;
using test::KeyExists;
using test::LinkContent;
using test::ReadLink;
using test::RegistryText;
using test::ScratchFolder;

const std::string kUninstallKey = std::string(text::kUninstallKey) + text::kProgramName;
const std::string kShellFoldersKey = std::string(text::kExplorerKey) + "\\Shell Folders";
const char* const kMissing = "<missing>";

// The process end of the installed-product check, caught instead of ending the tests.
struct ProcessEnded {
    unsigned code;
};
class CatchingPlatform : public Win32Platform {
  public:
    [[noreturn]] void EndProcess(unsigned code) override { throw ProcessEnded{code}; }
};

class Win32Steps : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        comReady_ = true;
        if (KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey))
            GTEST_SKIP() << "the product is installed on this machine";
        InitInstallState(state_, platform_);
        state_.StartDir = scratch_ / "medium";
        state_.InstallDir = scratch_ / "Vorkalindex";
        test::MakeFolder(state_.StartDir);
        test::MakeFolder(state_.InstallDir);
    }

    void TearDown() override {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, ToUtf16(kUninstallKey).c_str());
        test::RemoveProductLinks(platform_);
        if (comReady_)
            CoUninitialize();
    }

    ScratchFolder scratch_;
    CatchingPlatform platform_;
    SetupLog log_;
    TInstallState state_;
    bool comReady_ = false;
};

// A real TrueType font under a name of the tests' own, so no font of the system is touched.
class Win32Fonts : public Win32Steps {
  protected:
    static constexpr const char* kFontFile = "VorkalindexTestFont.ttf";

    void SetUp() override {
        Win32Steps::SetUp();
        if (IsSkipped())
            return;
        installed_ = platform_.WindowsDirectory() + "\\Fonts\\" + kFontFile;
        if (platform_.FileExists(installed_))
            GTEST_SKIP() << "a test font is left in the fonts folder";
        test::MakeFolder(state_.StartDir + "\\Fonts");
        font_ = test::ReadBytes(test::FixturePath("NotoNaskhArabic-Regular.ttf"));
        ASSERT_GT(font_.size(), 10000u) << "the Debian font beside the tests";
        test::WriteBytes(state_.StartDir + "\\Fonts\\" + kFontFile, font_);
    }

    void TearDown() override {
        RemoveFontResourceW(ToUtf16(installed_).c_str());
        test::RemoveFile(installed_);
        for (const char* table : {text::kFontsKey9x, text::kFontsKeyNt}) {
            for (const std::string& name : valueNames_)
                RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, ToUtf16(table).c_str(),
                                   ToUtf16(name).c_str());
        }
        Win32Steps::TearDown();
    }

    std::string installed_;
    std::string font_;
    Names valueNames_;
};

TEST_F(Win32Fonts, ARealFontGoesIntoTheFontsFolderAndBothTables) {
    struct Case {
        const char* name;
        const char* list; // FONT.TXT, or nullptr for none
        std::string valueName;
        std::string valueData;
    };
    const std::string fontsFolder = platform_.WindowsDirectory() + "\\Fonts\\";
    const Case cases[] = {
        {"WithItsList", "VorkalindexTestFont.ttf\r\nVorkalindex Test Naskh (TrueType)\r\n",
         "Vorkalindex Test Naskh (TrueType)", kFontFile},
        {"WithoutAList", nullptr, kFontFile, fontsFolder + kFontFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = state_.StartDir + "\\Fonts\\FONT.TXT";
        test::RemoveFile(list);
        if (c.list != nullptr)
            test::WriteBytes(list, c.list);
        test::RemoveFile(installed_);
        valueNames_.push_back(c.valueName);

        InstallFonts(state_, platform_);
        RegisterFonts(state_, platform_);

        EXPECT_EQ(test::ReadBytes(installed_), font_);
        EXPECT_FALSE(platform_.FileExists(fontsFolder + "FONT.TXT"));
        for (const char* table : {text::kFontsKey9x, text::kFontsKeyNt}) {
            EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, table, c.valueName), c.valueData) << table;
        }
    }
}

TEST_F(Win32Steps, ProgramFilesTakeTheirNamesAndInstallCfgIsByteForByte) {
    test::WriteBytes(state_.InstallDir + "\\Vorkalindex.dat", "the program");
    test::WriteBytes(state_.InstallDir + "\\uninstall.dat", "the uninstaller");
    test::WriteBytes(state_.InstallDir + "\\INSTALL.CFG", std::string(500, 'x'));

    PrepareProgramFiles(state_, platform_);

    EXPECT_EQ(test::TreeOf(state_.InstallDir),
              (Names{"INSTALL.CFG", "Uninstall.EXE", "Vorkalindex.EXE"}));
    EXPECT_EQ(test::ReadBytes(state_.InstallDir + "\\Vorkalindex.EXE"), "the program");
    EXPECT_EQ(test::ReadBytes(state_.InstallDir + "\\Uninstall.EXE"), "the uninstaller");
    EXPECT_EQ(test::ReadBytes(state_.InstallDir + "\\INSTALL.CFG"),
              test::ReadBytes(test::FixturePath("INSTALL.CFG")));
}

// Explorer's record of the user's folders ("Shell Folders") is taken where it names them;
// where it is gone, the links go where the shell itself puts the user's folders. The shell
// writes its record of the desktop anew whenever a link object resolves a path, so only the
// Start menu's record can be pointed elsewhere for a test.
class Win32Shortcuts : public Win32Steps {
  protected:
    void SetUp() override {
        Win32Steps::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"Desktop", "Start Menu"}) {
            const std::string value = RegistryText(HKEY_CURRENT_USER, kShellFoldersKey, name);
            saved_.push_back(
                {name, value == kMissing ? std::nullopt : std::optional<std::string>(value)});
        }
    }

    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                SetRecord(name, *value);
            else
                RegDeleteKeyValueW(HKEY_CURRENT_USER, ToUtf16(kShellFoldersKey).c_str(),
                                   ToUtf16(name).c_str());
        }
        Win32Steps::TearDown();
    }

    static void SetRecord(const std::string& name, const std::string& path) {
        const std::wstring data = ToUtf16(path);
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, ToUtf16(kShellFoldersKey).c_str(),
                                  ToUtf16(name).c_str(), REG_SZ, data.c_str(),
                                  static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Win32Shortcuts, BothLinksReadBackUnderTheProductsPersianName) {
    const std::string linkName = std::string(text::kProductTitle) + ".lnk";
    const std::string groupPart = std::string("\\programs\\") + text::kGroupName;
    const std::string program = state_.InstallDir + "\\Vorkalindex.EXE";
    test::WriteBytes(program, "the program");
    const std::string desktop = platform_.ShellFolderPath(ShellFolder::Desktop);
    const std::string recordedStartMenu = scratch_ / "start";
    test::MakeFolder(recordedStartMenu);
    test::MakeFolder(recordedStartMenu + "\\programs");
    const std::string shellStartMenu = platform_.ShellFolderPath(ShellFolder::StartMenu);
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(shellStartMenu.empty());
    const std::string desktopLink = desktop + "\\" + linkName;
    const std::string shellGroupLink = shellStartMenu + groupPart + "\\" + linkName;

    struct Case {
        const char* name;
        bool recorded;
        std::string startMenu;
    };
    const Case cases[] = {
        {"Recorded", true, recordedStartMenu},
        {"RecordGone", false, shellStartMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RemoveFile(desktopLink);
        if (c.recorded) {
            SetRecord("Start Menu", c.startMenu);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, ToUtf16(kShellFoldersKey).c_str(), L"Desktop");
            RegDeleteKeyValueW(HKEY_CURRENT_USER, ToUtf16(kShellFoldersKey).c_str(), L"Start Menu");
        }

        CreateShortcuts(state_, platform_);

        for (const std::string& link : {desktopLink, c.startMenu + groupPart + "\\" + linkName}) {
            ASSERT_TRUE(platform_.FileExists(link)) << link;
            const LinkContent content = ReadLink(link);
            EXPECT_EQ(content.target, program) << link;
            EXPECT_EQ(content.folder, state_.InstallDir) << link;
        }
        if (c.recorded) {
            EXPECT_FALSE(platform_.FileExists(shellGroupLink)) << "the record is not followed";
        }
        EXPECT_FALSE(platform_.FileExists(scratch_.Path().substr(0, 3) + linkName))
            << "a link at the root of the drive";
    }
}

TEST_F(Win32Steps, TheUninstallEntryReadsBackValueByValue) {
    state_.TotalBytes = 5 * 1024 + 1;

    WriteUninstallEntry(state_, platform_);

    const std::string folder = state_.InstallDir + "\\";
    struct Expected {
        const char* name;
        std::string text;
    };
    const Expected strings[] = {
        {"UninstallString", folder + "Uninstall.exe"},
        {"MainProgram", folder + "Vorkalindex.exe"},
        {"DisplayName", "Vorkalindex"},
        {"Publisher", "Quentor Organization"},
        {"Author", "Lorvendin"},
        {"DisplayIcon", folder + "Vorkalindex.EXE"},
        {"InstallLocation", state_.InstallDir},
    };
    for (const Expected& e : strings) {
        EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, e.name), e.text) << e.name;
    }
    DWORD size = 0;
    DWORD bytes = sizeof(size);
    ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, ToUtf16(kUninstallKey).c_str(), L"EstimatedSize",
                           RRF_RT_REG_DWORD, nullptr, &size, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 6u); // kilobytes, rounded up
}

// The entry's program is started in its own folder and the process ends; an entry that names
// no program file lets the wizard run. Under Wine, whose processes all have administrator
// rights, the program is started through the desktop's shell.
TEST_F(Win32Steps, TheInstalledProductIsStartedOnlyWhenItsProgramExists) {
    const std::string productFolder = scratch_ / "وركاليندكس";
    const std::string program = productFolder + "\\Vorkalindex.exe";
    test::MakeFolder(productFolder);
    ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath("recordfolder.exe")).c_str(),
                          ToUtf16(program).c_str(), FALSE));

    struct Case {
        const char* name;
        std::optional<std::string> mainProgram; // nullopt: no entry
        bool started;
    };
    const Case cases[] = {
        {"NoEntry", std::nullopt, false},
        {"MissingFile", productFolder + "\\gone.exe", false},
        {"AFolder", productFolder, false},
        {"TheProgram", program, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, ToUtf16(kUninstallKey).c_str());
        if (c.mainProgram) {
            const std::wstring data = ToUtf16(*c.mainProgram);
            ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, ToUtf16(kUninstallKey).c_str(),
                                      L"MainProgram", REG_SZ, data.c_str(),
                                      static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
        }

        std::optional<unsigned> ended;
        try {
            CheckInstalledProduct(platform_, log_, 0);
        } catch (const ProcessEnded& end) {
            ended = end.code;
        }

        if (!c.started) {
            EXPECT_FALSE(ended.has_value()) << "the wizard does not run";
            continue;
        }
        EXPECT_EQ(ended, std::optional<unsigned>(0u));
        EXPECT_EQ(test::RecordedFolder(platform_, program), productFolder);
    }
}

// The entry's program path stored with an odd number of bytes, its last byte half a
// character: the check reads it and ends, starting the program when the text before the zero
// names it. These tests run under a short deadline of their own (CMakeLists.txt), so a read
// that never ends fails them.
class Win32StepsOddLength : public Win32Steps {};

TEST_F(Win32StepsOddLength, InstalledCheckReadsAnOddLengthProgramPathAndEnds) {
    const std::string productFolder = scratch_ / "وركاليندكس";
    const std::string program = productFolder + "\\Vorkalindex.exe";
    test::MakeFolder(productFolder);
    ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath("recordfolder.exe")).c_str(),
                          ToUtf16(program).c_str(), FALSE));

    struct Case {
        const char* name;
        std::wstring stored; // its last character is stored by its low byte only
        bool started;
    };
    const Case cases[] = {
        {"ProgramAndAHalfCharacterAfterItsZero", ToUtf16(program) + L'\0' + L'x', true},
        {"MissingProgramEndingInAHalfCharacter", ToUtf16(productFolder + "\\gone.exe") + L'x',
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, ToUtf16(kUninstallKey).c_str());
        const DWORD bytes = static_cast<DWORD>(c.stored.size() * sizeof(wchar_t) - 1);
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, ToUtf16(kUninstallKey).c_str(),
                                  L"MainProgram", REG_SZ, c.stored.data(), bytes),
                  ERROR_SUCCESS);

        std::optional<unsigned> ended;
        try {
            CheckInstalledProduct(platform_, log_, 0);
        } catch (const ProcessEnded& end) {
            ended = end.code;
        }

        if (!c.started) {
            EXPECT_FALSE(ended.has_value()) << "the wizard does not run";
            continue;
        }
        EXPECT_EQ(ended, std::optional<unsigned>(0u));
        EXPECT_EQ(test::RecordedFolder(platform_, program), productFolder);
    }
}

} // namespace
} // namespace vorkal

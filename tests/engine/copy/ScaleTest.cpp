// Media at the edges of what a product may ship: a hundred thousand files, folders a hundred
// levels deep, names of the longest length and in every script, and a read-only disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

using Names = std::vector<std::string>;

// Keeps only what the checks need, so a run over many files stays cheap.
class PositionProgress : public InstallProgress {
  public:
    int32_t maximum = -1;
    std::vector<int32_t> positions;
    Names captions;
    bool finished = false;

    void PumpEvents() override {}
    void ShowNotice(const std::string& text, NoticeKind) override {
        ADD_FAILURE() << "notice: " << text;
    }
    void HideNavigation() override {}
    void ShowProgress(int32_t max) override { maximum = max; }
    void UpdateProgress(int32_t position, const std::string& caption) override {
        positions.push_back(position);
        captions.push_back(caption);
    }
    void ShowFinished(uint8_t) override { finished = true; }
};

class ScaleTest : public ::testing::Test {
  protected:
    ScaleTest() {
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetCurrentDirectory("D:\\");
        InitInstallState(state, windows);
    }

    void Run() { RunInstall(state, windows, "C:\\Vorkalindex", progress); }

    // Every file of the medium's product tree is at the destination under the same name with
    // the same bytes, and nothing else is there.
    void ExpectTheTreeInstalledWhole() {
        const Names medium = windows.Tree("D:\\CAB");
        EXPECT_EQ(windows.Tree("C:\\Vorkalindex"), medium);
        for (const std::string& path : medium) {
            if (path.back() != '\\') {
                ASSERT_EQ(windows.FileContent("C:\\Vorkalindex\\" + path),
                          windows.FileContent("D:\\CAB\\" + path))
                    << path;
            }
        }
    }

    FakeWindows windows;
    TInstallState state;
    PositionProgress progress;
};

// Ten folders of ten folders, four levels down, ten tiny files in each of the lowest.
TEST_F(ScaleTest, AHundredThousandFiles) {
    Names files;
    for (int n = 0; n < 100000; ++n) {
        const std::string digits = std::to_string(100000 + n).substr(1);
        std::string path;
        for (int level = 0; level < 4; ++level) {
            path += digits.substr(level, 1) + "\\";
        }
        files.push_back(path + "f" + digits.substr(4));
        windows.AddFile("D:\\CAB\\" + files.back(), std::to_string(n));
    }

    Run();

    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(state.SourceFiles.size(), 100000u);
    EXPECT_EQ(state.SourceFolders.size(), 11110u);
    // The contents are the numbers 0 to 99999: 488890 bytes, 489 steps of the bar.
    EXPECT_EQ(state.TotalBytes, 488890);
    EXPECT_EQ(progress.maximum, 489);
    ASSERT_EQ(progress.positions.size(), 100000u);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_EQ(progress.positions.back(), progress.maximum);
    EXPECT_EQ(progress.captions[12345], "File: CAB\\1\\2\\3\\4\\f5");
    for (size_t n = 0; n < files.size(); ++n) {
        ASSERT_EQ(windows.FileContent("C:\\Vorkalindex\\" + files[n]), std::to_string(n))
            << files[n];
    }
}

TEST_F(ScaleTest, FoldersAHundredLevelsDeep) {
    std::string folder;
    for (int level = 0; level < 100; ++level) {
        folder += "level" + std::to_string(level) + "\\";
        windows.AddFile("D:\\CAB\\" + folder + "file.txt", "at level " + std::to_string(level));
    }

    Run();

    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(state.SourceFolders.size(), 100u);
    EXPECT_EQ(windows.FileContent("C:\\Vorkalindex\\" + folder + "file.txt"), "at level 99");
    ExpectTheTreeInstalledWhole();
}

std::string Times(int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// Names of 255 UTF-16 units, the longest a Windows file system takes, in several scripts; the
// run neither cuts nor alters them.
TEST_F(ScaleTest, NamesOfTheLongestLength) {
    const std::string ascii = Times(251, "n") + ".txt";
    const std::string persian = Times(251, "\xd8\xa8") + ".txt";        // BEH
    const std::string cjk = Times(251, "\xe6\x96\x87") + ".txt";        // a CJK ideograph
    const std::string emoji = Times(125, "\xf0\x9f\x98\x80") + "a.txt"; // two units each
    const std::string folder = Times(255, "d");
    for (const std::string& name : {ascii, persian, cjk, emoji}) {
        windows.AddFile("D:\\CAB\\" + name, name.substr(0, 20));
        windows.AddFile("D:\\CAB\\" + folder + "\\" + name, name.substr(0, 30));
    }

    Run();

    EXPECT_TRUE(progress.finished);
    ExpectTheTreeInstalledWhole();
    EXPECT_EQ(progress.captions[0], "File: CAB\\" + ascii);
}

TEST_F(ScaleTest, NamesInEveryScriptInstallUnderTheirOwnNames) {
    const Names files = {
        "\xd9\x85\xdb\x8c\xe2\x80\x8c\xd8\xae\xd9\x88\xd8\xa7\xd9\x87\xd9\x85.txt", // with ZWNJ
        "\xd9\x85\xd9\x84\xd9\x81.txt",                                             // Arabic
        "\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb9\\\xe8\xaf\xb4\xe6\x98\x8e.txt",       // CJK
        "\xf0\x9f\x93\x81\\\xf0\x9f\x8e\x89.txt",                                   // emoji
        "\xd7\xa7\xd7\x95\xd7\x91\xd7\xa5.txt",                                     // Hebrew
        "\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb.txt",                                     // Cyrillic
        "\xc3\xa9.txt",             // e with acute, one code point
        "e\xcc\x81.txt",            // e and a combining acute: another name
        "\xe2\x80\x8f\xd8\xa7.txt", // RLM first
    };
    for (const std::string& file : files) {
        windows.AddFile("D:\\CAB\\" + file, "content of " + file);
    }

    Run();

    EXPECT_TRUE(progress.finished);
    ExpectTheTreeInstalledWhole();
    Names captions;
    for (const std::string& file : files) {
        captions.push_back("File: CAB\\" + file);
    }
    EXPECT_EQ(progress.captions, captions);
}

// A disc marks every file and folder read-only. The installed copies must not be, or the
// uninstaller could not remove them and a later setup could not replace a system file.
TEST_F(ScaleTest, AReadOnlyDiscInstallsWritableCopies) {
    const uint32_t file = kAttrReadOnly;
    const uint32_t folder = kAttrDirectory | kAttrReadOnly;
    windows.AddFile("D:\\CAB\\Vorkalindex.dat", "program", file);
    windows.AddFile("D:\\CAB\\readme.txt", "readme", file);
    windows.AddFile("D:\\CAB\\docs\\guide.txt", "guide", file);
    windows.AddFile("D:\\System\\lib.dll", "library 1", file);
    windows.AddFile("D:\\System\\SYSTEM.TXT", "lib.dll\r\n", file);
    windows.AddFile("D:\\Fonts\\a.ttf", "font", file);
    windows.AddFile("D:\\Fonts\\FONT.TXT", "a.ttf\r\nA Font\r\n", file);
    for (const char* path : {"D:\\CAB", "D:\\CAB\\docs", "D:\\System", "D:\\Fonts"}) {
        windows.SetAttributes(path, folder);
    }
    windows.AddLibrary("C:\\WINDOWS\\System32\\lib.dll", true);
    const Names disc = windows.Tree("D:\\");

    Run();

    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(windows.Tree("D:\\"), disc);
    EXPECT_EQ(windows.Attributes("D:\\CAB\\readme.txt"), file);
    EXPECT_EQ(windows.Tree("C:\\Vorkalindex"),
              (Names{"docs\\", "docs\\guide.txt", "readme.txt", "Vorkalindex.EXE"}));
    const Names installed = {"C:\\Vorkalindex\\readme.txt", "C:\\Vorkalindex\\docs\\guide.txt",
                             "C:\\Vorkalindex\\Vorkalindex.EXE", "C:\\WINDOWS\\System32\\lib.dll",
                             "C:\\WINDOWS\\Fonts\\a.ttf"};
    for (const std::string& path : installed) {
        EXPECT_EQ(windows.Attributes(path) & kAttrReadOnly, 0u) << path;
    }
    EXPECT_EQ(windows.Attributes("C:\\Vorkalindex\\docs") & kAttrReadOnly, 0u);

    // A later disc with a newer library replaces the one installed from this disc.
    windows.AddFile("D:\\System\\lib.dll", "library 2", file);
    TInstallState later;
    InitInstallState(later, windows);
    PositionProgress laterProgress;
    RunInstall(later, windows, "C:\\Vorkalindex", laterProgress);
    EXPECT_EQ(windows.FileContent("C:\\WINDOWS\\System32\\lib.dll"), "library 2");

    // The uninstaller can remove every file.
    for (const std::string& path : installed) {
        EXPECT_TRUE(windows.DeleteFile(path)) << path;
    }
}

} // namespace
} // namespace vorkal

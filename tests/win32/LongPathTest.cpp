// Paths past MAX_PATH: the platform hands them to the file functions in their "\\?\" form.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

using test::ScratchFolder;

const std::string kSegment = "a-folder-name-of-thirty-chars-";

// Creates a chain of folders below base, one level at a time through the platform, until the
// deepest one is longer than MAX_PATH; returns its path relative to base.
std::string MakeDeepChain(Win32Platform& platform, const std::string& base) {
    std::string relative;
    int level = 0;
    while (base.size() + relative.size() <= MAX_PATH + 10) {
        relative += (relative.empty() ? "" : "\\") + kSegment + std::to_string(level++);
        EXPECT_TRUE(platform.CreateDirectory(base + "\\" + relative)) << relative;
    }
    return relative;
}

TEST(Win32LongPath, FolderChainAndFileBeyondMaxPath) {
    ScratchFolder scratch;
    Win32Platform platform;
    const std::string deep = scratch / MakeDeepChain(platform, scratch.Path());
    ASSERT_GT(deep.size(), size_t{MAX_PATH});
    EXPECT_TRUE(platform.DirectoryExists(deep));

    // Handed over as it is, such a path is refused. Wine has no such limit, so there this test
    // cannot tell whether the long form is used.
    const std::wstring plain = ToUtf16(deep + "\\plain");
    const bool plainRefused = !CreateDirectoryW(plain.c_str(), nullptr);
    if (!plainRefused)
        RemoveDirectoryW(plain.c_str());
    test::ExpectUnlessWineGap(plainRefused, "a plain path past MAX_PATH is refused");

    const std::string file = deep + "\\فایل.txt";
    uint32_t error = 0;
    {
        const auto created = platform.OpenFile(file, FileAccess::CreateNew, error);
        ASSERT_NE(created, nullptr) << error;
        EXPECT_EQ(created->Write("deep content", 12), 12u);
    }
    EXPECT_TRUE(platform.FileExists(file));
    EXPECT_FALSE(platform.DirectoryExists(file));

    std::vector<FindEntry> entries;
    ASSERT_EQ(platform.ListDirectory(deep + "\\*.*", entries), 0u);
    ASSERT_EQ(entries.size(), 3u); // ".", ".." and the file
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const FindEntry& entry) { return entry.name == "فایل.txt"; }));

    {
        const auto opened = platform.OpenFile(file, FileAccess::ReadShared, error);
        ASSERT_NE(opened, nullptr) << error;
        EXPECT_EQ(opened->Size(error), 12);
        EXPECT_EQ(error, 0u);
        char buffer[12];
        EXPECT_EQ(opened->Read(buffer, sizeof(buffer)), 12u);
        EXPECT_EQ(std::string(buffer, 12), "deep content");
    }

    const std::string renamed = deep + "\\renamed.txt";
    EXPECT_EQ(platform.MoveFile(file, renamed, false), 0u);
    EXPECT_TRUE(platform.FileExists(renamed));
    EXPECT_TRUE(test::RemoveFile(renamed));
    EXPECT_FALSE(platform.FileExists(renamed));
}

// The same deep file, spelled in the ways the engine may hand it over; each spelling is
// normalised before it takes the long form, which allows no "." , ".." or "/".
TEST(Win32LongPath, SpellingsOfOneDeepFile) {
    ScratchFolder scratch;
    Win32Platform platform;
    const std::string relative = MakeDeepChain(platform, scratch.Path());
    const std::string deep = scratch / relative;
    test::WriteBytes(deep + "\\file.txt", "found");
    const std::string last = relative.substr(relative.rfind('\\') + 1);
    std::string slashed = deep + "\\file.txt";
    for (char& c : slashed)
        if (c == '\\')
            c = '/';

    const std::string previous = platform.CurrentDirectory();
    ASSERT_TRUE(platform.SetCurrentDirectory(scratch.Path()));
    const std::string spellings[] = {
        deep + "\\file.txt",     deep + "\\..\\" + last + "\\.\\file.txt", slashed,
        relative + "\\file.txt", "\\\\?\\" + deep + "\\file.txt",
    };
    for (const std::string& spelling : spellings) {
        EXPECT_TRUE(platform.FileExists(spelling)) << spelling;
        uint32_t error = 0;
        const auto opened = platform.OpenFile(spelling, FileAccess::ReadShared, error);
        ASSERT_NE(opened, nullptr) << spelling << " error " << error;
        char buffer[5];
        EXPECT_EQ(opened->Read(buffer, 5), 5u);
        EXPECT_EQ(std::string(buffer, 5), "found");
    }
    ASSERT_TRUE(platform.SetCurrentDirectory(previous));
}

TEST(Win32LongPath, ShortPathsAreHandedOverAsGiven) {
    EXPECT_EQ(FileSystemPath("C:\\Vorkalindex\\file.txt"), L"C:\\Vorkalindex\\file.txt");
    EXPECT_EQ(FileSystemPath("CAB\\docs\\readme.txt"), L"CAB\\docs\\readme.txt");
    const std::string longPath = "C:\\" + std::string(300, 'x') + "\\..\\file.txt";
    EXPECT_EQ(FileSystemPath(longPath), L"\\\\?\\C:\\file.txt");
}

} // namespace
} // namespace vorkal

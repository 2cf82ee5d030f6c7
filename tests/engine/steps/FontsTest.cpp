/*
 * Runs InstallFonts and then RegisterFonts on a simulated Windows whose medium lies in D:\SETUP,
 * and checks the files, registry values and font notices they leave. The first step reads
 * FONT.TXT, if there is one, and copies the fonts; the second writes a value for each font into
 * two tables. TInstallState carries the list's pairs, the position in them and the target folder
 * from one step to the other, so the calls must come in that order. Failure tests check how far a
 * run got before InstallError ended it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/steps/Fonts.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

// Subkeys of LocalMachine, the first for Windows 9x and the second for NT. The write log is
// compared with these texts exactly, so the lower-case "windows" in the first has to match what
// the step passes, although the registry itself ignores case.
const char* const kTable9x = "Software\\Microsoft\\windows\\CurrentVersion\\Fonts";
const char* const kTableNt = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
// Ends in a backslash because the tests append file names to it directly.
const char* const kMedium = "D:\\SETUP\\Fonts\\";

// Each test gets a fresh machine and state. Tests that loop over cases build their own FakeWindows
// for each pass but go on using the one `state`, so those passes also show that the steps start
// over on a state already used.
class FontsTest : public ::testing::Test {
  protected:
    FontsTest() {
        fake.AddDrive('D', FakeWindows::kGiB, 0);
        fake.AddFolder("D:\\SETUP\\Fonts");
        state.StartDir = "D:\\SETUP";
    }

    void AddFont(const std::string& name, const std::string& content = "font data",
                 uint32_t attributes = kAttrArchive) {
        fake.AddFile(kMedium + name, content, attributes);
    }

    // The data of a value as both tables hold it; "<missing>" when either lacks it or they
    // differ.
    std::string Registered(const std::string& name) {
        // Both tables must agree in type and text before a value counts. The marker keeps an
        // absent value apart from one registered with empty data, which comes back as "".
        const auto first = fake.RegValue(RootKey::LocalMachine, kTable9x, name);
        const auto second = fake.RegValue(RootKey::LocalMachine, kTableNt, name);
        if (!first || !second || first->type != kRegSz || second->type != kRegSz ||
            first->text != second->text) {
            return "<missing>";
        }
        return first->text;
    }

    std::vector<std::string> ValueNames(const char* table) {
        std::vector<std::string> names;
        for (const FakeRegValue& value : fake.RegValues(RootKey::LocalMachine, table)) {
            names.push_back(value.name);
        }
        return names;
    }

    FakeWindows fake;
    TInstallState state;
};

TEST_F(FontsTest, WithoutListRegistersTheFileNameInBothTablesOnEveryVersion) {
    for (const uint8_t major : {4, 5, 10}) {
        // The cast is for the trace message: a uint8_t would be streamed as a character, not as a
        // number.
        SCOPED_TRACE(static_cast<int>(major));
        FakeWindows windows;
        windows.SetWindowsVersion(major);
        windows.AddDrive('D', FakeWindows::kGiB, 0);
        windows.AddFile("D:\\SETUP\\Fonts\\a.ttf", "font data");

        InstallFonts(state, windows);

        RegisterFonts(state, windows);

        EXPECT_EQ("C:\\WINDOWS\\Fonts\\", state.TargetDir);
        EXPECT_EQ("font data", windows.FileContent("C:\\WINDOWS\\Fonts\\a.ttf"));
        // One font gives two writes, the 9x table first and the NT table second, whichever version
        // is running.
        ASSERT_EQ(2u, windows.RegWrites().size());
        EXPECT_EQ(kTable9x, windows.RegWrites()[0].key);
        EXPECT_EQ(kTableNt, windows.RegWrites()[1].key);
        for (const FakeRegWrite& write : windows.RegWrites()) {
            EXPECT_EQ(RootKey::LocalMachine, write.root);
            EXPECT_EQ("a.ttf", write.name);
            // Without a list the data is the full path of the installed file. With a list it is
            // the list's own text, unchanged.
            EXPECT_EQ("C:\\WINDOWS\\Fonts\\a.ttf", write.text);
        }
        EXPECT_EQ(0, windows.OpenRegKeys());
    }
}

// Pair k goes with the k-th font the search returns; names in the list are not matched to
// files.
TEST_F(FontsTest, PairsAreTakenInSearchOrder) {
    for (const SearchOrder order : {SearchOrder::Insertion, SearchOrder::Reversed}) {
        FakeWindows windows;
        windows.SetSearchOrder(order);
        windows.AddDrive('D', FakeWindows::kGiB, 0);
        // The first line of a pair is the value's data, the second its name. The files are called
        // x.ttf and y.ttf so that neither matches a line in the list.
        windows.AddFile("D:\\SETUP\\Fonts\\FONT.TXT",
                        "first.ttf\r\nFirst (TrueType)\r\nsecond.ttf\r\nSecond (TrueType)\r\n");
        windows.AddFile("D:\\SETUP\\Fonts\\x.ttf", "x");
        windows.AddFile("D:\\SETUP\\Fonts\\y.ttf", "y");

        InstallFonts(state, windows);

        RegisterFonts(state, windows);

        std::vector<std::string> writes;
        for (const FakeRegWrite& write : windows.RegWrites()) {
            writes.push_back(write.name + "=" + write.text);
        }
        // Both halves of a value come from the list, so reversing the search changes nothing here:
        // the first font found writes pair one to both tables, the second writes pair two.
        EXPECT_EQ((std::vector<std::string>{
                      "First (TrueType)=first.ttf", "First (TrueType)=first.ttf",
                      "Second (TrueType)=second.ttf", "Second (TrueType)=second.ttf"}),
                  writes);
        EXPECT_EQ((std::vector<std::string>{"x.ttf", "y.ttf"}), windows.Tree("C:\\WINDOWS\\Fonts"));
        // Two fonts move the index to 2. The second pass reads 2 again, not 4, though it uses the
        // same state.
        EXPECT_EQ(2, state.FontIndex);
    }
}

TEST_F(FontsTest, TheListIsReadButNeverInstalledWhateverItsCase) {
    for (const char* listName : {"FONT.TXT", "font.txt", "Font.Txt"}) {
        SCOPED_TRACE(listName);
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, 0);
        windows.AddFile(std::string(kMedium) + listName, "a.ttf\r\nA Font\r\n");
        windows.AddFile("D:\\SETUP\\Fonts\\a.ttf", "font data");

        InstallFonts(state, windows);

        RegisterFonts(state, windows);

        EXPECT_EQ(std::vector<std::string>{"a.ttf"}, windows.Tree("C:\\WINDOWS\\Fonts"));
        // Asserted, not merely expected, because the next line dereferences the result.
        ASSERT_TRUE(windows.RegValue(RootKey::LocalMachine, kTableNt, "A Font"));
        EXPECT_EQ("a.ttf", windows.RegValue(RootKey::LocalMachine, kTableNt, "A Font")->text);
        // Had the list been counted as a font there would be four writes: two fonts in two tables.
        EXPECT_EQ(2u, windows.RegWrites().size());
    }
}

TEST_F(FontsTest, EmptyListRegistersEveryFontWithEmptyNameAndData) {
    fake.AddFile(std::string(kMedium) + "FONT.TXT", "");
    AddFont("a.ttf");
    AddFont("b.ttf");

    InstallFonts(state, fake);

    RegisterFonts(state, fake);

    // A list that exists but is empty is not the same as no list: the file names are not used
    // instead. Both fonts write the unnamed value, so one value is left in each table.
    EXPECT_EQ("", Registered(""));
    EXPECT_EQ("<missing>", Registered("a.ttf"));
    EXPECT_EQ(std::vector<std::string>{""}, ValueNames(kTable9x));
    EXPECT_EQ(std::vector<std::string>{""}, ValueNames(kTableNt));
    EXPECT_EQ((std::vector<std::string>{"a.ttf", "b.ttf"}), fake.Tree("C:\\WINDOWS\\Fonts"));
}

TEST_F(FontsTest, OddLineCountLeavesTheLastNameEmptyAndLaterFontsUnnamed) {
    fake.AddFile(std::string(kMedium) + "FONT.TXT", "a.ttf\r\nA Font\r\nb.ttf");
    AddFont("a.ttf");
    AddFont("b.ttf");
    AddFont("c.ttf");

    InstallFonts(state, fake);

    RegisterFonts(state, fake);

    // Three lines make two pairs: "A Font" with a.ttf, then an empty name with b.ttf.
    EXPECT_EQ(2u, state.FontTable.size());
    EXPECT_EQ("a.ttf", Registered("A Font"));
    // b.ttf takes the half pair; c.ttf, beyond the list, overwrites the same unnamed value.
    EXPECT_EQ("", Registered(""));
    EXPECT_EQ((std::vector<std::string>{"A Font", ""}), ValueNames(kTableNt));
    // The log of writes shows what the final values hide: the unnamed value held b.ttf until the
    // third font replaced it with empty data.
    std::vector<std::string> writes;
    for (const FakeRegWrite& write : fake.RegWrites()) {
        writes.push_back(write.name + "=" + write.text);
    }
    EXPECT_EQ(
        (std::vector<std::string>{"A Font=a.ttf", "A Font=a.ttf", "=b.ttf", "=b.ttf", "=", "="}),
        writes);
}

TEST_F(FontsTest, ListsLongerThanTwentyPairsAreTakenWhole) {
    std::string list;
    // Builds f01.ttf to f25.ttf, each with a pair such as "f21.ttf" and "Font 21".
    for (int i = 1; i <= 25; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.ttf", i);
        list += std::string(name) + "\r\nFont " + std::to_string(i) + "\r\n";
        AddFont(name);
    }
    fake.AddFile(std::string(kMedium) + "FONT.TXT", list);

    InstallFonts(state, fake);

    RegisterFonts(state, fake);

    EXPECT_EQ(25, state.FontIndex);
    EXPECT_EQ(25u, ValueNames(kTableNt).size());
    // Pairs 21 and 25 are the first and the last beyond twenty.
    EXPECT_EQ("f21.ttf", Registered("Font 21"));
    EXPECT_EQ("f25.ttf", Registered("Font 25"));
    EXPECT_EQ(25u, fake.Tree("C:\\WINDOWS\\Fonts").size());
}

TEST_F(FontsTest, EmptyFilesAndFoldersAreSkippedHiddenFontsTakeAPair) {
    fake.AddFile(std::string(kMedium) + "FONT.TXT", "h.ttf\r\nHidden\r\na.ttf\r\nPlain\r\n");
    AddFont("empty.ttf", "");
    fake.AddFolder(std::string(kMedium) + "sub");
    fake.AddFile(std::string(kMedium) + "sub\\deep.ttf", "deep");
    AddFont("h.ttf", "hidden font", kAttrHidden | kAttrSystem);
    AddFont("a.ttf");

    InstallFonts(state, fake);

    RegisterFonts(state, fake);

    EXPECT_EQ("h.ttf", Registered("Hidden"));
    // "Plain" is the second pair, so it is written only if two fonts were counted. Were the hidden
    // h.ttf passed over, a.ttf would take the pair "Hidden" and this value would be missing.
    EXPECT_EQ("a.ttf", Registered("Plain"));
    // Neither the empty file nor the subfolder with its font reaches the target.
    EXPECT_EQ((std::vector<std::string>{"a.ttf", "h.ttf"}), fake.Tree("C:\\WINDOWS\\Fonts"));
}

TEST_F(FontsTest, FontAlreadyPresentIsKeptButStillRegistered) {
    fake.AddFile("C:\\WINDOWS\\Fonts\\a.ttf", "the system's own");
    AddFont("a.ttf", "the medium's");

    InstallFonts(state, fake);

    RegisterFonts(state, fake);

    EXPECT_EQ("the system's own", fake.FileContent("C:\\WINDOWS\\Fonts\\a.ttf"));
    EXPECT_EQ("C:\\WINDOWS\\Fonts\\a.ttf", Registered("a.ttf"));
    // The session is told of the font even though nothing was copied.
    EXPECT_EQ(std::vector<std::string>{"C:\\WINDOWS\\Fonts\\a.ttf"}, fake.FontResources());
}

TEST_F(FontsTest, TheRunningSessionLearnsOfEveryFontOnce) {
    fake.AddFile("C:\\WINDOWS\\Fonts\\b.ttf", "present");
    AddFont("a.ttf");
    AddFont("b.ttf");

    InstallFonts(state, fake);

    RegisterFonts(state, fake);

    EXPECT_EQ((std::vector<std::string>{"C:\\WINDOWS\\Fonts\\a.ttf", "C:\\WINDOWS\\Fonts\\b.ttf"}),
              fake.FontResources());
    // One broadcast serves both fonts; it is not repeated for each.
    EXPECT_EQ(1, fake.FontChangeBroadcasts());
}

TEST_F(FontsTest, NothingToInstallTouchesNothing) {
    struct Case {
        const char* name;
        bool hasFolder;
    };
    // In the second case the list holds a pair but there is no font to take it, so no value is
    // written.
    for (const Case& c : {Case{"no Fonts folder", false}, Case{"only the list", true}}) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, 0);
        windows.AddFolder("D:\\SETUP");
        if (c.hasFolder) {
            windows.AddFile("D:\\SETUP\\Fonts\\FONT.TXT", "a.ttf\r\nA Font\r\n");
        }

        InstallFonts(state, windows);

        RegisterFonts(state, windows);

        EXPECT_TRUE(windows.RegWrites().empty());
        EXPECT_TRUE(windows.FontResources().empty());
        EXPECT_EQ(0, windows.FontChangeBroadcasts());
        EXPECT_TRUE(windows.Tree("C:\\WINDOWS\\Fonts").empty());
    }
}

// A user without administrator rights: the first write names its value and leaves the run
// before the font is copied.
TEST_F(FontsTest, RegistryRefusingWritesLeavesTheRun) {
    struct Case {
        const char* name;
        bool denyKeys; // otherwise the keys open and writes below `below` fail
        const char* below;
        bool withList;
        const char* error;
        size_t writesDone;
    };
    // The error names the value being written: the file name without a list, the list's name with
    // one. `writesDone` counts the writes that succeeded before it. In the last case the 9x table
    // accepts "A Font" and the NT table refuses it, which leaves one.
    const Case cases[] = {
        {"key denied", true, "", false, "Failed to set data for 'a.ttf'", 0},
        {"writes refused", false, "Software", false, "Failed to set data for 'a.ttf'", 0},
        {"key denied, list", true, "", true, "Failed to set data for 'A Font'", 0},
        {"second table refused", false, kTableNt, true, "Failed to set data for 'A Font'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        windows.AddDrive('D', FakeWindows::kGiB, 0);
        windows.AddFile("D:\\SETUP\\Fonts\\a.ttf", "font data");
        if (c.withList) {
            windows.AddFile("D:\\SETUP\\Fonts\\FONT.TXT", "a.ttf\r\nA Font\r\n");
        }
        if (c.denyKeys) {
            windows.DenyRegistryKeys(RootKey::LocalMachine, c.below);
        } else {
            windows.RefuseRegistryWrites(RootKey::LocalMachine, c.below);
        }

        try {
            InstallFonts(state, windows);
            RegisterFonts(state, windows);
            // Reached only if neither call threw.
            ADD_FAILURE() << "no error";
        } catch (const InstallError& error) {
            EXPECT_STREQ(c.error, error.what());
        }

        // The font is in place before any value is written.
        EXPECT_TRUE(windows.Exists("C:\\WINDOWS\\Fonts\\a.ttf"));
        // The broadcast belongs to a completed registration, so an error leaves it unsent. Keys
        // opened before the error must still be closed on the way out.
        EXPECT_EQ(0, windows.FontChangeBroadcasts());
        EXPECT_EQ(0, windows.OpenRegKeys());
        EXPECT_EQ(c.writesDone, windows.RegWrites().size());
    }
}

// Values are written once every font is in place: a copy that fails leaves none behind.
TEST_F(FontsTest, FailedCopyLeavesTheRunBeforeAnyValueIsWritten) {
    AddFont("a.ttf");
    // The read breaks off after 5000 of 100000 bytes, in the middle of the second font, when a.ttf
    // has already been copied.
    fake.AddLargeFile(std::string(kMedium) + "b.ttf", 100000);
    fake.FailReadsAfter(std::string(kMedium) + "b.ttf", 5000);
    AddFont("c.ttf");

    try {
        InstallFonts(state, fake);
        RegisterFonts(state, fake);
        ADD_FAILURE() << "no error";
    } catch (const InstallError& error) {
        EXPECT_STREQ("Stream read error", error.what());
    }

    // Fonts copied before the failure stay; the run does not take them back.
    EXPECT_TRUE(fake.Exists("C:\\WINDOWS\\Fonts\\a.ttf"));
    EXPECT_TRUE(fake.RegWrites().empty());
    EXPECT_EQ(0, fake.FontChangeBroadcasts());
}

TEST_F(FontsTest, UnreadableListLeavesTheRunBeforeAnyWrite) {
    fake.AddFile(std::string(kMedium) + "FONT.TXT", "a.ttf\r\nA Font\r\n");
    fake.HoldOpen(std::string(kMedium) + "FONT.TXT");
    AddFont("a.ttf");

    // InstallFonts is called alone because the error has to come from it: the list is read there,
    // before the first font is copied, and not when the values are written.
    EXPECT_THROW(InstallFonts(state, fake), InstallError);

    EXPECT_TRUE(fake.RegWrites().empty());
    EXPECT_FALSE(fake.Exists("C:\\WINDOWS\\Fonts\\a.ttf"));
}

} // namespace
} // namespace vorkal

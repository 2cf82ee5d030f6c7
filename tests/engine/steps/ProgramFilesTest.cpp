/*
 * Runs PrepareProgramFiles on a fake Windows and checks the installation folder it leaves behind.
 * The step turns the shipped .dat files into the program and the uninstaller, and writes
 * INSTALL.CFG when an uninstaller was shipped. The fixture fills the names in the state and places
 * one unrelated file; each test then adds the .dat files and leftovers it needs before the call.
 * Failures of single files must leave the old content in place without stopping the step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/steps/ProgramFiles.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

// INSTALL.CFG as the uninstaller expects it: code page 1256, CR LF after every line.
std::string Fixture() {
    // The fixture is found relative to this source: "tests/engine/steps/ProgramFilesTest.cpp" is
    // cut to "tests/engine/steps/", giving "tests/engine/steps/../fixtures/INSTALL.CFG". Without a
    // separator npos + 1 wraps to 0, so the prefix is empty and the path is relative to the
    // working directory.
    std::string path = __FILE__;
    path = path.substr(0, path.find_last_of("\\/") + 1) + "../fixtures/INSTALL.CFG";
    // Binary mode keeps the CR LF pairs; text mode on Windows would turn them into LF and spoil
    // the byte comparison.
    std::ifstream file(path, std::ios::binary);
    // An ASSERT cannot be used in a function that returns a value, so a missing fixture is
    // reported here and yields an empty string.
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ProgramFilesTest : public ::testing::Test {
  protected:
    ProgramFilesTest() {
        state.FolderName = "Vorkalindex";
        state.ProgramName = "Vorkalindex";
        state.ProductTitle = "وركاليندكس";
        state.GroupName = "Tolvenmarkhesti";
        state.InstallDir = "C:\\Vorkalindex";
        // A bystander the step must leave alone; it shows up again in the folder listings below.
        fake.AddFile("C:\\Vorkalindex\\readme.txt", "readme");
    }

    FakeWindows fake;
    TInstallState state;
};

TEST_F(ProgramFilesTest, WritesInstallCfgByteForByte) {
    fake.AddFile("C:\\Vorkalindex\\uninstall.dat", "uninstaller");
    // The old file is far longer than the new 84 bytes, so a write that did not truncate it would
    // leave a tail of x's and fail the comparison.
    fake.AddFile("C:\\Vorkalindex\\INSTALL.CFG", std::string(500, 'x'));

    PrepareProgramFiles(state, fake);

    const std::string expected = Fixture();
    // Stops on an empty fixture, or one whose line endings were converted, before the contents are
    // compared.
    ASSERT_EQ(84u, expected.size());
    EXPECT_EQ(expected, fake.FileContent("C:\\Vorkalindex\\INSTALL.CFG"));
}

// Shipped names match in whatever case the medium spells them, while the results take one fixed
// spelling. The .dat file in docs keeps its name because just the top folder is handled.
TEST_F(ProgramFilesTest, ShippedFilesTakeTheirExecutableNames) {
    struct Case {
        const char* program;
        const char* uninstaller;
    };
    const Case cases[] = {{"Vorkalindex.dat", "uninstall.dat"},
                          {"VORKALINDEX.DAT", "UNINSTALL.DAT"},
                          {"vorkalindex.Dat", "Uninstall.dAT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        FakeWindows windows;
        windows.AddFile(std::string("C:\\Vorkalindex\\") + c.program, "program");
        windows.AddFile(std::string("C:\\Vorkalindex\\") + c.uninstaller, "uninstaller");
        windows.AddFile("C:\\Vorkalindex\\docs\\readme.dat", "not at the top");

        PrepareProgramFiles(state, windows);

        // The listing is relative to the folder, ignores case in its order and marks folders with
        // a trailing backslash. An exact match also proves that the .dat files are gone.
        EXPECT_EQ((std::vector<std::string>{"docs\\", "docs\\readme.dat", "INSTALL.CFG",
                                            "Uninstall.EXE", "Vorkalindex.EXE"}),
                  windows.Tree("C:\\Vorkalindex"));
        EXPECT_EQ("program", windows.FileContent("C:\\Vorkalindex\\Vorkalindex.EXE"));
        EXPECT_EQ("uninstaller", windows.FileContent("C:\\Vorkalindex\\Uninstall.EXE"));
    }
}

// Installing again into the same folder: the new copies replace the programs of the last time.
TEST_F(ProgramFilesTest, ReplacesExecutablesOfAnEarlierInstallation) {
    fake.AddFile("C:\\Vorkalindex\\Vorkalindex.EXE", "old program");
    fake.AddFile("C:\\Vorkalindex\\Uninstall.EXE", "old uninstaller");
    fake.AddFile("C:\\Vorkalindex\\Vorkalindex.dat", "new program");
    fake.AddFile("C:\\Vorkalindex\\uninstall.dat", "new uninstaller");

    PrepareProgramFiles(state, fake);

    EXPECT_EQ("new program", fake.FileContent("C:\\Vorkalindex\\Vorkalindex.EXE"));
    EXPECT_EQ("new uninstaller", fake.FileContent("C:\\Vorkalindex\\Uninstall.EXE"));
    // The .dat files are moved, not copied, even when a target of that name already existed.
    EXPECT_FALSE(fake.Exists("C:\\Vorkalindex\\Vorkalindex.dat"));
    EXPECT_FALSE(fake.Exists("C:\\Vorkalindex\\uninstall.dat"));
}

// The program is renamed on its own, but INSTALL.CFG depends on uninstall.dat having been shipped.
TEST_F(ProgramFilesTest, NoInstallCfgWithoutTheUninstaller) {
    fake.AddFile("C:\\Vorkalindex\\Vorkalindex.dat", "program");

    PrepareProgramFiles(state, fake);

    EXPECT_EQ((std::vector<std::string>{"readme.txt", "Vorkalindex.EXE"}),
              fake.Tree("C:\\Vorkalindex"));
}

TEST_F(ProgramFilesTest, NothingShippedChangesNothing) {
    // An uninstaller that is already there does not count as shipped: it stays as it is and no
    // INSTALL.CFG appears.
    fake.AddFile("C:\\Vorkalindex\\Uninstall.EXE", "kept");

    PrepareProgramFiles(state, fake);

    EXPECT_EQ((std::vector<std::string>{"readme.txt", "Uninstall.EXE"}),
              fake.Tree("C:\\Vorkalindex"));
    EXPECT_EQ("kept", fake.FileContent("C:\\Vorkalindex\\Uninstall.EXE"));
}

// A running program cannot be replaced; its .dat copy stays and the run goes on.
TEST_F(ProgramFilesTest, ExecutableInUseKeepsTheDatFile) {
    fake.AddFile("C:\\Vorkalindex\\Vorkalindex.EXE", "running");
    fake.SetInUse("C:\\Vorkalindex\\Vorkalindex.EXE");
    fake.AddFile("C:\\Vorkalindex\\Vorkalindex.dat", "new program");
    fake.AddFile("C:\\Vorkalindex\\uninstall.dat", "uninstaller");

    EXPECT_NO_THROW(PrepareProgramFiles(state, fake));

    EXPECT_EQ("running", fake.FileContent("C:\\Vorkalindex\\Vorkalindex.EXE"));
    EXPECT_EQ("new program", fake.FileContent("C:\\Vorkalindex\\Vorkalindex.dat"));
    // The two renames are independent, so the failed program does not hold back the uninstaller.
    EXPECT_EQ("uninstaller", fake.FileContent("C:\\Vorkalindex\\Uninstall.EXE"));
}

TEST_F(ProgramFilesTest, InstallCfgThatCannotBeWrittenIsNoError) {
    fake.AddFile("C:\\Vorkalindex\\uninstall.dat", "uninstaller");
    // The read-only attribute makes the write fail; the step must not clear it to force the new
    // content in.
    fake.AddFile("C:\\Vorkalindex\\INSTALL.CFG", "locked", kAttrReadOnly);

    EXPECT_NO_THROW(PrepareProgramFiles(state, fake));

    EXPECT_EQ("locked", fake.FileContent("C:\\Vorkalindex\\INSTALL.CFG"));
    EXPECT_TRUE(fake.Exists("C:\\Vorkalindex\\Uninstall.EXE"));
}

} // namespace
} // namespace vorkal

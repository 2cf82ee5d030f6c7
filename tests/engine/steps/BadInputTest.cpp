// Malformed lists on the medium: SYSTEM.TXT and FONT.TXT as a careless editor, a wrong encoding
// or a damaged disc may leave them. None of them stops the step; each gives what the reading
// rules make of it: the libraries registered, the registry values written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"
#include "engine/core/Texts.h"
#include "engine/steps/Fonts.h"
#include "engine/steps/SystemFiles.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {
namespace {

using Names = std::vector<std::string>;

const std::string kSystem32 = "C:\\WINDOWS\\System32\\";
const std::string kFonts = "C:\\WINDOWS\\Fonts\\";
const std::string kMebibyte(1 << 20, 'x');

// Bytes with every value, NUL and the upper half included, in no order a text editor makes.
std::string Noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    uint32_t x = seed;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

// A literal's bytes, NULs included.
template <size_t N> std::string Raw(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

std::string AllUpperBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

std::string Repeated(int count, const std::function<std::string(int)>& line) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += line(i) + "\r\n";
    }
    return text;
}

// Windows XP on C:, the medium in D:\SETUP.
void SetScene(FakeWindows& windows) {
    windows.AddDrive('D', FakeWindows::kGiB, 0);
    windows.AddFolder("D:\\SETUP");
}

struct SystemListCase {
    const char* name;
    std::string bytes;
    Names registered; // relative to the system folder, in the order of the calls
};

// Libraries in the system folder for the lines to name, and some outside it that no line may
// reach.
void AddLibraries(FakeWindows& windows) {
    for (const char* name : {"a.dll", "b.dll", "c.dll", "a.dllb.dll", "sub\\inner.dll",
                             "\xd9\xbe.dll", "\xd8\xa7.dll"}) {
        windows.AddFile(kSystem32 + name, "library");
        windows.AddLibrary(kSystem32 + name, true);
    }
    for (const char* outside :
         {"C:\\WINDOWS\\evil.dll", "C:\\evil.dll", "D:\\evil.dll", "D:\\SETUP\\evil.dll"}) {
        windows.AddFile(outside, "library");
        windows.AddLibrary(outside, true);
    }
}

TEST(BadInputTest, MalformedSystemListsRegisterWhatTheirLinesName) {
    const SystemListCase cases[] = {
        {"Empty", "", {}},
        {"OnlyLineEnds", "\r\n\n\r\n", {}},
        {"LfEndings", "a.dll\nb.dll\n", {"a.dll", "b.dll"}},
        // A CR without LF is dropped, so the lines run together into one name.
        {"CrOnlyEndings", "a.dll\rb.dll\r", {"a.dllb.dll"}},
        {"CtrlZInsideALine", "a.dll\r\nb\x1a.dll\r\nc.dll\r\n", {"a.dll", "c.dll"}},
        {"CtrlZAtALineStart",
         "a.dll\r\n\x1a"
         "b.dll\r\nc.dll\r\n",
         {"a.dll"}},
        {"CtrlZFirst",
         "\x1a"
         "a.dll\r\n",
         {}},
        {"MebibyteLine", kMebibyte + "\r\nb.dll\r\n", {"b.dll"}},
        {"MebibyteLastLine", "a.dll\r\n" + kMebibyte, {"a.dll"}},
        {"ControlBytes", "\x01\x02\x7f\t\r\na.dll\r\n", {"a.dll"}},
        {"NulBytes", Raw("\0\0\r\n\0a.dll\r\nb.dll"), {"b.dll"}},
        // Names are code page 1256: 0x81 is PEH, 0xC7 is ALEF.
        {"UpperHalfNames", "\x81.dll\r\n\xc7.dll\r\n", {"\xd9\xbe.dll", "\xd8\xa7.dll"}},
        {"EveryUpperHalfByte", AllUpperBytes() + "\r\nc.dll\r\n", {"c.dll"}},
        {"RandomBytes", Noise(1 << 20, 99), {}},
        // Saved as UTF-8 with a byte-order mark: the first name carries it and names nothing.
        {"Utf8ByteOrderMark",
         "\xef\xbb\xbf"
         "a.dll\r\nb.dll\r\n",
         {"b.dll"}},
        {"Utf16", Raw("a\0.\0d\0l\0l\0\r\0\n\0"), {}},
        {"TenThousandLines",
         Repeated(10000, [](int i) { return i % 2 == 0 ? "a.dll" : "missing.dll"; }),
         Names(5000, "a.dll")},
        {"LeadingSpace", " a.dll\r\n", {}},
        {"ForwardSlash", "sub/inner.dll\r\n", {}},
        {"ClimbsOut",
         "..\\evil.dll\r\n..\\..\\evil.dll\r\nsub\\..\\..\\..\\..\\evil.dll\r\n"
         "..\\System32\\a.dll\r\n",
         {}},
        // Joined to the system folder these name nothing; a join that honoured roots and drives
        // would reach the libraries outside.
        {"Absolute",
         "C:\\WINDOWS\\evil.dll\r\nD:\\evil.dll\r\n\\evil.dll\r\n\\\\?\\C:\\evil.dll\r\n"
         "\\\\.\\C:\\evil.dll\r\nC:\\WINDOWS\\System32\\a.dll\r\n",
         {}},
        {"DriveQualified", "C:evil.dll\r\nD:evil.dll\r\nd:..\\evil.dll\r\n", {}},
    };
    for (const SystemListCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        SetScene(windows);
        AddLibraries(windows);
        windows.SetCurrentDirectory("D:\\");
        windows.AddFile("D:\\SETUP\\System\\SYSTEM.TXT", c.bytes);
        TInstallState state;
        state.StartDir = "D:\\SETUP";

        InstallSystemFiles(state, windows);
        RegisterSystemFiles(state, windows);

        Names expected;
        for (const std::string& name : c.registered) {
            expected.push_back(kSystem32 + name + "!DllRegisterServer");
        }
        EXPECT_EQ(windows.ExportCalls(), expected);
        EXPECT_EQ(windows.LibraryLoads().size(), expected.size());
        EXPECT_EQ(windows.LoadedLibraries(), 0);
    }
}

struct FontListCase {
    const char* name;
    std::string bytes;
    Names written; // "name=data" of the values for the three fonts, in order
    size_t pairs;  // pairs read from the list
    // The list is found and kept out of the fonts whatever the case of its name.
    const char* list = "FONT.TXT";
};

TEST(BadInputTest, MalformedFontListsNameTheFontsAsTheReadingRulesSay) {
    const std::string binaryData = Raw("\0d\xdb\x92"); // NUL, 'd', 0xFF as YEH BARREE
    const FontListCase cases[] = {
        {"Empty", "", {"=", "=", "="}, 0},
        {"OneLine", "d1", {"=d1", "=", "="}, 1},
        {"OddLineCount", "d1\r\nN1\r\nd2\r\n", {"N1=d1", "=d2", "="}, 2, "font.txt"},
        {"CrOnlyEndings", "d1\rN1\rd2\rN2\r", {"=d1N1d2N2", "=", "="}, 1, "Font.Txt"},
        {"CtrlZInsideALine",
         "d1\r\nN\x1a"
         "1\r\nd2\r\nN2\r\n",
         {"N\x1a"
          "1=d1",
          "N2=d2", "="},
         2},
        {"CtrlZAtAPairStart",
         "d1\r\nN1\r\n\x1a"
         "d2\r\nN2\r\n",
         {"N1=d1", "=", "="},
         1},
        {"CtrlZInsideAPair",
         "d1\r\n\x1a"
         "N1\r\nd2\r\nN2\r\n",
         {"=d1", "=", "="},
         1},
        {"MebibyteName",
         "d1\r\n" + kMebibyte + "\r\nd2\r\nN2",
         {kMebibyte + "=d1", "N2=d2", "="},
         2},
        // 0x81 0xC7 read as PEH ALEF.
        {"BinaryBytes",
         Raw("\0d\xff\r\n\x81\xc7\r\n"),
         {"\xd9\xbe\xd8\xa7=" + binaryData, "=", "="},
         1},
        {"Utf8ByteOrderMark",
         "\xef\xbb\xbf"
         "d1\r\nN1\r\n",
         {"N1=\xc3\xaf\xc2\xbb\xd8\x9f"
          "d1",
          "=", "="},
         1},
        {"TenThousandPairs",
         Repeated(10000,
                  [](int i) { return "d" + std::to_string(i) + "\r\nN" + std::to_string(i); }),
         {"N1=d1", "N2=d2", "N3=d3"},
         10000,
         "fONT.txt"},
        // The list's lines are registry text, never paths: nothing is copied after them.
        {"PathsAsData",
         "..\\..\\evil.ttf\r\n..\r\nC:\\x.ttf\r\nC:\\Name\r\nD:rel.ttf\r\n\\\\server\\share\r\n",
         {"..=..\\..\\evil.ttf", "C:\\Name=C:\\x.ttf", "\\\\server\\share=D:rel.ttf"},
         3},
    };
    for (const FontListCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows windows;
        SetScene(windows);
        windows.AddFile(std::string("D:\\SETUP\\Fonts\\") + c.list, c.bytes);
        for (const char* font : {"f1.ttf", "f2.ttf", "f3.ttf"}) {
            windows.AddFile(std::string("D:\\SETUP\\Fonts\\") + font, std::string("font ") + font);
        }
        TInstallState state;
        state.StartDir = "D:\\SETUP";
        const Names cBefore = windows.Tree("C:\\");

        InstallFonts(state, windows);
        RegisterFonts(state, windows);

        EXPECT_EQ(state.FontTable.size(), c.pairs);
        Names first;
        Names second;
        for (const FakeRegWrite& write : windows.RegWrites()) {
            EXPECT_EQ(write.root, RootKey::LocalMachine);
            (write.key == text::kFontsKey9x ? first : second)
                .push_back(write.name + "=" + write.text);
        }
        EXPECT_EQ(first, c.written);
        EXPECT_EQ(second, c.written);
        EXPECT_EQ(windows.Tree(kFonts), (Names{"f1.ttf", "f2.ttf", "f3.ttf"}));
        EXPECT_EQ(windows.FileContent(kFonts + "f3.ttf"), "font f3.ttf");
        Names cAfter = cBefore;
        for (const char* font : {"f1.ttf", "f2.ttf", "f3.ttf"}) {
            cAfter.push_back(std::string("WINDOWS\\Fonts\\") + font);
        }
        std::sort(cAfter.begin(), cAfter.end());
        EXPECT_EQ(windows.Tree("C:\\"), cAfter);
        EXPECT_EQ(windows.OpenRegKeys(), 0);
    }
}

// A folder that bears a list's name is no list: fonts go under their file names, nothing is
// registered, and the folder is neither read nor copied.
TEST(BadInputTest, AListThatIsAFolderIsNoList) {
    FakeWindows windows;
    SetScene(windows);
    windows.AddFile("D:\\SETUP\\System\\SYSTEM.TXT\\a.dll", "library");
    windows.AddFile("D:\\SETUP\\System\\lib.dll", "library");
    windows.AddFile("D:\\SETUP\\Fonts\\FONT.TXT\\a.ttf", "font");
    windows.AddFile("D:\\SETUP\\Fonts\\f1.ttf", "font");
    windows.AddFile(kSystem32 + "a.dll", "library");
    windows.AddLibrary(kSystem32 + "a.dll", true);
    windows.AddLibrary(kSystem32 + "lib.dll", true);
    TInstallState state;
    state.StartDir = "D:\\SETUP";

    InstallSystemFiles(state, windows);
    InstallFonts(state, windows);
    RegisterSystemFiles(state, windows);
    RegisterFonts(state, windows);

    EXPECT_TRUE(windows.LibraryLoads().empty());
    EXPECT_EQ(windows.Tree(kSystem32), (Names{"a.dll", "lib.dll"}));
    EXPECT_EQ(windows.Tree(kFonts), Names{"f1.ttf"});
    ASSERT_EQ(windows.RegWrites().size(), 2u);
    EXPECT_EQ(windows.RegWrites()[0].name, "f1.ttf");
    EXPECT_EQ(windows.RegWrites()[0].text, kFonts + "f1.ttf");
}

} // namespace
} // namespace vorkal

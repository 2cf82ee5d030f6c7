// A command line is read as Windows' C runtime reads it, and an argument handed on arrives as it
// was sent.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/start/CommandLine.h"

namespace vorkal {
namespace {

using Arguments = std::vector<std::string>;

// The line is given raw, the program's name first; expected holds the program at index 0, so a
// case has one entry more than the arguments it is about.
struct SplitCase {
    const char* name;
    const char* line;
    Arguments expected;
};

// GoogleTest finds this by its argument's type and prints the name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheArgumentsTheRuntimeGives) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(SplitCase{"ProgramOnly", "setup.exe", {"setup.exe"}},
                      SplitCase{"QuotedProgramKeepsItsBackslashes",
                                "\"C:\\my dir\\setup.exe\"  /a",
                                {"C:\\my dir\\setup.exe", "/a"}},
                      SplitCase{"ProgramEndingInABackslashBeforeAQuote", "\"E:\\\"x", {"E:\\x"}},
                      SplitCase{"BlanksSeparate", "p a\t b  ", {"p", "a", "b"}},
                      SplitCase{
                          "QuotesGroupAnywhere", "p /dir=\"C:\\a b\"c", {"p", "/dir=C:\\a bc"}},
                      SplitCase{"EscapedQuote", "p a\\\"b", {"p", "a\"b"}},
                      SplitCase{"BackslashesNotBeforeAQuoteStay", "p a\\\\b\\", {"p", "a\\\\b\\"}},
                      SplitCase{"EvenBackslashesBeforeAQuote", "p \"a\\\\\" b", {"p", "a\\", "b"}},
                      SplitCase{"EmptyQuoted", "p \"\" x", {"p", "", "x"}},
                      SplitCase{"DoubledQuoteInsideQuotes", "p \"a\"\"b\"", {"p", "a\"b"}},
                      SplitCase{"UnclosedQuoteRunsToTheEnd", "p \"a b", {"p", "a b"}},
                      SplitCase{"Persian", "p /dir=D:\\\xD9\x88", {"p", "/dir=D:\\\xD9\x88"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// Sends what quoting loses most easily: a backslash before the closing quote, quotes, an empty
// argument, a lone tab.
TEST(QuoteArgumentTest, EveryArgumentComesBackAsItWasSent) {
    const Arguments sent{"/relaunched-for-rights",
                         "/medium=E:\\",
                         "/medium=C:\\my medium\\",
                         "a \"quoted\" word",
                         "back\\\\slashes\\\\\"",
                         "",
                         "\t",
                         "\xD8\xB4\xD8\xA7\xD8\xAE\xD9\x87 \xD9\x85"};
    // The program's name is left unquoted, as it is read by other rules.
    std::string line = "setup.exe";
    for (const std::string& argument : sent) {
        line += " " + QuoteArgument(argument);
    }
    Arguments expected{"setup.exe"};
    expected.insert(expected.end(), sent.begin(), sent.end());
    EXPECT_EQ(SplitCommandLine(line), expected);
    // An argument that needs no quotes gets none.
    EXPECT_EQ(QuoteArgument("/plain"), "/plain");
}

} // namespace
} // namespace vorkal

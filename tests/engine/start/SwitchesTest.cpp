/*
 * Tests the command line of setup from raw arguments to what the user is told about them.
 * ParseSwitches turns the arguments into a Switches value with a mode, an optional destination and
 * log file, and the first fault. A /dir value goes on through DestinationFromSwitch, which either
 * returns the folder or sets a notice. SwitchList and InvalidCommandLineBox build the help and
 * fault texts, where direction controls keep switch names readable inside right-to-left text. Most
 * tests are tables, one row for each line, value or text.
 */
#include "engine/start/Switches.h"
#include "engine/core/Texts.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

// One command line and what parsing must give. The empty string can stand for "none" because a
// valid line cannot carry an empty value: "/dir=" is itself a fault.
struct LineCase {
    std::vector<std::string> arguments;
    bool valid;
    RunMode mode;
    std::string destination; // "" when none
    std::string log;         // "" when none
    std::string fault;
};

class ParseTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseTest, ReadsTheSwitches) {
    const LineCase& c = GetParam();
    const Switches line = ParseSwitches(c.arguments);
    EXPECT_EQ(line.valid, c.valid);
    EXPECT_EQ(line.fault, c.fault);
    // The other fields count only for a valid line, so the mode in an invalid row is not compared.
    // ReadsOnAfterAFault checks what a faulty line still yields.
    if (c.valid) {
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.destination.value_or(""), c.destination);
        EXPECT_EQ(line.logFile.value_or(""), c.log);
    }
}

// Names may start with "/" or "-" and ignore case, and quotes around a value are dropped:
// /DIR="D:\x" gives D:\x. A switch given twice, or a second mode, makes the later argument the
// fault, so "/quiet /passive" names /passive. With several faults the first is kept, as "/x /y"
// shows. An empty argument is invalid although its fault is also "", so callers must ask valid and
// not whether fault is empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTest,
    ::testing::Values(
        LineCase{{}, true, RunMode::Wizard, "", "", ""},
        LineCase{{"/quiet"}, true, RunMode::Quiet, "", "", ""},
        LineCase{{"-QUIET"}, true, RunMode::Quiet, "", "", ""},
        LineCase{{"/Passive", "/norestart"}, true, RunMode::Passive, "", "", ""},
        LineCase{{"/dir=D:\\Apps\\Vorkalindex", "/quiet"},
                 true,
                 RunMode::Quiet,
                 "D:\\Apps\\Vorkalindex",
                 "",
                 ""},
        LineCase{{"/DIR=\"D:\\x\"", "-log=\"C:\\my logs\\s.log\""},
                 true,
                 RunMode::Wizard,
                 "D:\\x",
                 "C:\\my logs\\s.log",
                 ""},
        LineCase{{"/log=C:\\s.log"}, true, RunMode::Wizard, "", "C:\\s.log", ""},
        LineCase{{"/silent"}, false, RunMode::Wizard, "", "", "/silent"},
        LineCase{{"/quiet", "/passive"}, false, RunMode::Wizard, "", "", "/passive"},
        LineCase{{"/quiet", "/quiet"}, false, RunMode::Wizard, "", "", "/quiet"},
        LineCase{{"/x", "/y"}, false, RunMode::Wizard, "", "", "/x"},
        LineCase{{"/quiet=yes"}, false, RunMode::Wizard, "", "", "/quiet=yes"},
        LineCase{{"/dir"}, false, RunMode::Wizard, "", "", "/dir"},
        LineCase{{"/dir="}, false, RunMode::Wizard, "", "", "/dir="},
        LineCase{{"/log=\"\""}, false, RunMode::Wizard, "", "", "/log=\"\""},
        LineCase{{"/dir=C:\\a", "/dir=C:\\b"}, false, RunMode::Wizard, "", "", "/dir=C:\\b"},
        LineCase{{"quiet"}, false, RunMode::Wizard, "", "", "quiet"},
        LineCase{{"/"}, false, RunMode::Wizard, "", "", "/"},
        LineCase{{""}, false, RunMode::Wizard, "", "", ""},
        LineCase{{"/quiet", "C:\\x"}, false, RunMode::Quiet, "", "", "C:\\x"}));

// The parameterized tests run under the name Lines/ParseTest, so plain tests can use ParseTest
// beside them.
TEST(ParseTest, KnowsHelpAndNoRestart) {
    const Switches line = ParseSwitches({"/?", "-NoRestart"});
    EXPECT_TRUE(line.valid);
    EXPECT_TRUE(line.help);
    EXPECT_TRUE(line.noRestart);
    EXPECT_TRUE(line.any);
    // No arguments at all is a valid line too; any is what tells it from a line with switches.
    EXPECT_FALSE(ParseSwitches({}).any);
}

// A quiet line stays quiet whatever switch makes it invalid, so its fault brings up no box,
// and a log named after the fault still says it.
TEST(ParseTest, ReadsOnAfterAFault) {
    // The fault stands first, so the mode and the log file can only come from reading past it.
    const Switches line = ParseSwitches({"/bogus", "/quiet", "/log=C:\\s.log"});
    EXPECT_FALSE(line.valid);
    EXPECT_EQ(line.fault, "/bogus");
    EXPECT_EQ(line.mode, RunMode::Quiet);
    EXPECT_EQ(line.logFile.value_or(""), "C:\\s.log");
}

// A null notice marks an accepted value; a refused one has an empty destination and the text to
// show.
struct DestinationCase {
    std::string value;
    std::string destination; // "" when refused
    const char* notice;
};

class DestinationSwitchTest : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationSwitchTest, HoldsTheChoosersRules) {
    const DestinationCase& c = GetParam();
    // Starts as a value the function never gives, so the test sees that notice is written in both
    // outcomes, and set to null on success.
    const char* notice = "unset";
    const std::optional<std::string> destination = DestinationFromSwitch(c.value, notice);
    EXPECT_EQ(destination.value_or(""), c.destination);
    if (c.notice == nullptr) {
        EXPECT_EQ(notice, nullptr);
    } else {
        EXPECT_STREQ(notice, c.notice);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, DestinationSwitchTest,
    ::testing::Values(DestinationCase{"D:\\Vorkalindex", "D:\\Vorkalindex", nullptr},
                      DestinationCase{"d:\\apps\\v\\", "d:\\apps\\v", nullptr},
                      DestinationCase{"D:\\My Apps\\V", "", text::kPathWithSpace},
                      DestinationCase{"D:\\", "", text::kDestinationRefused},
                      DestinationCase{"D:", "", text::kDestinationRefused},
                      DestinationCase{"Vorkalindex", "", text::kDestinationRefused},
                      DestinationCase{"\\Vorkalindex", "", text::kDestinationRefused},
                      DestinationCase{"\\\\server\\share\\V", "", text::kDestinationRefused},
                      DestinationCase{"D:\\a\\..\\..\\Windows", "", text::kDestinationRefused},
                      DestinationCase{"D:\\a\\.\\b", "", text::kDestinationRefused},
                      DestinationCase{"D:\\a\\\\b", "", text::kDestinationRefused},
                      DestinationCase{"D:/a", "", text::kDestinationRefused},
                      DestinationCase{"D:\\a*b", "", text::kDestinationRefused},
                      DestinationCase{"D:\\a:b", "", text::kDestinationRefused},
                      DestinationCase{"D:\\nul", "", text::kDestinationRefused},
                      DestinationCase{"D:\\x\\Com1.txt", "", text::kDestinationRefused},
                      DestinationCase{"D:\\dots.", "", text::kDestinationRefused},
                      DestinationCase{"1:\\a", "", text::kDestinationRefused}));

// The box that lists the switches reads from right to left: each switch's name, and its
// example, is one left-to-right run, so that no "/" lands on the wrong side of its word.
const std::string E = "\u202A";
// Closes the run that E opens; without it the text after the name would stay in the left-to-right
// run.
const std::string P = "\u202C";

struct SwitchLineCase {
    size_t line; // after the title
    std::string text;
};

class SwitchListTest : public ::testing::TestWithParam<SwitchLineCase> {};

// Splits at each newline and also keeps what follows the last one, so "ab\ncd" gives "ab" and
// "cd". A newline at the very end would add an empty line and upset the count checked below.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST_P(SwitchListTest, GivesEachSwitchAPersianLineWithItsNameFenced) {
    const std::vector<std::string> lines = Lines(SwitchList());
    // The title plus one line for each switch. This must be an ASSERT, since the lines are then
    // read by index.
    ASSERT_EQ(lines.size(), 1 + std::size(kSwitches));
    EXPECT_EQ(lines[0], text::kSwitchListTitle);
    EXPECT_EQ(lines[1 + GetParam().line], GetParam().text);
}

// The rows follow the order of the list, so a switch put in the middle shifts the numbers of those
// after it. The /dir and /log rows spell out the whole line because their examples are fenced as
// well.
INSTANTIATE_TEST_SUITE_P(
    Lines, SwitchListTest,
    ::testing::Values(SwitchLineCase{0, E + "/quiet" + P + ": " + text::kSwitchQuiet},
                      SwitchLineCase{1, E + "/passive" + P + ": " + text::kSwitchPassive},
                      SwitchLineCase{2, E + "/dir=..." + P + ": شاخه مقصد نصب، مثلا " + E +
                                            "/dir=D:\\Vorkalindex" + P},
                      SwitchLineCase{3, E + "/log=..." + P +
                                            ": گزارش نصب را در اين فايل مي نويسد، مثلا " + E +
                                            "/log=C:\\setup.log" + P},
                      SwitchLineCase{4, E + "/norestart" + P + ": " + text::kSwitchNoRestart},
                      SwitchLineCase{5, E + "/?" + P + ": " + text::kSwitchHelp}));

struct FaultBoxCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string named; // how the box names the fault
};

class InvalidCommandLineBoxTest : public ::testing::TestWithParam<FaultBoxCase> {};

TEST_P(InvalidCommandLineBoxTest, NamesTheFaultFencedAboveTheList) {
    const Switches line = ParseSwitches(GetParam().arguments);
    ASSERT_FALSE(line.valid);
    // The fault comes first, then a blank line, then the same list that help shows.
    EXPECT_EQ(InvalidCommandLineBox(line.fault),
              std::string(text::kInvalidCommandLine) + GetParam().named + "\n\n" + SwitchList());
}

// The argument appears whole between the quotation marks, with its spaces and a final backslash.
// Its own direction controls are removed, so "/", U+202E, "exe.x" is shown as /exe.x; left in,
// U+202E would reverse the letters after it.
INSTANTIATE_TEST_SUITE_P(
    Faults, InvalidCommandLineBoxTest,
    ::testing::Values(FaultBoxCase{"UnknownSwitch", {"/silent"}, "«" + E + "/silent" + P + "»"},
                      FaultBoxCase{"SecondValueEndingInABackslash",
                                   {"/log=C:\\a.log", "/log=D:\\"},
                                   "«" + E + "/log=D:\\" + P + "»"},
                      FaultBoxCase{"ArgumentWithSpaces",
                                   {"C:\\my folder\\x"},
                                   "«" + E + "C:\\my folder\\x" + P + "»"},
                      // An empty argument still shows where it stands.
                      FaultBoxCase{"EmptyArgument", {""}, "«" + E + P + "»"},
                      // Controls in the argument cannot turn the box's text round.
                      FaultBoxCase{"ArgumentHoldingDirectionControls",
                                   {"/\u202Eexe.x"},
                                   "«" + E + "/exe.x" + P + "»"}),
    [](const ::testing::TestParamInfo<FaultBoxCase>& info) { return info.param.name; });

} // namespace
} // namespace vorkal

// The switches a start may be given. Without any, the program is the wizard it always was;
// everything else is asked for by a switch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Texts.h"

namespace vorkal {

enum class RunMode {
    Wizard,  // the screens, as without switches
    Passive, // the progress screen only, no question; closes itself when done
    Quiet,   // no window at any moment; notices go to the log and the exit code
};

// One switch: its name as written after "/" or "-", and whether it takes "=value".
struct SwitchEntry {
    const char* name;
    bool takesValue;
    const char* meaning;           // for the box that lists the switches, in Persian
    const char* example = nullptr; // fills the meaning's "%s"
};

inline constexpr SwitchEntry kSwitches[] = {
    {"quiet", false, text::kSwitchQuiet},
    {"passive", false, text::kSwitchPassive},
    {"dir", true, text::kSwitchDir, "/dir=D:\\Vorkalindex"},
    {"log", true, text::kSwitchLog, "/log=C:\\setup.log"},
    {"norestart", false, text::kSwitchNoRestart},
    {"?", false, text::kSwitchHelp},
};

struct Switches {
    bool valid = true;
    std::string fault; // the argument that made the line invalid
    bool any = false;  // at least one argument was given
    RunMode mode = RunMode::Wizard;
    bool help = false;
    bool noRestart = false;
    std::optional<std::string> destination; // as given, quotes taken off
    std::optional<std::string> logFile;
};

// Reads the arguments after the program's name. Names are compared without regard to case and
// start with "/" or "-"; a value follows "=" and may stand in double quotes. An unknown switch,
// a switch given twice, a value where none is taken or none where one is, and /quiet together
// with /passive make the line invalid; the first of them is its fault.
Switches ParseSwitches(const std::vector<std::string>& arguments);

// The destination a /dir= value names, held to the rules of a folder chosen in the folder
// chooser: a full path on a drive ("X:\..."), below the drive's root, without a space and
// without characters or names no folder may have, trailing backslashes taken off. Empty, with
// the notice that says why, when the value breaks a rule.
std::optional<std::string> DestinationFromSwitch(const std::string& value, const char*& notice);

// The text of the box that lists the switches: a Persian line for each, its name and example
// fenced as left-to-right runs.
std::string SwitchList();

// The text of the box that names the argument that made the line invalid, fenced, above the
// list of the switches.
std::string InvalidCommandLineBox(const std::string& fault);

} // namespace vorkal

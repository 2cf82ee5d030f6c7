/*
 * Reads the program's switches into a Switches value and builds the texts that explain them.
 * ParseSwitches splits each argument into name and value, looks the name up in kSwitches and lets
 * Apply record it, which refuses repeats and contradictions. SwitchList walks the same table, so
 * the help names what the parser looks up. DestinationFromSwitch is a separate step that judges a
 * folder value, because parsing itself only asks that the value is not empty.
 */
#include "engine/start/Switches.h"

#include <algorithm>
#include <cctype>

#include "engine/core/NoticeText.h"
#include "engine/core/Texts.h"

namespace vorkal {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast matters: tolower is undefined for negative values, which bytes above 0x7F have
        // where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Unquoted(const std::string& value) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

const SwitchEntry* FindSwitch(const std::string& name) {
    for (const SwitchEntry& entry : kSwitches) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// Applies one switch; false when the line is invalid with it.
bool Apply(Switches& line, const std::string& name, const std::optional<std::string>& value) {
    if (name == "quiet" || name == "passive") {
        // Both names set the one mode, so a second of either is refused: "/quiet /passive" is as
        // invalid as "/quiet /quiet".
        if (line.mode != RunMode::Wizard) {
            return false;
        }
        line.mode = name == "quiet" ? RunMode::Quiet : RunMode::Passive;
    } else if (name == "dir" || name == "log") {
        std::optional<std::string>& target = name == "dir" ? line.destination : line.logFile;
        // Refuses a repeated switch as well as an empty value, so neither "/dir=" nor a pair of
        // empty quotes sets a destination.
        if (target || !value || value->empty()) {
            return false;
        }
        target = value;
    } else if (name == "norestart") {
        if (line.noRestart) {
            return false;
        }
        line.noRestart = true;
    } else {
        // Whatever name is left counts as help, so a switch added to kSwitches needs a branch of
        // its own above.
        if (line.help) {
            return false;
        }
        line.help = true;
    }
    return true;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name no folder may have: empty, "." or "..", ending in a dot or a space, holding a
// character the file system refuses, or a device's name.
bool BadFolderName(const std::string& name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') {
        return true;
    }
    for (const char c : name) {
        // Without the cast, the bytes of non-ASCII letters would be negative where char is signed
        // and would be refused as control characters.
        if (static_cast<unsigned char>(c) < 32 ||
            std::string("<>:\"/|?*").find(c) != std::string::npos) {
            return true;
        }
    }
    // Only the part before the first dot is compared, in lower case, so "NUL.txt" is refused like
    // "nul".
    const std::string base = Lower(name.substr(0, name.find('.')));
    static const char* const kDevices[] = {"con",  "prn",  "aux",  "nul",  "com1",   "com2",
                                           "com3", "com4", "com5", "com6", "com7",   "com8",
                                           "com9", "lpt1", "lpt2", "lpt3", "lpt4",   "lpt5",
                                           "lpt6", "lpt7", "lpt8", "lpt9", "conin$", "conout$"};
    for (const char* device : kDevices) {
        if (base == device) {
            return true;
        }
    }
    return false;
}

} // namespace

Switches ParseSwitches(const std::vector<std::string>& arguments) {
    Switches line;
    line.any = !arguments.empty();
    for (const std::string& argument : arguments) {
        bool valid = false;
        if (argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-')) {
            // The first equals sign divides the argument, so a value may hold others. In
            // "/dir=C:\App" it is at index 4, and the three characters from index 1 give "dir".
            const size_t equals = argument.find('=');
            const std::string name = Lower(
                argument.substr(1, equals == std::string::npos ? std::string::npos : equals - 1));
            std::optional<std::string> value;
            if (equals != std::string::npos) {
                value = Unquoted(argument.substr(equals + 1));
            }
            const SwitchEntry* entry = FindSwitch(name);
            // The order counts: an unknown name stops at the null check, and a value missing or
            // given where none belongs stops before Apply can change anything.
            valid = entry != nullptr && entry->takesValue == value.has_value() &&
                    Apply(line, name, value);
        }
        // The first fault is the one named; the switches after it are still read, so that a
        // log named there can say it.
        if (!valid && line.valid) {
            line.valid = false;
            line.fault = argument;
        }
    }
    return line;
}

// On success notice is null and the path comes back without trailing backslashes; on refusal
// notice holds the text to show.
std::optional<std::string> DestinationFromSwitch(const std::string& value, const char*& notice) {
    notice = nullptr;
    if (value.find(' ') != std::string::npos) {
        notice = text::kPathWithSpace;
        return std::nullopt;
    }
    std::string path = value;
    // Stops at three characters so that "C:\" keeps its backslash; the length check below then
    // refuses a bare drive root.
    while (path.size() > 3 && path.back() == '\\') {
        path.pop_back();
    }
    bool valid = path.size() > 3 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\';
    // Checks each folder name between backslashes. For "C:\Apps\Tool" start goes from 3 to 8 to
    // 13, past the length of 12, after "Apps" and "Tool". A doubled backslash yields an empty
    // name, which is refused.
    for (size_t start = 3; valid && start <= path.size();) {
        const size_t end = std::min(path.find('\\', start), path.size());
        valid = !BadFolderName(path.substr(start, end - start));
        start = end + 1;
    }
    if (!valid) {
        notice = text::kDestinationRefused;
        return std::nullopt;
    }
    return path;
}

std::string SwitchList() {
    std::string list = text::kSwitchListTitle;
    for (const SwitchEntry& entry : kSwitches) {
        const std::string name = std::string("/") + entry.name + (entry.takesValue ? "=..." : "");
        list += "\n" + LeftToRightRun(name) + ": " +
                NoticeText(entry.meaning, entry.example != nullptr ? entry.example : "", "");
    }
    return list;
}

std::string InvalidCommandLineBox(const std::string& fault) {
    return text::kInvalidCommandLine + ("«" + LeftToRightRun(fault) + "»\n\n") + SwitchList();
}

} // namespace vorkal

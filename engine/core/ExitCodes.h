// The exit codes of a start with arguments, and how each notice that ends a run maps to one.
// A start without arguments ends with 0 whatever happens, as it always has.
#pragma once

#include <string>

namespace vorkal {

enum ExitCode : unsigned {
    kExitInstalled = 0,         // installed, or already installed and nothing done
    kExitNoSpace = 112,         // not enough space on the destination drive
    kExitRightsRefused = 740,   // administrator rights were needed and could not be had
    kExitCancelled = 1602,      // the person at the screen cancelled, or refused the rights
    kExitFailed = 1603,         // the installation failed; the log says why
    kExitAlreadyRunning = 1618, // another installation of the product is running
    kExitLogFailed = 1622,      // the log file cannot be opened
    kExitOtherVersion = 1638,   // another version of the product is installed
    kExitInvalidCommandLine = 1639,
    kExitRestartNeeded = 3010, // installed; a library in use is replaced when Windows restarts
};

// Every exit code with the name the package manager's manifest gives its meaning.
struct ExitCodeMeaning {
    ExitCode code;
    const char* manifestResponse;
};
inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {kExitNoSpace, "diskFull"},
    {kExitRightsRefused, "blockedByPolicy"},
    {kExitCancelled, "cancelledByUser"},
    {kExitFailed, "contactSupport"},
    {kExitAlreadyRunning, "installInProgress"},
    {kExitLogFailed, "contactSupport"},
    {kExitOtherVersion, "alreadyInstalled"},
    {kExitInvalidCommandLine, "invalidParameter"},
    {kExitRestartNeeded, "rebootRequiredToFinish"},
};

// A notice that ends a run: its short English key for the log and its exit code.
struct NoticeEnd {
    const char* key;
    ExitCode code;
};

// The key and code of a notice text of the program; any other text is a failure of the run.
NoticeEnd NoticeEndFor(const std::string& notice);

} // namespace vorkal

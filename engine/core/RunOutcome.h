// How a run ends beyond an error that stops it: what failed without stopping it, a restart
// Windows needs to finish it, and the exit code and the text that say so.
#pragma once

#include <string>

#include "engine/core/InstallState.h"

namespace vorkal {

// A line in the run's log, when it has one.
void LogRunEvent(const TInstallState& state, const std::string& event);

// A Windows error as a support log gives it: "error N: the system's text".
std::string WindowsErrorText(Platform& platform, uint32_t error);

// A COM result code as a support log gives it: "result 0x8XXXXXXX", with the system's text
// where it has one.
std::string ResultCodeText(Platform& platform, uint32_t result);

// Records a failure that does not stop the run: logEvent goes to the log, and the person is
// told the pattern with subject in it, and the reason below it.
void NoteFailure(TInstallState& state, const std::string& logEvent, const char* pattern,
                 const std::string& subject, const std::string& reason);

// What the person is told before the finished screen; "" when the installation is whole and
// needs nothing more.
std::string OutcomeText(const TInstallState& state);

// The exit code of a run that went to its end: 1603 when something failed, 3010 when Windows
// must restart to finish it, 0 otherwise.
unsigned OutcomeCode(const TInstallState& state);

} // namespace vorkal

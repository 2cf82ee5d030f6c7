// What a start was asked for on its command line, for the whole life of the program: the
// switches, the log, and the platform through which every end of the program goes, so that the
// log's last line is the exit code.
#pragma once

#include <optional>

#include "engine/start/SetupLog.h"
#include "engine/start/Switches.h"
#include "win32/Win32Platform.h"

namespace vorkal::ui {

struct RunRequest {
    Switches line;
    SetupLog log;
    bool failed = false; // an error stopped the installation
    // Set once the installation has gone to its end: its exit code (0, 3010 or 1603).
    std::optional<unsigned> outcome;
};

extern RunRequest Request;

// Writes the exit code into the log, then ends the process.
class LoggedPlatform : public Win32Platform {
  public:
    [[noreturn]] void EndProcess(unsigned code) override;
};

// The person at the screen chose to quit: for a start with switches 1602, 1603 when an error
// had stopped the installation, or the outcome of one that went to its end; 0 as ever without.
void EndByUser();

// The person left the finished screen: for a start with switches, the installation's outcome;
// 0 as ever without.
void EndFinished();

// A notice the screen has shown ends the run: with switches, with the notice's exit code
// (and the notice in the log); without, the caller goes on as it always did.
void EndAfterNotice(const std::string& notice);

} // namespace vorkal::ui

// What a start was asked for on its command line, for the whole life of the program: the
// switches, the log, and the platform through which every end of the program goes, so that the
// log's last line is the exit code.
#pragma once

#include "engine/SetupLog.h"
#include "engine/Switches.h"
#include "win32/Win32Platform.h"

namespace vorkal::ui {

struct RunRequest {
    Switches line;
    SetupLog log;
};

extern RunRequest Request;

// Writes the exit code into the log, then ends the process.
class LoggedPlatform : public Win32Platform {
  public:
    [[noreturn]] void EndProcess(unsigned code) override;
};

// The person at the screen chose to quit: 1602 for a start with switches, 0 as ever without.
void EndByUser();

// A notice the screen has shown ends the run: with switches, with the notice's exit code
// (and the notice in the log); without, the caller goes on as it always did.
void EndAfterNotice(const std::string& notice);

} // namespace vorkal::ui

// A second start of the setup program after a complete installation.
#pragma once

#include "engine/core/Platform.h"
#include <cstdint>
#include <string>

namespace vorkal {

class SetupLog;

// The program file the uninstall entry names, when it exists; "" otherwise.
std::string InstalledProgram(Platform& platform);

// When the uninstall entry names an existing program file in a folder no other account may
// change, launches it with the rights of the person signed in (never with administrator rights
// this process may have; nothing where it cannot) and ends the process; otherwise returns, and
// the wizard runs. What it did goes into the log.
void CheckInstalledProduct(Platform& platform, SetupLog& log, uintptr_t ownerWindow);

} // namespace vorkal

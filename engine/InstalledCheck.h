// A second start of the setup program after a complete installation.
#pragma once

#include "engine/Platform.h"
#include <cstdint>
#include <string>

namespace vorkal {

// The program file the uninstall entry names, when it exists; "" otherwise.
std::string InstalledProgram(Platform& platform);

// Launches the installed product and ends the process when the uninstall entry names an
// existing program file; returns when the wizard should run.
void CheckInstalledProduct(Platform& platform, uintptr_t ownerWindow);

} // namespace vorkal

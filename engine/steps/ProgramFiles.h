// The program and uninstaller under their executable names, and INSTALL.CFG.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

void PrepareProgramFiles(TInstallState& state, Platform& platform);

} // namespace vorkal

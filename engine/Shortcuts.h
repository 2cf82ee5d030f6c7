// The desktop and Start-menu shortcuts and the uninstall entry.
#pragma once

#include "engine/InstallState.h"

namespace vorkal {

void CreateShortcuts(TInstallState& state, Platform& platform);

} // namespace vorkal

// The desktop and Start-menu shortcuts.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

void CreateShortcuts(TInstallState& state, Platform& platform);

} // namespace vorkal

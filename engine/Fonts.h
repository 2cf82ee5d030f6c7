// The medium's fonts in the Windows fonts folder and both registry font tables.
#pragma once

#include "engine/InstallState.h"

namespace vorkal {

void InstallFonts(TInstallState& state, Platform& platform);

} // namespace vorkal

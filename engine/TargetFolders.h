// The destination folder and the mirror of the medium's folders below it.
#pragma once

#include "engine/InstallState.h"

namespace vorkal {

void CreateTargetFolders(TInstallState& state, Platform& platform, InstallProgress& progress);

} // namespace vorkal

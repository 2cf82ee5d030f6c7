// The destination folder and the mirror of the medium's folders below it.
#pragma once

#include <memory>

#include "engine/InstallState.h"

namespace vorkal {

// Makes the destination ready, or ends the process with a notice when it cannot be trusted, and
// returns it held: nobody can rename or replace it while the returned folder lives.
std::unique_ptr<PlatformFolder> CreateTargetFolders(TInstallState& state, Platform& platform,
                                                    InstallProgress& progress);

} // namespace vorkal

// The destination folder and the mirror of the medium's folders below it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/InstallState.h"

namespace vorkal {

// Folders held open, from the drive's root down to the destination (the last one).
using HeldFolders = std::vector<std::unique_ptr<PlatformFolder>>;

// Makes the destination ready, or ends the process with a notice when it cannot be trusted, and
// returns it held with every folder above it: nobody can rename or replace any of them while
// the returned folders live.
HeldFolders CreateTargetFolders(TInstallState& state, Platform& platform,
                                InstallProgress& progress);

} // namespace vorkal

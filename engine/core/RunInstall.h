// The whole installation as one fixed sequence.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

// Scans the medium, checks the free space, creates the folders, copies the files that are not
// there yet, then runs the later steps in order and tells the screen it has finished. The
// destination is taken by value: the screen's path may change while the run looks at events.
void RunInstall(TInstallState& state, Platform& platform, std::string destinationText,
                InstallProgress& progress);

} // namespace vorkal

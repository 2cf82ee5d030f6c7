// The whole installation as one fixed sequence.
#pragma once

#include "engine/InstallState.h"

namespace vorkal {

// Scans the medium, checks the free space, creates the folders, copies the files that are not
// there yet, then runs the later steps in order and tells the screen it has finished.
void RunInstall(TInstallState& state, Platform& platform, const std::string& destinationText,
                InstallProgress& progress);

} // namespace vorkal

// Listing the medium's product tree.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

// Appends the folders and non-empty files below the product folder + prefix to the lists.
void ScanSourceFolder(TInstallState& state, Platform& platform, const std::string& prefix);

} // namespace vorkal

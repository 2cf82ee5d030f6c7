// Libraries for the Windows system folder and their self-registration.
#pragma once

#include "engine/InstallState.h"

namespace vorkal {

void InstallSystemFiles(TInstallState& state, Platform& platform);
bool RegisterDll(Platform& platform, const std::string& path);

} // namespace vorkal

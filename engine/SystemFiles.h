// Libraries for the Windows system folder and their self-registration.
#pragma once

#include "engine/InstallState.h"

namespace vorkal {

void InstallSystemFiles(TInstallState& state, Platform& platform);
bool RegisterDll(Platform& platform, const std::string& path);

// How a library's self-registration went.
struct Registration {
    uint32_t loadError = 0;     // the system's error when the library did not load
    bool hasEntryPoint = false; // it exports DllRegisterServer
    int32_t result = 0;         // what DllRegisterServer returned (an HRESULT)
};
Registration RegisterLibrary(Platform& platform, const std::string& path);

} // namespace vorkal

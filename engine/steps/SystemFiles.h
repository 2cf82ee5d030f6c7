// Libraries for the Windows system folder and their self-registration.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

// Places the files of the medium's System folder in the system folder and reads SYSTEM.TXT into
// state.SystemRegistrations; nothing is loaded yet.
void InstallSystemFiles(TInstallState& state, Platform& platform);
// Registers the libraries SYSTEM.TXT names, from the system folder.
void RegisterSystemFiles(TInstallState& state, Platform& platform);
bool RegisterDll(Platform& platform, const std::string& path);

// How a library's self-registration went.
struct Registration {
    uint32_t loadError = 0;     // the system's error when the library did not load
    bool hasEntryPoint = false; // it exports DllRegisterServer
    int32_t result = 0;         // what DllRegisterServer returned (an HRESULT)
};
Registration RegisterLibrary(Platform& platform, const std::string& path);

} // namespace vorkal

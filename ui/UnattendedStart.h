// The starts /quiet and /passive ask for: nothing is asked, nothing but the progress screen of
// /passive is ever shown, and the process ends with the run's exit code.
#pragma once

#include "engine/Platform.h"
#include "win32/Win32Api.h"

namespace vorkal::ui {

[[noreturn]] void RunUnattendedStart(HINSTANCE instance, Platform& platform);

} // namespace vorkal::ui

// The starts /quiet and /passive ask for: nothing is asked, and nothing but the progress screen
// of /passive is ever shown. Gives the exit code to end with.
#pragma once

#include "engine/core/Platform.h"
#include "win32/Win32Api.h"

namespace vorkal::ui {

unsigned RunUnattendedStart(HINSTANCE instance, Platform& platform);

} // namespace vorkal::ui

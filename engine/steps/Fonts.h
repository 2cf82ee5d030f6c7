// The medium's fonts in the Windows fonts folder and both registry font tables.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

// Reads FONT.TXT and places the fonts of the medium's Fonts folder in the fonts folder, keeping
// the fonts found in state.FontFiles; nothing is registered yet.
void InstallFonts(TInstallState& state, Platform& platform);
// Writes both registry font tables for the fonts found, and tells the running session.
void RegisterFonts(TInstallState& state, Platform& platform);

} // namespace vorkal

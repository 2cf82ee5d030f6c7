// The copy of the medium's CAB tree into the destination.
#pragma once

#include "engine/copy/Progress.h"
#include "engine/core/InstallState.h"

namespace vorkal {

// Copies every file of the listing that the destination does not hold yet, in the listing's
// order as far as anyone can see: the progress names the files one after the other, and the
// first file that fails in that order is the error raised. Small files are copied two at a time,
// one on a second thread, since each costs more in the system's calls than in its bytes.
void CopyMediumFiles(TInstallState& state, Platform& platform, InstallProgress& progress,
                     const ProgressScale& scale);

} // namespace vorkal

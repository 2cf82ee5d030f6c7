// What a start whose medium is not found says. A program started from inside a zip file runs
// from a copy that the shell or the archiver made of it alone in a temporary folder, with
// nothing of the archive beside it: there the notice says to unpack the whole archive first.
#pragma once

#include "engine/core/Platform.h"

namespace vorkal {

// The notice for a start without a medium: the one that says to unpack the archive when the
// program's folder is the system's temporary folder or lies inside it, the plain one otherwise.
const char* MissingMediumNotice(Platform& platform);

} // namespace vorkal

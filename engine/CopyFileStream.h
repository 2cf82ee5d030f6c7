// A plain byte copy of one file.
#pragma once

#include "engine/Platform.h"
#include <string>

namespace vorkal {

// Copies source into a new file destination; nothing existing is ever opened for writing.
void CopyFileStream(Platform& platform, const std::string& source, const std::string& destination);

} // namespace vorkal

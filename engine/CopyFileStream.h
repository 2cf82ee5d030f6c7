// A plain byte copy of one file.
#pragma once

#include <functional>
#include <string>

#include "engine/Platform.h"

namespace vorkal {

// Copies source into a new file destination; nothing existing is ever opened for writing.
// afterBlock, when given, runs after each block written, so a caller can answer its user
// while a large file copies.
void CopyFileStream(Platform& platform, const std::string& source, const std::string& destination,
                    const std::function<void()>& afterBlock = {});

} // namespace vorkal

// A plain byte copy of one file.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Platform.h"

namespace vorkal {

// The most one read or write call moves. No result depends on it; it sets the number of calls.
constexpr int64_t kCopyBlockSize = 256 * 1024;

// Copies source into a new file destination; nothing existing is ever opened for writing.
// afterBlock, when given, runs between blocks (not after the last), so a caller can answer
// its user while a large file copies. Returns the destination still open, so the caller can
// rename it before anyone else can open it.
std::unique_ptr<PlatformFile> CopyFileStream(Platform& platform, const std::string& source,
                                             const std::string& destination,
                                             const std::function<void()>& afterBlock = {});

} // namespace vorkal

// A plain byte copy of one file. Its cost: one buffer of min(size, 61440) bytes allocated once
// and reused for every block, and one read and one write call per block of 61440 bytes. Nothing
// else grows with the file, so memory stays flat for files of any size, and a run's time is the
// time of its reads and writes.
#include <algorithm>
#include <vector>

#include "engine/InstallError.h"
#include "engine/InstallState.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

constexpr int64_t kBlockSize = 61440;

std::string WithNameAndReason(const char* pattern, const std::string& name,
                              const std::string& reason) {
    std::string text = pattern;
    const size_t first = text.find("%s");
    text.replace(first, 2, name);
    text.replace(text.find("%s", first + name.size()), 2, reason);
    return text;
}

void CopyBlocks(PlatformFile& source, PlatformFile& destination) {
    int64_t remaining = source.Size();
    std::vector<char> buffer(static_cast<size_t>(std::min(remaining, kBlockSize)));
    while (remaining > 0) {
        const size_t block = static_cast<size_t>(std::min(remaining, kBlockSize));
        if (source.Read(buffer.data(), block) != block) {
            throw InstallError(text::kReadError);
        }
        if (destination.Write(buffer.data(), block) != block) {
            throw InstallError(text::kWriteError);
        }
        remaining -= static_cast<int64_t>(block);
    }
}

} // namespace

void CopyFileStream(Platform& platform, const std::string& source, const std::string& destination) {
    uint32_t error = 0;
    std::unique_ptr<PlatformFile> input =
        platform.OpenFile(source, FileAccess::ReadExclusive, error);
    if (!input) {
        throw InstallError(WithNameAndReason(text::kCannotOpen, platform.FullPath(source),
                                             platform.SystemMessage(error)));
    }
    std::unique_ptr<PlatformFile> output =
        platform.OpenFile(destination, FileAccess::CreateExclusive, error);
    if (!output) {
        throw InstallError(WithNameAndReason(text::kCannotCreate, platform.FullPath(destination),
                                             platform.SystemMessage(error)));
    }
    try {
        CopyBlocks(*input, *output);
    } catch (...) {
        // A half-written file would count as installed on the next run, which skips existing
        // files; it goes before the error leaves.
        output.reset();
        platform.DeleteFile(destination);
        throw;
    }
}

} // namespace vorkal

// A plain byte copy of one file. Its cost: one buffer of min(size, kCopyBlockSize) bytes allocated
// once and reused for every block, and one read and one write call per block. Nothing else
// grows with the file, so memory stays flat for files of any size, and a run's time is the
// time of its reads and writes.
#include "engine/CopyFileStream.h"

#include <algorithm>
#include <vector>

#include "engine/InstallError.h"

namespace vorkal {

namespace {

void CopyBlocks(int64_t size, PlatformFile& source, PlatformFile& destination,
                const std::function<void()>& afterBlock) {
    std::vector<char> buffer(static_cast<size_t>(std::min(size, kCopyBlockSize)));
    for (int64_t remaining = size; remaining > 0;) {
        const size_t block = static_cast<size_t>(std::min(remaining, kCopyBlockSize));
        if (source.Read(buffer.data(), block) != block) {
            throw InstallError(ErrorKind::ReadError);
        }
        if (destination.Write(buffer.data(), block) != block) {
            throw InstallError(ErrorKind::WriteError);
        }
        remaining -= static_cast<int64_t>(block);
        if (afterBlock && remaining > 0) {
            afterBlock();
        }
    }
}

} // namespace

std::unique_ptr<PlatformFile> CopyFileStream(Platform& platform, const std::string& source,
                                             const std::string& destination,
                                             const std::function<void()>& afterBlock) {
    uint32_t error = 0;
    std::unique_ptr<PlatformFile> input =
        platform.OpenFile(source, FileAccess::ReadExclusive, error);
    if (!input) {
        throw InstallError(ErrorKind::CannotOpen, platform.FullPath(source),
                           platform.SystemMessage(error), error);
    }
    const int64_t size = input->Size(error);
    if (size < 0) {
        throw InstallError(ErrorKind::CannotOpen, platform.FullPath(source),
                           platform.SystemMessage(error), error);
    }
    std::unique_ptr<PlatformFile> output =
        platform.OpenFile(destination, FileAccess::CreateNew, error);
    if (!output) {
        throw InstallError(ErrorKind::CannotCreate, platform.FullPath(destination),
                           platform.SystemMessage(error), error);
    }
    try {
        CopyBlocks(size, *input, *output, afterBlock);
    } catch (...) {
        // A half-written file must never pass for a whole one. It goes through the handle that
        // made it, never by a name someone else may have taken in the meantime.
        output->Discard();
        throw;
    }
    return output;
}

} // namespace vorkal

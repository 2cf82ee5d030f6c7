// A plain byte copy of one file. Its cost: one buffer of min(size, kCopyBlockSize) bytes allocated
// once and reused for every block, and one read and one write call per block. Nothing else
// grows with the file, so memory stays flat for files of any size, and a run's time is the
// time of its reads and writes. Where the release list is checked, the hash is taken of each
// block between its read and its write: the bytes installed are the bytes hashed.
#include "engine/CopyFileStream.h"

#include <algorithm>
#include <vector>

#include "engine/InstallError.h"

namespace vorkal {

namespace {

// How long a writer on the medium is waited for, in steps: about three quarters of a second.
constexpr unsigned kSharingWaits[] = {50, 100, 200, 400};

// From this size on, a checked file is hashed on a second thread beside its reads and writes;
// below it, handing a block over costs more than hashing it.
constexpr int64_t kHashBesideFrom = 4 * kCopyBlockSize;

// Waits for the second thread's work when it leaves scope, also when an error leaves the copy,
// so the buffers the work reads outlive it.
class WaitForWorker {
  public:
    explicit WaitForWorker(PlatformWorker* worker) : worker_(worker) {}
    ~WaitForWorker() {
        if (worker_ != nullptr) {
            worker_->Wait();
        }
    }
    WaitForWorker(const WaitForWorker&) = delete;
    WaitForWorker& operator=(const WaitForWorker&) = delete;

  private:
    PlatformWorker* worker_;
};

// With a worker, two buffers take turns: while one block is hashed there and written here, the
// next is read into the other buffer.
void CopyBlocks(int64_t size, PlatformFile& source, PlatformFile& destination, SourceCheck& check,
                PlatformWorker* worker, const std::function<void()>& afterBlock) {
    const size_t capacity = static_cast<size_t>(std::min(size, kCopyBlockSize));
    std::vector<char> buffers[2] = {std::vector<char>(capacity),
                                    std::vector<char>(worker != nullptr ? capacity : 0)};
    const WaitForWorker waitAtEnd(worker);
    int turn = 0;
    for (int64_t remaining = size; remaining > 0;) {
        const size_t block = static_cast<size_t>(std::min(remaining, kCopyBlockSize));
        char* bytes = buffers[turn].data();
        if (source.Read(bytes, block) != block) {
            throw InstallError(ErrorKind::ReadError);
        }
        if (worker != nullptr) {
            worker->Wait();
            worker->Start([&check, bytes, block] { check.Add(bytes, block); });
            turn ^= 1;
        } else {
            check.Add(bytes, block);
        }
        if (destination.Write(bytes, block) != block) {
            throw InstallError(ErrorKind::WriteError);
        }
        remaining -= static_cast<int64_t>(block);
        if (afterBlock && remaining > 0) {
            afterBlock();
        }
    }
}

} // namespace

std::unique_ptr<PlatformFile> OpenMediumFile(Platform& platform, const std::string& path,
                                             uint32_t& error) {
    std::unique_ptr<PlatformFile> file = platform.OpenFile(path, FileAccess::ReadShared, error);
    for (const unsigned wait : kSharingWaits) {
        if (file || error != kErrorSharingViolation) {
            break;
        }
        platform.Wait(wait);
        file = platform.OpenFile(path, FileAccess::ReadShared, error);
    }
    return file;
}

void SourceCheck::Add(const void* bytes, size_t count) {
    if (expected_ != nullptr) {
        hash_.Update(bytes, count);
    }
}

bool SourceCheck::Matches() {
    return expected_ == nullptr || hash_.Final() == expected_->digest;
}

std::unique_ptr<PlatformFile> CopyFileStream(Platform& platform, const std::string& source,
                                             const std::string& destination,
                                             const ListedFile* expected,
                                             const std::function<void()>& afterBlock) {
    uint32_t error = 0;
    std::unique_ptr<PlatformFile> input = OpenMediumFile(platform, source, error);
    if (!input) {
        throw InstallError(ErrorKind::CannotOpen, platform.FullPath(source),
                           platform.SystemMessage(error), error);
    }
    const int64_t size = input->Size(error);
    if (size < 0) {
        throw InstallError(ErrorKind::CannotOpen, platform.FullPath(source),
                           platform.SystemMessage(error), error);
    }
    SourceCheck check(expected);
    // A size the list does not give is known before anything is written.
    if (!check.SizeMatches(size)) {
        throw InstallError(ErrorKind::MediumAltered, platform.FullPath(source));
    }
    std::unique_ptr<PlatformFile> output =
        platform.OpenFile(destination, FileAccess::CreateNew, error);
    if (!output) {
        throw InstallError(ErrorKind::CannotCreate, platform.FullPath(destination),
                           platform.SystemMessage(error), error);
    }
    const std::unique_ptr<PlatformWorker> worker =
        check.Checks() && size >= kHashBesideFrom ? platform.CreateWorker() : nullptr;
    try {
        CopyBlocks(size, *input, *output, check, worker.get(), afterBlock);
        if (!check.Matches()) {
            throw InstallError(ErrorKind::MediumAltered, platform.FullPath(source));
        }
    } catch (...) {
        // A half-written file, or one of bytes the publisher did not ship, must never pass for
        // a whole one. It goes through the handle that made it, never by a name someone else
        // may have taken in the meantime.
        output->Discard();
        throw;
    }
    return output;
}

} // namespace vorkal

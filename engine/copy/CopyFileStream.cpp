// A plain byte copy of one file. Its cost: one buffer of at most a block, or two of a larger
// block for a large file that is checked, allocated once and reused for every block, and one
// read and one write call per block. Nothing else grows with the file, so memory stays flat for
// files of any size. Where the release list is checked, from a few blocks on, a second thread
// reads the next block while this one writes the block before, and each thread takes the digest
// of one of every block's two chunks. The bytes installed are the bytes hashed.
#include "engine/copy/CopyFileStream.h"

#include <algorithm>
#include <vector>

#include "engine/core/InstallError.h"

namespace vorkal {

namespace {

// How long a writer on the medium is waited for, in steps: about three quarters of a second.
constexpr unsigned kSharingWaits[] = {50, 100, 200, 400};

// The blocks read ahead are two chunks of the list's digest: this thread hashes the first chunk
// of each while the worker reads the next block and hashes that block's second chunk. So the
// hashing, the larger part of the work, is shared, and the hand-over between the threads, a few
// calls to the system that wake the other processor, is paid once per two mebibytes.
constexpr int64_t kReadAheadBlock = 2 * static_cast<int64_t>(kDigestChunk);

// Waits for the second thread's work when it leaves scope, also when an error leaves the copy,
// so the buffers the work fills outlive it.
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

// Reads one whole block and adds it to the check; false for a short read.
bool ReadBlock(PlatformFile& source, SourceCheck& check, char* bytes, size_t block) {
    if (source.Read(bytes, block) != block) {
        return false;
    }
    check.Add(bytes, block);
    return true;
}

void WriteBlock(PlatformFile& destination, const char* bytes, size_t block) {
    if (destination.Write(bytes, block) != block) {
        throw InstallError(ErrorKind::WriteError);
    }
}

size_t NextBlock(int64_t remaining, int64_t most = kCopyBlockSize) {
    return static_cast<size_t>(std::min(remaining, most));
}

void CopyBlocksAlone(int64_t size, PlatformFile& source, PlatformFile& destination,
                     SourceCheck& check, const std::function<void()>& afterBlock) {
    std::vector<char> buffer(NextBlock(size));
    for (int64_t remaining = size; remaining > 0;) {
        const size_t block = NextBlock(remaining);
        if (!ReadBlock(source, check, buffer.data(), block)) {
            throw InstallError(ErrorKind::ReadError);
        }
        WriteBlock(destination, buffer.data(), block);
        remaining -= static_cast<int64_t>(block);
        if (afterBlock && remaining > 0) {
            afterBlock();
        }
    }
}

// Two buffers take turns: while one block is written here, the next is read into the other
// one on the worker. Reads stay in the file's order, one after the other, and so do the chunks'
// digests; the first block's second chunk, read here, is hashed here too.
void CopyBlocksReadingAhead(int64_t size, PlatformFile& source, PlatformFile& destination,
                            SourceCheck& check, PlatformWorker& worker,
                            const std::function<void()>& afterBlock) {
    std::vector<char> buffers[2] = {std::vector<char>(NextBlock(size, kReadAheadBlock)),
                                    std::vector<char>(NextBlock(size, kReadAheadBlock))};
    int turn = 0;
    size_t block = NextBlock(size, kReadAheadBlock);
    bool whole = source.Read(buffers[turn].data(), block) == block;
    bool secondAhead = false;
    Sha256Digest second{};
    for (int64_t remaining = size;;) {
        if (!whole) {
            throw InstallError(ErrorKind::ReadError);
        }
        remaining -= static_cast<int64_t>(block);
        const size_t next = NextBlock(remaining, kReadAheadBlock);
        bool nextWhole = true;
        Sha256Digest nextSecond{};
        const WaitForWorker waitBeforeLeaving(&worker);
        if (next > 0) {
            char* ahead = buffers[turn ^ 1].data();
            worker.Start([&source, &nextWhole, &nextSecond, ahead, next] {
                nextWhole = source.Read(ahead, next) == next;
                if (nextWhole && next > kDigestChunk) {
                    nextSecond = ListedDigest::OfChunk(ahead + kDigestChunk, next - kDigestChunk);
                }
            });
        }
        const char* bytes = buffers[turn].data();
        check.AddChunk(ListedDigest::OfChunk(bytes, std::min(block, kDigestChunk)));
        if (block > kDigestChunk) {
            check.AddChunk(secondAhead
                               ? second
                               : ListedDigest::OfChunk(bytes + kDigestChunk, block - kDigestChunk));
        }
        WriteBlock(destination, bytes, block);
        if (remaining == 0) {
            return;
        }
        worker.Wait();
        if (afterBlock) {
            afterBlock();
        }
        whole = nextWhole;
        block = next;
        second = nextSecond;
        secondAhead = true;
        turn ^= 1;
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
        digest_.Add(bytes, count);
    }
}

void SourceCheck::AddChunk(const Sha256Digest& chunk) {
    if (expected_ != nullptr) {
        digest_.AddChunk(chunk);
    }
}

bool SourceCheck::Matches() {
    return expected_ == nullptr || digest_.Final() == expected_->digest;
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
    // Only hashing is worth a second thread. A plain copy is bound by the system's two copies of
    // each block, which one thread does as fast as two: the hand-over of each block between
    // threads costs more than the reads it would overlap.
    const std::unique_ptr<PlatformWorker> worker =
        check.Checks() && size >= kReadAheadFrom ? platform.CreateWorker() : nullptr;
    try {
        if (worker) {
            CopyBlocksReadingAhead(size, *input, *output, check, *worker, afterBlock);
        } else {
            CopyBlocksAlone(size, *input, *output, check, afterBlock);
        }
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

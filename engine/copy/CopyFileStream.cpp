// A plain byte copy of one file. Its cost: one buffer of at most a block, or of three chunks for a
// large file that is checked, allocated once and reused, and one read and one write call per
// block. Nothing else grows with the file, so memory stays flat for files of any size. Where the
// release list is checked, from a few blocks on, a second thread takes the digests of every
// three-chunk stretch's later chunks while this one hashes the first and writes. The bytes
// installed are the bytes hashed.
#include "engine/copy/CopyFileStream.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/InstallError.h"

namespace vorkal {

namespace {

// How long a writer on the medium is waited for, in steps: about three quarters of a second.
constexpr unsigned kSharingWaits[] = {50, 100, 200, 400};

// The stretch shared between the threads is three chunks of the list's digest: the worker hashes
// the second and the third while this thread hashes the first, then writes the whole stretch. The
// worker takes the larger share since this thread also reads and writes: under Wine, stretches of
// three chunks made the large checked copy about 8 % faster than stretches of two; four were no
// better than three, and six slower than two. The hand-over between the threads, a few calls to
// the system that wake the other processor, is paid once per stretch. The stretch is still read
// and written in blocks: under Wine, calls of mebibytes often made the system's own part of a copy
// several times as costly as calls of a block.
constexpr size_t kStretchChunks = 3;
constexpr int64_t kSharedStretch = kStretchChunks * static_cast<int64_t>(kDigestChunk);

// Waits for the second thread's work when it leaves scope, also when an error leaves the copy,
// so the buffer the work reads outlives it.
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

// Reads or writes a stretch block by block; false for a short read.
bool ReadStretch(PlatformFile& source, char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const size_t block = NextBlock(static_cast<int64_t>(size - done));
        if (source.Read(bytes + done, block) != block) {
            return false;
        }
        done += block;
    }
    return true;
}

void WriteStretch(PlatformFile& destination, const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const size_t block = NextBlock(static_cast<int64_t>(size - done));
        WriteBlock(destination, bytes + done, block);
        done += block;
    }
}

// Each stretch is read here; the worker hashes its later chunks while this thread hashes the first
// and writes the stretch. The chunks' digests are added in the file's order.
void CopyStretchesHashingOnTwoThreads(int64_t size, PlatformFile& source, PlatformFile& destination,
                                      SourceCheck& check, PlatformWorker& worker,
                                      const std::function<void()>& afterBlock) {
    std::vector<char> buffer(NextBlock(size, kSharedStretch));
    char* bytes = buffer.data();
    for (int64_t remaining = size; remaining > 0;) {
        const size_t stretch = NextBlock(remaining, kSharedStretch);
        if (!ReadStretch(source, bytes, stretch)) {
            throw InstallError(ErrorKind::ReadError);
        }
        const size_t first = std::min(stretch, kDigestChunk);
        const size_t laterChunks = (stretch - first + kDigestChunk - 1) / kDigestChunk;
        std::array<Sha256Digest, kStretchChunks - 1> later{};
        const WaitForWorker waitBeforeLeaving(laterChunks > 0 ? &worker : nullptr);
        if (laterChunks > 0) {
            worker.Start([&later, laterChunks, bytes, stretch] {
                for (size_t i = 0; i < laterChunks; ++i) {
                    const size_t at = (i + 1) * kDigestChunk;
                    later[i] =
                        ListedDigest::OfChunk(bytes + at, std::min(stretch - at, kDigestChunk));
                }
            });
        }
        check.AddChunk(ListedDigest::OfChunk(bytes, first));
        WriteStretch(destination, bytes, stretch);
        if (laterChunks > 0) {
            worker.Wait();
            for (size_t i = 0; i < laterChunks; ++i) {
                check.AddChunk(later[i]);
            }
        }
        remaining -= static_cast<int64_t>(stretch);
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
        check.Checks() && size >= kTwoThreadsFrom ? platform.CreateWorker() : nullptr;
    try {
        if (worker) {
            CopyStretchesHashingOnTwoThreads(size, *input, *output, check, *worker, afterBlock);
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

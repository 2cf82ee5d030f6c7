// A plain byte copy of one file. Its cost: one buffer of at most a block, or two of eight
// mebibytes for a larger file, allocated once and reused, and one read and one write call per
// block. Nothing else grows with the file, so memory stays flat for files of any size. For a
// larger file, a second thread reads the next stretch while this one writes the current one;
// where the release list is checked, both then hash the current one. The bytes installed are the
// bytes hashed.
#include "engine/copy/CopyFileStream.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

#include "engine/core/InstallError.h"

namespace vorkal {

namespace {

// How long a writer on the medium is waited for, in steps: about three quarters of a second.
constexpr unsigned kSharingWaits[] = {50, 100, 200, 400};

// The stretch the threads share at a time, in chunks of the list's digest. Under Wine, the
// 512 MiB checked copy took about 0.32 s with stretches of eight chunks, against 0.36 s with four
// chunks and with the copying thread reading as well as writing; sixteen chunks did no better
// than eight. The hand-over between the threads, a few calls to the system that wake the other
// processor, is paid once per stretch. The stretch is still read and written in
// blocks: under Wine, calls of mebibytes often made the system's own part of a copy several times
// as costly as calls of a block.
constexpr size_t kStretchChunks = 8;
constexpr int64_t kSharedStretch = kStretchChunks * static_cast<int64_t>(kDigestChunk);

// Waits for the second thread's work when it leaves scope, also when an error leaves the copy,
// so the buffer the work reads outlives it.
class WaitForWorker {
  public:
    explicit WaitForWorker(PlatformWorker& worker) : worker_(worker) {}
    ~WaitForWorker() { worker_.Wait(); }
    WaitForWorker(const WaitForWorker&) = delete;
    WaitForWorker& operator=(const WaitForWorker&) = delete;

  private:
    PlatformWorker& worker_;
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

// The digests of one stretch's chunks. Each chunk is hashed by whichever thread claims it
// first: each thread, once done with its read or write, claims two at a time and hashes them side
// by side. So neither thread waits long for the other, whichever is faster on the machine at
// hand.
class StretchHashing {
  public:
    StretchHashing(const char* bytes, size_t size)
        : bytes_(bytes), size_(size), chunks_((size + kDigestChunk - 1) / kDigestChunk) {}

    void HashInPairs() {
        for (size_t chunk = next_.fetch_add(2); chunk < chunks_; chunk = next_.fetch_add(2)) {
            if ((chunk + 2) * kDigestChunk <= size_) {
                const std::array<Sha256Digest, 2> two =
                    ListedDigest::OfTwoChunks(At(chunk), At(chunk + 1));
                digests_[chunk] = two[0];
                digests_[chunk + 1] = two[1];
            } else {
                // The stretch's last chunk, or the last two with the file's short end.
                for (; chunk < chunks_; ++chunk) {
                    HashAlone(chunk);
                }
            }
        }
    }

    // Once both threads are done: the digests in the file's order.
    void AddTo(SourceCheck& check) const {
        for (size_t chunk = 0; chunk < chunks_; ++chunk) {
            check.AddChunk(digests_[chunk]);
        }
    }

  private:
    const char* At(size_t chunk) const { return bytes_ + chunk * kDigestChunk; }

    void HashAlone(size_t chunk) {
        const size_t at = chunk * kDigestChunk;
        digests_[chunk] = ListedDigest::OfChunk(At(chunk), std::min(size_ - at, kDigestChunk));
    }

    const char* bytes_;
    size_t size_;
    size_t chunks_;
    std::atomic<size_t> next_{0};
    std::array<Sha256Digest, kStretchChunks> digests_{};
};

// Two buffers of a stretch take turns. While the worker reads the next stretch into one, this
// thread writes the current one from the other; where the list is checked, both then hash the
// current one. A buffer takes new bytes only once the turn that used it is over, and the digests
// are added once both threads are done, so the bytes written are the bytes hashed. A read fault
// is reported after the write, so a write fault earlier in the file wins.
void CopyStretchesReadingAhead(int64_t size, PlatformFile& source, PlatformFile& destination,
                               SourceCheck& check, PlatformWorker& worker,
                               const std::function<void()>& afterBlock) {
    const size_t most = NextBlock(size, kSharedStretch);
    std::vector<char> buffers(2 * most);
    char* bytes = buffers.data();
    char* nextBytes = buffers.data() + most;
    size_t stretch = most;
    if (!ReadStretch(source, bytes, stretch)) {
        throw InstallError(ErrorKind::ReadError);
    }
    for (int64_t unread = size - static_cast<int64_t>(stretch);;) {
        // Nothing more to read once the stretch is the last.
        const size_t next = NextBlock(unread, kSharedStretch);
        // A plain copy has nothing to hash.
        StretchHashing hashing(bytes, check.Checks() ? stretch : 0);
        bool nextRead = true;
        {
            const WaitForWorker waitBeforeLeaving(worker);
            worker.Start([&source, &hashing, &nextRead, nextBytes, next] {
                nextRead = ReadStretch(source, nextBytes, next);
                hashing.HashInPairs();
            });
            WriteStretch(destination, bytes, stretch);
            hashing.HashInPairs();
        }
        if (!nextRead) {
            throw InstallError(ErrorKind::ReadError);
        }
        hashing.AddTo(check);
        if (next == 0) {
            return;
        }
        unread -= static_cast<int64_t>(next);
        std::swap(bytes, nextBytes);
        stretch = next;
        if (afterBlock) {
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
    // A plain copy is bound by the system's two copies of each block. Handed over a block at a
    // time, reading ahead gained nothing; a stretch of four mebibytes at a time, it took the
    // 512 MiB copy's own part from about 0.176 s to 0.158 s under Wine. It needs no thread for a
    // file of one stretch, which has nothing to read ahead.
    const bool twoThreads = check.Checks() ? size >= kTwoThreadsFrom : size > kSharedStretch;
    const std::unique_ptr<PlatformWorker> worker = twoThreads ? platform.CreateWorker() : nullptr;
    try {
        if (worker) {
            CopyStretchesReadingAhead(size, *input, *output, check, *worker, afterBlock);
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

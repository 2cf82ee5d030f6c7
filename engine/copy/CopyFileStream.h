// A plain byte copy of one file, checked against the release list when the medium has one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Platform.h"
#include "engine/medium/ListedDigest.h"
#include "engine/medium/MediumList.h"

namespace vorkal {

// The most one read or write call moves. No result depends on it; it sets the number of calls.
constexpr int64_t kCopyBlockSize = 256 * 1024;

// From this size on, a copy checked against the release list has a second thread that reads
// ahead and hashes beside it; below it, handing the work over costs more than the overlap gains.
// A plain copy has its second thread, which only reads ahead, once a file is longer than one
// stretch of eight mebibytes.
constexpr int64_t kTwoThreadsFrom = 4 * kCopyBlockSize;

// Opens a file of the medium for reading: others may read it too, nobody may change it while
// it is open, and a link at its name is never followed. Another program that has the file open
// for writing (a sharing violation) is waited for briefly before the open fails, since a medium
// on a share is read by many machines at once. Null and the system's error code on failure.
std::unique_ptr<PlatformFile> OpenMediumFile(Platform& platform, const std::string& path,
                                             uint32_t& error);

// The check of one medium file's bytes against its entry in the release list, fed with exactly
// the bytes read; with no entry (a plain build's medium) every file passes.
class SourceCheck {
  public:
    explicit SourceCheck(const ListedFile* expected) : expected_(expected) {}
    bool Checks() const { return expected_ != nullptr; }
    bool SizeMatches(int64_t size) const { return expected_ == nullptr || expected_->size == size; }
    void Add(const void* bytes, size_t count);
    // A whole chunk's digest, taken by whichever thread held the chunk, in the file's order.
    void AddChunk(const Sha256Digest& chunk);
    bool Matches();

  private:
    const ListedFile* expected_;
    ListedDigest digest_;
};

// Copies source into a new file destination; nothing existing is ever opened for writing.
// With expected, the SHA-256 of exactly the bytes copied is taken in the same pass, and a
// source whose size or hash differs from the list's throws InstallError (MediumAltered, naming
// the source) with the new file discarded. afterBlock, when given, runs between blocks (not
// after the last), so a caller can answer its user while a large file copies. Returns the
// destination still open, so the caller can rename it before anyone else can open it.
std::unique_ptr<PlatformFile> CopyFileStream(Platform& platform, const std::string& source,
                                             const std::string& destination,
                                             const ListedFile* expected = nullptr,
                                             const std::function<void()>& afterBlock = {});

} // namespace vorkal

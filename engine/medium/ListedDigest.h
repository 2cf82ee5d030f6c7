// The digest by which the release list names a file's bytes. Up to one chunk it is the SHA-256
// of the bytes; a larger file's is the SHA-256 of its chunks' SHA-256 values in order, every
// chunk a mebibyte but the last. Chunks hash independently of each other, so two processors can
// verify one large file while it is copied. The listed size tells the two forms apart.
#pragma once

#include <cstddef>

#include "engine/medium/Sha256.h"

namespace vorkal {

constexpr size_t kDigestChunk = 1024 * 1024;

class ListedDigest {
  public:
    // The file's bytes in their order, in pieces of any length.
    void Add(const void* bytes, size_t count);
    // The digest of one whole chunk (the file's last may be shorter); any thread may take it.
    static Sha256Digest OfChunk(const void* bytes, size_t count);
    // The digests of two whole chunks, taken side by side where that is faster; any thread.
    static std::array<Sha256Digest, 2> OfTwoChunks(const void* first, const void* second);
    // A whole chunk's digest, in the file's order, in place of its bytes.
    void AddChunk(const Sha256Digest& chunk);
    // The digest of all that was given; taken once.
    Sha256Digest Final();

  private:
    Sha256 chunk_; // the chunk that Add is filling
    size_t inChunk_ = 0;
    Sha256 chunks_; // over the digests of the chunks so far
    size_t chunkCount_ = 0;
    Sha256Digest first_{};
};

} // namespace vorkal

/*
 * Cuts a byte stream into chunks, hashes each, and hashes the chunk digests in turn. Add and
 * AddChunk feed the same running state, so both must follow the file's order, and a ready digest
 * may come only while no partly filled chunk is pending.
 */
#include "engine/medium/ListedDigest.h"

#include <algorithm>

namespace vorkal {

void ListedDigest::Add(const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const size_t take = std::min(count, kDigestChunk - inChunk_);
        chunk_.Update(next, take);
        inChunk_ += take;
        next += take;
        count -= take;
        if (inChunk_ == kDigestChunk) {
            // Final also resets chunk_, so the next chunk starts a new hash.
            AddChunk(chunk_.Final());
            inChunk_ = 0;
        }
    }
}

Sha256Digest ListedDigest::OfChunk(const void* bytes, size_t count) {
    Sha256 hash;
    hash.Update(bytes, count);
    return hash.Final();
}

std::array<Sha256Digest, 2> ListedDigest::OfTwoChunks(const void* first, const void* second) {
    return Sha256::DigestsOfTwo(first, second, kDigestChunk);
}

void ListedDigest::AddChunk(const Sha256Digest& chunk) {
    if (chunkCount_ == 0) {
        first_ = chunk;
    }
    chunks_.Update(chunk.data(), chunk.size());
    ++chunkCount_;
}

Sha256Digest ListedDigest::Final() {
    // An empty file is one empty chunk, so its digest is the SHA-256 of nothing.
    if (inChunk_ > 0 || chunkCount_ == 0) {
        AddChunk(chunk_.Final());
        inChunk_ = 0;
    }
    // 1 MiB makes one chunk, whose digest is returned as it stands; one byte more makes two, and
    // the result is the hash of their 64 digest bytes.
    return chunkCount_ == 1 ? first_ : chunks_.Final();
}

} // namespace vorkal

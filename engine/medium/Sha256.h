// SHA-256 over a stream of bytes, to check that what is copied is what its publisher listed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vorkal {

using Sha256Digest = std::array<uint8_t, 32>;

// Runs the compression function over count whole 64-byte blocks.
using Sha256BlockFunction = void (*)(uint32_t* state, const uint8_t* blocks, size_t count);

class Sha256 {
  public:
    // Uses the processor's SHA instructions where it has them (checked once per process).
    Sha256();
    void Update(const void* data, size_t size);
    // Returns the digest of every byte given since construction or the last Final, and leaves
    // the object reset: the next Update starts a new message, so one object serves many files.
    Sha256Digest Final();
    // The digests of two messages of the same length. Where the processor has the SHA
    // instructions, their blocks run side by side, which is faster than one after the other.
    static std::array<Sha256Digest, 2> DigestsOfTwo(const void* first, const void* second,
                                                    size_t size);

  private:
    explicit Sha256(Sha256BlockFunction blocks);
    friend Sha256 Sha256WithBlocks(Sha256BlockFunction blocks);
    void Reset();

    Sha256BlockFunction blocks_;
    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> buffer_;
    size_t buffered_;
    uint64_t length_;
};

// 64 lower-case hex digits.
std::string DigestHex(const Sha256Digest& digest);
// Accepts exactly 64 hex digits of either case; anything else leaves digest as it was.
bool ParseDigestHex(const std::string& hex, Sha256Digest& digest);

} // namespace vorkal

/*
 * Hashes a byte stream with SHA-256 and turns digests into hex and back. Update gathers the bytes
 * into 64-byte blocks for the block function chosen at construction; Final pads, writes out the
 * digest and resets. DigestsOfTwo puts the whole blocks of two messages through a paired function
 * where there is one, then leaves tails and padding to Update and Final. Between calls buffered_
 * stays below 64, and length_ counts the message's bytes so far.
 */
#include "engine/medium/Sha256.h"

#include <cstring>

#include "engine/medium/Sha256Blocks.h"

namespace vorkal {

namespace {

Sha256BlockFunction FastestBlocks() {
    const Sha256BlockFunction accelerated = Sha256AcceleratedBlocks();
    return accelerated ? accelerated : Sha256PortableBlocks;
}

void StoreBigEndian(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

Sha256::Sha256() : Sha256(FastestBlocks()) {}

Sha256::Sha256(Sha256BlockFunction blocks) : blocks_(blocks) {
    Reset();
}

Sha256 Sha256WithBlocks(Sha256BlockFunction blocks) {
    return Sha256(blocks);
}

void Sha256::Reset() {
    state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    buffered_ = 0;
    length_ = 0;
}

void Sha256::Update(const void* data, size_t size) {
    // Returning here lets an empty piece come with a null pointer, which memcpy must not be given
    // even for no bytes.
    if (size == 0) {
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    length_ += size;
    if (buffered_ > 0) {
        // A partial block is topped up first: with 60 bytes held and 10 given, 4 complete the
        // block and 6 go on to the code below.
        const size_t take = size < buffer_.size() - buffered_ ? size : buffer_.size() - buffered_;
        std::memcpy(buffer_.data() + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        size -= take;
        if (buffered_ < buffer_.size()) {
            return;
        }
        blocks_(state_.data(), buffer_.data(), 1);
        buffered_ = 0;
    }
    // Whole blocks are hashed where the caller holds them; only a tail is kept back.
    const size_t whole = size / 64;
    if (whole > 0) {
        blocks_(state_.data(), bytes, whole);
        bytes += whole * 64;
        size -= whole * 64;
    }
    // The buffer is empty whenever this is reached, so the tail, at most 63 bytes, starts at its
    // front.
    std::memcpy(buffer_.data(), bytes, size);
    buffered_ = size;
}

Sha256Digest Sha256::Final() {
    const uint64_t bits = length_ * 8;
    // At most 63 bytes are held here, so the marker byte fits.
    buffer_[buffered_++] = 0x80;
    // The last 8 bytes of the final block hold the length in bits. With 55 bytes held, the marker
    // makes 56 and one block is enough; with 56 it makes 57, so this block is filled with zeros
    // and a second one carries the length.
    if (buffered_ > 56) {
        std::memset(buffer_.data() + buffered_, 0, buffer_.size() - buffered_);
        blocks_(state_.data(), buffer_.data(), 1);
        buffered_ = 0;
    }
    std::memset(buffer_.data() + buffered_, 0, 56 - buffered_);
    StoreBigEndian(buffer_.data() + 56, static_cast<uint32_t>(bits >> 32));
    StoreBigEndian(buffer_.data() + 60, static_cast<uint32_t>(bits));
    blocks_(state_.data(), buffer_.data(), 1);
    Sha256Digest digest;
    for (size_t i = 0; i < state_.size(); ++i) {
        StoreBigEndian(digest.data() + 4 * i, state_[i]);
    }
    Reset();
    return digest;
}

std::array<Sha256Digest, 2> Sha256::DigestsOfTwo(const void* first, const void* second,
                                                 size_t size) {
    Sha256 firstHash;
    Sha256 secondHash;
    size_t together = 0;
    if (const Sha256TwoBlockFunction both = Sha256AcceleratedTwoBlocks()) {
        together = size / 64 * 64;
        both(firstHash.state_.data(), static_cast<const uint8_t*>(first), secondHash.state_.data(),
             static_cast<const uint8_t*>(second), together / 64);
        // The paired function advances only the states, so the lengths are set by hand; without
        // them the padding would count just the tail. For a size of 130, 128 bytes are hashed
        // together and 2 go through Update.
        firstHash.length_ = together;
        secondHash.length_ = together;
    }
    firstHash.Update(static_cast<const uint8_t*>(first) + together, size - together);
    secondHash.Update(static_cast<const uint8_t*>(second) + together, size - together);
    return {firstHash.Final(), secondHash.Final()};
}

std::string DigestHex(const Sha256Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (const uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

bool ParseDigestHex(const std::string& hex, Sha256Digest& digest) {
    if (hex.size() != 2 * digest.size()) {
        return false;
    }
    // Filled aside and copied at the end, since a bad digit may turn up after others were already
    // converted.
    Sha256Digest parsed;
    for (size_t i = 0; i < parsed.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // The first digit is the high half: "4a" gives 4 * 16 + 10 = 74.
        parsed[i] = static_cast<uint8_t>(high << 4 | low);
    }
    digest = parsed;
    return true;
}

} // namespace vorkal

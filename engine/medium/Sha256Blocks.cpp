/*
 * Holds the portable SHA-256 compression and decides whether the one built on the processor's SHA
 * instructions may be used. The two accelerated getters answer null when those instructions are
 * not compiled in or the processor lacks them, and the hashing class then does without. A CPUID
 * probe settles this on first use, and the answer is kept in function-local statics. The round
 * constants serve the portable and the accelerated code alike.
 */
#include "engine/medium/Sha256Blocks.h"

#ifdef VORKAL_SHA256_X86
#ifdef _MSC_VER
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace vorkal {

// Round t takes entry t, and the accelerated code loads four neighbouring entries at once, so the
// order and the close packing both matter.
const uint32_t kSha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

namespace {

inline uint32_t RotateRight(uint32_t x, int n) {
    // n must lie between 1 and 31: with 0, the left shift would be by 32, which is undefined for a
    // 32-bit value.
    return (x >> n) | (x << (32 - n));
}

inline uint32_t LoadBigEndian(const uint8_t* p) {
    // The casts come before the shifts because a uint8_t is promoted to signed int, where a byte
    // of 0x80 or more shifted by 24 would not fit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// One round. The caller turns the roles of the eight words instead of moving them, so only d
// and h change here.
inline void Round(uint32_t a, uint32_t b, uint32_t c, uint32_t& d, uint32_t e, uint32_t f,
                  uint32_t g, uint32_t& h, uint32_t kw) {
    const uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const uint32_t choose = (e & f) ^ (~e & g);
    // t1 takes in the old h, so h is overwritten last. The sums wrap modulo 2^32, as SHA-256
    // requires.
    const uint32_t t1 = h + sum1 + choose + kw;
    const uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    d += t1;
    h = t1 + sum0 + majority;
}

#ifdef VORKAL_SHA256_X86
bool HasShaInstructions() {
    unsigned leaf1[4] = {};
    unsigned leaf7[4] = {};
#ifdef _MSC_VER
    int registers[4];
    __cpuid(registers, 0);
    // Leaf 0 reports the highest leaf in EAX. Asked for a higher one, the processor may answer
    // with another leaf's data, whose bits would be misread.
    if (registers[0] < 7) {
        return false;
    }
    __cpuidex(registers, 1, 0);
    for (int i = 0; i < 4; ++i) {
        leaf1[i] = static_cast<unsigned>(registers[i]);
    }
    __cpuidex(registers, 7, 0);
    for (int i = 0; i < 4; ++i) {
        leaf7[i] = static_cast<unsigned>(registers[i]);
    }
#else
    // Both fail where the processor has no such leaf, or (on old 32-bit ones) no CPUID at all.
    if (!__get_cpuid_count(1, 0, &leaf1[0], &leaf1[1], &leaf1[2], &leaf1[3]) ||
        !__get_cpuid_count(7, 0, &leaf7[0], &leaf7[1], &leaf7[2], &leaf7[3])) {
        return false;
    }
#endif
    // Registers in the order EAX, EBX, ECX, EDX.
    const bool ssse3 = (leaf1[2] & (1u << 9)) != 0;
    // The accelerated code also shuffles bytes with SSSE3 and blends with SSE4.1, so the SHA bit
    // alone is not enough.
    const bool sse41 = (leaf1[2] & (1u << 19)) != 0;
    const bool sha = (leaf7[1] & (1u << 29)) != 0;
    return ssse3 && sse41 && sha;
}
#endif

} // namespace

// Blocks are read byte by byte, so they need no alignment. A count of zero leaves the state as it
// was.
void Sha256PortableBlocks(uint32_t* state, const uint8_t* blocks, size_t count) {
    for (; count > 0; --count, blocks += 64) {
        uint32_t w[64];
        for (int t = 0; t < 16; ++t) {
            w[t] = LoadBigEndian(blocks + 4 * t);
        }
        // Each later word draws on those 2, 7, 15 and 16 places back, w[16] on w[14], w[9], w[1]
        // and w[0], so they must be made in ascending order.
        for (int t = 16; t < 64; ++t) {
            const uint32_t s0 =
                RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const uint32_t s1 =
                RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        const uint32_t* k = kSha256RoundConstants;
        // Each call shifts the roles by one place: the h that one round writes is the next round's
        // a, and its d the next one's e. After eight calls the names are back where they began, so
        // the same eight lines serve every pass.
        for (int t = 0; t < 64; t += 8) {
            Round(a, b, c, d, e, f, g, h, k[t] + w[t]);
            Round(h, a, b, c, d, e, f, g, k[t + 1] + w[t + 1]);
            Round(g, h, a, b, c, d, e, f, k[t + 2] + w[t + 2]);
            Round(f, g, h, a, b, c, d, e, k[t + 3] + w[t + 3]);
            Round(e, f, g, h, a, b, c, d, k[t + 4] + w[t + 4]);
            Round(d, e, f, g, h, a, b, c, k[t + 5] + w[t + 5]);
            Round(c, d, e, f, g, h, a, b, k[t + 6] + w[t + 6]);
            Round(b, c, d, e, f, g, h, a, k[t + 7] + w[t + 7]);
        }
        // The rounds worked on copies, because the state from before the block is added to their
        // result. That sum is the starting state of the next block.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

Sha256BlockFunction Sha256AcceleratedBlocks() {
#ifdef VORKAL_SHA256_X86
    // The language runs this initialisation once, even when several threads arrive together.
    static const Sha256BlockFunction accelerated =
        HasShaInstructions() ? Sha256ShaInstructionBlocks : nullptr;
    return accelerated;
#else
    return nullptr;
#endif
}

Sha256TwoBlockFunction Sha256AcceleratedTwoBlocks() {
#if defined(VORKAL_SHA256_X86) && (defined(__x86_64__) || defined(_M_X64))
    // A 32-bit build gets null, and DigestsOfTwo then hashes one message after the other. Asking
    // the single-message getter makes both answers rest on the same probe.
    static const Sha256TwoBlockFunction accelerated =
        Sha256AcceleratedBlocks() ? Sha256ShaInstructionTwoBlocks : nullptr;
    return accelerated;
#else
    return nullptr;
#endif
}

} // namespace vorkal

// The block function on the x86 SHA instructions. This file alone is compiled for them, so it
// holds nothing else: any other code here could use them on a processor that lacks them.
#include "engine/medium/Sha256Blocks.h"

#ifdef VORKAL_SHA256_X86

#include <immintrin.h>

namespace vorkal {

namespace {

// The next four message words from the previous sixteen: w0 the oldest four, w3 the newest.
inline __m128i Schedule(__m128i w0, __m128i w1, __m128i w2, __m128i w3) {
    const __m128i partial = _mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4));
    return _mm_sha256msg2_epu32(partial, w3);
}

// Four rounds on message words w, starting at round t. abef and cdgh hold the working words in
// the order the instructions want.
inline void FourRounds(__m128i& abef, __m128i& cdgh, __m128i w, int t) {
    const __m128i constants =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + t));
    const __m128i kw = _mm_add_epi32(w, constants);
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, kw);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(kw, 0x0e));
}

inline __m128i LoadMessage(const uint8_t* p) {
    // The message words are big-endian.
    const __m128i byteOrder = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), byteOrder);
}

} // namespace

void Sha256ShaInstructionBlocks(uint32_t* state, const uint8_t* blocks, size_t count) {
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i startAbef = abef;
        const __m128i startCdgh = cdgh;
        __m128i w0 = LoadMessage(blocks);
        __m128i w1 = LoadMessage(blocks + 16);
        __m128i w2 = LoadMessage(blocks + 32);
        __m128i w3 = LoadMessage(blocks + 48);
        FourRounds(abef, cdgh, w0, 0);
        FourRounds(abef, cdgh, w1, 4);
        FourRounds(abef, cdgh, w2, 8);
        FourRounds(abef, cdgh, w3, 12);
        for (int t = 16; t < 64; t += 16) {
            w0 = Schedule(w0, w1, w2, w3);
            FourRounds(abef, cdgh, w0, t);
            w1 = Schedule(w1, w2, w3, w0);
            FourRounds(abef, cdgh, w1, t + 4);
            w2 = Schedule(w2, w3, w0, w1);
            FourRounds(abef, cdgh, w2, t + 8);
            w3 = Schedule(w3, w0, w1, w2);
            FourRounds(abef, cdgh, w3, t + 12);
        }
        abef = _mm_add_epi32(abef, startAbef);
        cdgh = _mm_add_epi32(cdgh, startCdgh);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

} // namespace vorkal

#endif

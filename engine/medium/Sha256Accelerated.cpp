// The block functions on the x86 SHA instructions. This file alone is compiled for them, so it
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

inline __m128i LoadMessage(const uint8_t* p) {
    // The message words are big-endian.
    const __m128i byteOrder = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), byteOrder);
}

// One message's working words, in the order the instructions want.
struct Lane {
    __m128i abef;
    __m128i cdgh;
};

// Each lane's last sixteen message words, [l][0] the oldest four.
template <int Lanes> using Words = __m128i[Lanes][4];

Lane LoadState(const uint32_t* state) {
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    return {_mm_alignr_epi8(cdab, efgh, 8), _mm_blend_epi16(efgh, cdab, 0xf0)};
}

void StoreState(const Lane& lane, uint32_t* state) {
    const __m128i feba = _mm_shuffle_epi32(lane.abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(lane.cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// Four rounds from round t on every lane, with message words w[I], made first from the
// sixteen before them when schedule is set. Each round instruction waits for the one before it
// in its own lane, so the lanes' instructions alternate: one lane's wait is spent on the
// other's work.
template <int I, int Lanes>
inline void FourRounds(Lane (&lanes)[Lanes], Words<Lanes>& words, int t, bool schedule) {
    const __m128i constants =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + t));
    __m128i kw[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        __m128i* w = words[l];
        if (schedule) {
            w[I] = Schedule(w[I], w[(I + 1) % 4], w[(I + 2) % 4], w[(I + 3) % 4]);
        }
        kw[l] = _mm_add_epi32(w[I], constants);
    }
    for (int l = 0; l < Lanes; ++l) {
        lanes[l].cdgh = _mm_sha256rnds2_epu32(lanes[l].cdgh, lanes[l].abef, kw[l]);
    }
    for (int l = 0; l < Lanes; ++l) {
        lanes[l].abef =
            _mm_sha256rnds2_epu32(lanes[l].abef, lanes[l].cdgh, _mm_shuffle_epi32(kw[l], 0x0e));
    }
}

// Runs count blocks of each lane's message, the lanes side by side.
template <int Lanes>
inline void RunBlocks(Lane (&lanes)[Lanes], const uint8_t* const (&blocks)[Lanes], size_t count) {
    for (size_t at = 0; at < count * 64; at += 64) {
        Lane start[Lanes];
        Words<Lanes> words;
        for (int l = 0; l < Lanes; ++l) {
            start[l] = lanes[l];
            for (int i = 0; i < 4; ++i) {
                words[l][i] = LoadMessage(blocks[l] + at + 16 * i);
            }
        }
        for (int t = 0; t < 64; t += 16) {
            FourRounds<0>(lanes, words, t, t > 0);
            FourRounds<1>(lanes, words, t + 4, t > 0);
            FourRounds<2>(lanes, words, t + 8, t > 0);
            FourRounds<3>(lanes, words, t + 12, t > 0);
        }
        for (int l = 0; l < Lanes; ++l) {
            lanes[l].abef = _mm_add_epi32(lanes[l].abef, start[l].abef);
            lanes[l].cdgh = _mm_add_epi32(lanes[l].cdgh, start[l].cdgh);
        }
    }
}

} // namespace

void Sha256ShaInstructionBlocks(uint32_t* state, const uint8_t* blocks, size_t count) {
    Lane lanes[1] = {LoadState(state)};
    const uint8_t* const messages[1] = {blocks};
    RunBlocks(lanes, messages, count);
    StoreState(lanes[0], state);
}

void Sha256ShaInstructionTwoBlocks(uint32_t* firstState, const uint8_t* firstBlocks,
                                   uint32_t* secondState, const uint8_t* secondBlocks,
                                   size_t count) {
    Lane lanes[2] = {LoadState(firstState), LoadState(secondState)};
    const uint8_t* const messages[2] = {firstBlocks, secondBlocks};
    RunBlocks(lanes, messages, count);
    StoreState(lanes[0], firstState);
    StoreState(lanes[1], secondState);
}

} // namespace vorkal

#endif

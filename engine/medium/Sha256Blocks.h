// The block functions behind Sha256, for its tests and benchmark to run each one directly.
// Only the standard integer headers are included: the file of the SHA instructions includes
// this one, and must hold no code but its own.
#pragma once

#include <cstddef>
#include <cstdint>

// The processors whose SHA instructions Sha256 can use.
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define VORKAL_SHA256_X86 1
#endif

namespace vorkal {

class Sha256;

// Runs the compression function over count whole 64-byte blocks (as in Sha256.h).
using Sha256BlockFunction = void (*)(uint32_t* state, const uint8_t* blocks, size_t count);

// Runs the compression function over count whole blocks of each of two messages at once.
using Sha256TwoBlockFunction = void (*)(uint32_t* firstState, const uint8_t* firstBlocks,
                                        uint32_t* secondState, const uint8_t* secondBlocks,
                                        size_t count);

// The 64 round constants, shared by every block function.
extern const uint32_t kSha256RoundConstants[64];

// Plain C++, for every processor.
void Sha256PortableBlocks(uint32_t* state, const uint8_t* blocks, size_t count);

#ifdef VORKAL_SHA256_X86
// Uses the SHA, SSSE3 and SSE4.1 instructions: call it only through Sha256AcceleratedBlocks.
void Sha256ShaInstructionBlocks(uint32_t* state, const uint8_t* blocks, size_t count);
// The same for two messages side by side: call it only through Sha256AcceleratedTwoBlocks.
void Sha256ShaInstructionTwoBlocks(uint32_t* firstState, const uint8_t* firstBlocks,
                                   uint32_t* secondState, const uint8_t* secondBlocks,
                                   size_t count);
#endif

// The function on the x86 SHA instructions, or null where this processor or this build has
// none. The processor is asked once.
Sha256BlockFunction Sha256AcceleratedBlocks();

// The two-message function on the x86 SHA instructions, or null where this processor or this
// build has none. Only 64-bit builds have it: with the eight vector registers of a 32-bit
// build, the second message's words would mostly live in memory, which was never measured.
Sha256TwoBlockFunction Sha256AcceleratedTwoBlocks();

// A hash that runs on the given block function instead of the one Sha256() picks.
Sha256 Sha256WithBlocks(Sha256BlockFunction blocks);

} // namespace vorkal

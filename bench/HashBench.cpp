// Prints how fast the engine's SHA-256 runs on its portable and on its accelerated block
// function, beside memcpy over the same bytes: over one buffer of 256 MiB, and over 10,000
// buffers of 4 KiB each hashed as its own file. The large buffer is also hashed as the release
// list's chunks of a mebibyte, one after the other and two side by side, as a large file's copy
// hashes them. Each figure is the median of five rounds.
//
//   hash_bench
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/medium/ListedDigest.h"
#include "engine/medium/Sha256.h"
#include "engine/medium/Sha256Blocks.h"

namespace {

constexpr size_t kLargeSize = size_t(256) << 20;
constexpr size_t kSmallCount = 10000;
constexpr size_t kSmallSize = 4096;
constexpr int kRounds = 5;

// Megabytes (10^6 bytes) per second of the median round.
double MedianRate(size_t bytes, const std::function<void()>& work) {
    std::vector<double> seconds;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        seconds.push_back(elapsed.count());
    }
    std::sort(seconds.begin(), seconds.end());
    return static_cast<double>(bytes) / seconds[kRounds / 2] / 1e6;
}

void FillRandom(std::vector<uint8_t>& bytes) {
    uint64_t x = 0x9e3779b97f4a7c15u;
    for (uint8_t& byte : bytes) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        byte = static_cast<uint8_t>(x);
    }
}

struct Rates {
    double large;
    double small;
};

// Hashes the large buffer whole and each small one from a fresh start; digests receives every
// digest of the last round, to compare the two block functions.
Rates HashRates(vorkal::Sha256BlockFunction blocks, const std::vector<uint8_t>& large,
                const std::vector<uint8_t>& small, std::vector<vorkal::Sha256Digest>& digests) {
    digests.assign(kSmallCount + 1, {});
    Rates rates;
    rates.large = MedianRate(large.size(), [&] {
        vorkal::Sha256 hash = vorkal::Sha256WithBlocks(blocks);
        hash.Update(large.data(), large.size());
        digests[kSmallCount] = hash.Final();
    });
    rates.small = MedianRate(small.size(), [&] {
        for (size_t i = 0; i < kSmallCount; ++i) {
            vorkal::Sha256 hash = vorkal::Sha256WithBlocks(blocks);
            hash.Update(small.data() + i * kSmallSize, kSmallSize);
            digests[i] = hash.Final();
        }
    });
    return rates;
}

} // namespace

int main() {
    std::vector<uint8_t> large(kLargeSize);
    std::vector<uint8_t> small(kSmallCount * kSmallSize);
    FillRandom(large);
    FillRandom(small);
    std::vector<uint8_t> largeCopy(kLargeSize);
    std::vector<uint8_t> smallCopy(small.size());

    std::printf("MB/s (10^6 bytes a second), median of %d rounds\n", kRounds);
    std::printf("%-20s %16s %16s\n", "", "1 x 256 MiB", "10000 x 4 KiB");

    std::vector<vorkal::Sha256Digest> portableDigests;
    const Rates portable = HashRates(vorkal::Sha256PortableBlocks, large, small, portableDigests);
    std::printf("%-20s %16.1f %16.1f\n", "portable SHA-256", portable.large, portable.small);

    int result = 0;
    if (const vorkal::Sha256BlockFunction accelerated = vorkal::Sha256AcceleratedBlocks()) {
        std::vector<vorkal::Sha256Digest> acceleratedDigests;
        const Rates rates = HashRates(accelerated, large, small, acceleratedDigests);
        std::printf("%-20s %16.1f %16.1f\n", "accelerated SHA-256", rates.large, rates.small);
        if (acceleratedDigests != portableDigests) {
            std::printf("the accelerated digests differ from the portable ones\n");
            result = 1;
        }
    } else {
        std::printf("%-20s %16s %16s\n", "accelerated SHA-256", "absent", "absent");
    }

    const size_t chunks = kLargeSize / vorkal::kDigestChunk;
    std::vector<vorkal::Sha256Digest> alone(chunks);
    std::vector<vorkal::Sha256Digest> paired(chunks);
    const double chunksAlone = MedianRate(large.size(), [&] {
        for (size_t i = 0; i < chunks; ++i) {
            alone[i] = vorkal::ListedDigest::OfChunk(large.data() + i * vorkal::kDigestChunk,
                                                     vorkal::kDigestChunk);
        }
    });
    const double chunksPaired = MedianRate(large.size(), [&] {
        for (size_t i = 0; i < chunks; i += 2) {
            const std::array<vorkal::Sha256Digest, 2> two =
                vorkal::ListedDigest::OfTwoChunks(large.data() + i * vorkal::kDigestChunk,
                                                  large.data() + (i + 1) * vorkal::kDigestChunk);
            paired[i] = two[0];
            paired[i + 1] = two[1];
        }
    });
    std::printf("%-20s %16.1f %16s\n", "chunks one by one", chunksAlone, "-");
    std::printf("%-20s %16.1f %16s\n", "chunks two at once", chunksPaired, "-");
    if (paired != alone) {
        std::printf("the chunks' digests differ when hashed two at once\n");
        result = 1;
    }

    const double copyLarge = MedianRate(
        large.size(), [&] { std::memcpy(largeCopy.data(), large.data(), large.size()); });
    const double copySmall = MedianRate(small.size(), [&] {
        for (size_t i = 0; i < kSmallCount; ++i) {
            std::memcpy(smallCopy.data() + i * kSmallSize, small.data() + i * kSmallSize,
                        kSmallSize);
        }
    });
    std::printf("%-20s %16.1f %16.1f\n", "memcpy", copyLarge, copySmall);
    // Reads the copies, so that no copy can be left out as unused.
    if (largeCopy != large || smallCopy != small) {
        std::printf("a copy differs from its source\n");
        result = 1;
    }
    return result;
}

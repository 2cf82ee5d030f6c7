// The small product the fault tests install, on the fake and on the real system alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace vorkal::test {

// Bytes that differ from file to file and from offset to offset, so a block that is lost,
// copied twice or put at the wrong place shows up.
inline std::string Bytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

struct ProductFile {
    const char* path; // below CAB\ and below the destination
    size_t size;
};

// In the order the scan finds them; big.bin spans three blocks of the copy.
inline constexpr ProductFile kProduct[] = {
    {"a.txt", 1500},
    {"docs\\big.bin", 150000},
    {"docs\\readme.txt", 2500},
    {"z.bin", 70000},
};
inline constexpr int64_t kProductBytes = 1500 + 150000 + 2500 + 70000;

// The content of the index-th product file.
inline std::string Content(size_t index) {
    return Bytes(kProduct[index].size, static_cast<uint32_t>(index + 1));
}

} // namespace vorkal::test

/*
 * Turns a drive's byte counts into kilobytes, grouped texts and bar values. The bar is computed
 * from the truncated kilobytes, not from the bytes.
 */
#include "ui/logic/destination/DiskFigures.h"

#include <limits>

#include "ui/logic/destination/Thousands.h"

namespace vorkal::ui {

namespace {

int64_t Kilobytes(int64_t bytes) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart; -1 becomes 1
    // and then 0 KB.
    const uint64_t magnitude = bytes < 0 ? 0 - static_cast<uint64_t>(bytes) : bytes;
    return static_cast<int64_t>(magnitude / 1024);
}

} // namespace

uint8_t DriveNumber(const std::string& folder) {
    const auto first = static_cast<uint8_t>(folder.empty() ? 0 : folder[0]);
    return static_cast<uint8_t>(first - 64);
}

BarValues UsedShareBar(int64_t total, int64_t free) {
    int64_t used = total - free;
    if (used < 0) {
        used = 0;
    }
    if (used > total) {
        used = total;
    }
    // A total of 3000000000 with 1000000000 used becomes 1500000000 and 500000000 after one
    // halving.
    while (total > std::numeric_limits<int32_t>::max()) {
        total /= 2;
        used /= 2;
    }
    return {static_cast<int32_t>(total), static_cast<int32_t>(used)};
}

DiskFigures ComputeDiskFigures(int64_t freeBytes, int64_t totalBytes) {
    DiskFigures figures;
    figures.freeKb = Kilobytes(freeBytes);
    figures.totalKb = Kilobytes(totalBytes);
    figures.totalText = GroupThousands(std::to_string(figures.totalKb));
    figures.freeText = GroupThousands(std::to_string(figures.freeKb));
    figures.bar = UsedShareBar(figures.totalKb, figures.freeKb);
    return figures;
}

} // namespace vorkal::ui

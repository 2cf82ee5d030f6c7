// What the folder chooser shows about a drive: total and free kilobytes and the used-share bar.
#pragma once

#include <cstdint>
#include <string>

namespace vorkal::ui {

// The drive number the platform's space queries take for the drive of a folder: the code of its
// first character minus 64 in 8-bit arithmetic (C is 3); the query adds the 64 back.
uint8_t DriveNumber(const std::string& folder);

// Maximum and position of a bar that shows used of total. The bar counts in signed 32 bits, so
// both values are halved together until the total fits; the share stays right on any drive.
struct BarValues {
    int32_t maximum = 0;
    int32_t position = 0;
};
BarValues UsedShareBar(int64_t total, int64_t free);

struct DiskFigures {
    int64_t totalKb = 0;
    int64_t freeKb = 0;
    std::string totalText; // grouped in thousands
    std::string freeText;
    BarValues bar;
};

// From the platform's byte counts, which are -1 when the query failed: absolute values divided by
// 1024 with truncation, so a failed query shows 0 and an empty bar.
DiskFigures ComputeDiskFigures(int64_t freeBytes, int64_t totalBytes);

} // namespace vorkal::ui

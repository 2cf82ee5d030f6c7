// The progress bar counts thousands of bytes: a byte count divided by 1000 in floating point
// and rounded to the nearest integer, ties to even. When the total would not fit the bar's
// signed 32-bit range that way, the unit doubles until it does, so the bar still runs from 0 to
// its maximum.
#pragma once

#include <cstdint>

namespace vorkal {

class ProgressScale {
  public:
    explicit ProgressScale(int64_t totalBytes);
    int32_t Maximum() const { return maximum_; }
    int32_t Position(int64_t bytes) const;
    double Unit() const { return unit_; } // bytes per step of the bar

  private:
    double unit_ = 1000.0;
    int32_t maximum_ = 0;
};

} // namespace vorkal

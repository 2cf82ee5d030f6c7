#include "engine/copy/Progress.h"

#include <cmath>
#include <limits>

namespace vorkal {

namespace {

// Rounds to nearest with ties to even, the default floating-point rounding.
double Steps(int64_t bytes, double unit) {
    return std::nearbyint(static_cast<double>(bytes) / unit);
}

constexpr double kLargest = std::numeric_limits<int32_t>::max();

} // namespace

ProgressScale::ProgressScale(int64_t totalBytes) {
    while (Steps(totalBytes, unit_) > kLargest) {
        unit_ *= 2;
    }
    maximum_ = static_cast<int32_t>(Steps(totalBytes, unit_));
}

int32_t ProgressScale::Position(int64_t bytes) const {
    const double steps = Steps(bytes, unit_);
    return steps > kLargest ? maximum_ : static_cast<int32_t>(steps);
}

} // namespace vorkal

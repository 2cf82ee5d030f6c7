/*
 * Keeps position_ between 0 and maximum_ by clamping in both setters, and works out the percentage
 * when asked.
 */
#include "ui/logic/progress/GaugeModel.h"

#include <cstdio>
#include <limits>

#include "engine/core/InstallError.h"
#include "engine/core/Texts.h"

namespace vorkal::ui {

void GaugeModel::SetMaximum(int32_t maximum) {
    // Checked before anything is stored, so a refused maximum leaves both values as they were.
    if (maximum < 0) {
        char text[96];
        std::snprintf(text, sizeof text, text::kGaugeRange, 0, std::numeric_limits<int32_t>::max());
        throw InstallError(ErrorKind::System, "", text);
    }
    maximum_ = maximum;
    if (position_ > maximum_) {
        position_ = maximum_;
    }
}

void GaugeModel::SetPosition(int32_t position) {
    if (position < 0) {
        position = 0;
    }
    position_ = position > maximum_ ? maximum_ : position;
}

int GaugeModel::Percent() const {
    if (maximum_ == 0) {
        return 0;
    }
    // Widened before multiplying: position 30000000 times 100 is 3000000000, too much for 32
    // signed bits.
    return static_cast<int>(int64_t{position_} * 100 / maximum_);
}

std::string GaugeModel::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", Percent());
    return text;
}

} // namespace vorkal::ui

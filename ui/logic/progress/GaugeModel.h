// The value side of a progress bar: maximum, position and the percentage text it shows.
#pragma once

#include <cstdint>
#include <string>

namespace vorkal::ui {

class GaugeModel {
  public:
    // Throws InstallError "Value must be between 0 and 2147483647" for a maximum below 0.
    // A position above the new maximum comes down to it.
    void SetMaximum(int32_t maximum);
    // Kept between 0 and the maximum.
    void SetPosition(int32_t position);

    int32_t Maximum() const { return maximum_; }
    int32_t Position() const { return position_; }
    // Whole percent of position to maximum, truncated; 0 when the maximum is 0.
    int Percent() const;
    // The percentage as the bar writes it, e.g. "42%".
    std::string Text() const;

  private:
    int32_t maximum_ = 100;
    int32_t position_ = 0;
};

} // namespace vorkal::ui

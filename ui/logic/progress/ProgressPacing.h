// When the progress screen draws what the run reports. The bar and the file caption reach the
// screen at most every kProgressRefreshMs: under Wine each repaint of a colour-keyed window
// costs more than copying many small files, and five frames a second still show the copy
// moving. An update that comes sooner waits, and the next one that may be drawn replaces it;
// the last position is drawn at once, and a run that fails shows the update it stopped at.
// Times are milliseconds of the system's tick count, which wraps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorkal::ui {

inline constexpr uint32_t kProgressRefreshMs = 200;

// What the screen draws: the bar's position and the file caption.
struct ProgressFrame {
    int32_t position = 0;
    std::string caption;
    // The last position: painted before the call returns, since the steps after the copy look
    // at no events.
    bool paintNow = false;
};

class ProgressPacing {
  public:
    // The run's bar goes up to maximum.
    void Start(int32_t maximum) { maximum_ = maximum; }
    // The run reached position at now; what to draw now, if anything.
    std::optional<ProgressFrame> Update(int32_t position, const std::string& caption, uint32_t now);
    // The run ended with an error at now: the update still waiting, if any.
    std::optional<ProgressFrame> Flush(uint32_t now);

  private:
    std::optional<ProgressFrame> Take(uint32_t now);

    int32_t maximum_ = 0;
    std::optional<ProgressFrame> waiting_;
    uint32_t lastDrawn_ = 0;
};

} // namespace vorkal::ui

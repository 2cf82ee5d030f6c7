// The focus mark of a screen whose drawn buttons take the keyboard: the dotted frame of the
// system's focus, drawn inside the hot-spot that has the focus. Added after every other control,
// it lies on top.
#pragma once

#include <optional>

#include "ui/kit/Controls.h"

namespace vorkal::ui {

class FocusMarkControl : public Control {
  public:
    FocusMarkControl(SkinnedForm& owner, ScreenId screen);
    void Paint(HDC dc) override;

    std::optional<HotSpotId> Marked() const { return marked_; }
    std::optional<HotSpotId> FocusedHotSpot() const override { return marked_; }
    // Moves the mark to the hot-spot, or takes it away.
    void Mark(std::optional<HotSpotId> id);

  private:
    ScreenId screen_;
    std::optional<HotSpotId> marked_;
};

} // namespace vorkal::ui

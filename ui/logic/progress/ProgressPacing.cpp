#include "ui/logic/progress/ProgressPacing.h"

namespace vorkal::ui {

std::optional<ProgressFrame> ProgressPacing::Update(int32_t position, const std::string& caption,
                                                    uint32_t now) {
    waiting_ = ProgressFrame{position, caption, false};
    // The last file is always shown, so the full bar stays during the steps after the copy.
    if (position >= maximum_) {
        waiting_->paintNow = true;
        return Take(now);
    }
    // Unsigned, so the time since the last drawing is right across the tick's wrap too.
    if (now - lastDrawn_ >= kProgressRefreshMs) {
        return Take(now);
    }
    return std::nullopt;
}

std::optional<ProgressFrame> ProgressPacing::Flush(uint32_t now) {
    return waiting_ ? Take(now) : std::nullopt;
}

std::optional<ProgressFrame> ProgressPacing::Take(uint32_t now) {
    std::optional<ProgressFrame> frame = std::move(waiting_);
    waiting_.reset();
    lastDrawn_ = now;
    return frame;
}

} // namespace vorkal::ui

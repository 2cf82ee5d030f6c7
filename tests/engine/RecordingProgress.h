// An InstallProgress that writes down every call as one line, so a test can compare the whole
// sequence the run drove the screen through.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/InstallState.h"

namespace vorkal {

class RecordingProgress : public InstallProgress {
  public:
    std::vector<std::string> calls;
    std::function<void()> onPump; // runs inside PumpEvents, as a screen handler would

    void PumpEvents() override {
        calls.push_back("PumpEvents");
        if (onPump) {
            onPump();
        }
    }
    void ShowNotice(const std::string& text, NoticeKind kind) override {
        calls.push_back(
            std::string(kind == NoticeKind::Information ? "Information: " : "Warning: ") + text);
    }
    void HideNavigation() override { calls.push_back("HideNavigation"); }
    void ShowProgress(int32_t maximum) override {
        calls.push_back("ShowProgress " + std::to_string(maximum));
    }
    void UpdateProgress(int32_t position, const std::string& caption) override {
        calls.push_back("UpdateProgress " + std::to_string(position) + " " + caption);
    }
    void ShowFinished(uint8_t windowsMajor) override {
        calls.push_back("ShowFinished " + std::to_string(windowsMajor));
    }
    void ShowOutcome(const std::string& text) override { calls.push_back("Outcome: " + text); }
};

} // namespace vorkal

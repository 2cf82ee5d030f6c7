/*
 * Replays timed runs against ProgressPacing and checks which positions are drawn, when, and with
 * which caption. Each case starts a fresh pacer and feeds it steps in order, since every answer
 * depends on the steps before it. Ticks are plain numbers, so no test waits for real time.
 */
#include "ui/logic/progress/ProgressPacing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorkal::ui {
namespace {

constexpr int32_t kMaximum = 100;

// One call of the run: an update to a position, or the run failing (no position), at a tick,
// and the position drawn as a result, with whether it is painted at once.
struct Step {
    std::optional<int32_t> position;
    uint32_t now;
    std::optional<int32_t> drawn;
    bool paintNow = false;
};

struct PacingCase {
    std::string name;
    std::vector<Step> steps;
};

class ProgressPacingTest : public testing::TestWithParam<PacingCase> {};

TEST_P(ProgressPacingTest, DrawsWhatTheRuleAllowsWhenItAllowsIt) {
    ProgressPacing pacing;
    pacing.Start(kMaximum);
    int index = 0;
    for (const Step& step : GetParam().steps) {
        // Numbering captions by step shows which update was drawn. A failure brings no caption, so
        // one at step 2 that draws must show file1; the waiting update therefore has to be the
        // step directly before it.
        const std::string caption = "file" + std::to_string(index);
        const std::optional<ProgressFrame> frame =
            step.position ? pacing.Update(*step.position, caption, step.now)
                          : pacing.Flush(step.now);
        // Must stop the test on a mismatch, because step.drawn is dereferenced below.
        ASSERT_EQ(frame.has_value(), step.drawn.has_value()) << "step " << index;
        if (frame) {
            EXPECT_EQ(frame->position, *step.drawn) << "step " << index;
            EXPECT_EQ(frame->paintNow, step.paintNow) << "step " << index;
            // The caption drawn is the one that came with the position drawn.
            EXPECT_EQ(frame->caption,
                      "file" + std::to_string(step.drawn == step.position ? index : index - 1))
                << "step " << index;
        }
        ++index;
    }
}

// Both are empty optionals; the two names only tell a missing position from a missing drawing in
// the table.
const std::optional<int32_t> kFailure;
const std::optional<int32_t> kNothing;

// The rows fix the interval at 200 ticks: after a drawing at 5000, 5199 waits and 5200 draws.
// Across the wrap, 0x48 - 0xFFFFFF80 is 200 in unsigned arithmetic, while 0x47 gives 199.
INSTANTIATE_TEST_SUITE_P(
    Runs, ProgressPacingTest,
    testing::Values(
        PacingCase{"TheFirstUpdateShows", {{1, 5000, 1}}},
        PacingCase{"TheLastPositionShowsAtOnceAndIsPaintedAtOnce",
                   {{10, 5000, 10}, {kMaximum, 5001, kMaximum, true}}},
        PacingCase{"AnUpdateRightAfterAShownOneWaits",
                   {{10, 5000, 10}, {11, 5050, kNothing}, {12, 5199, kNothing}, {13, 5200, 13}}},
        PacingCase{"AWaitingUpdateShowsWhenTheRunFails",
                   {{10, 5000, 10}, {11, 5050, kNothing}, {kFailure, 5060, 11}}},
        PacingCase{"AFailureWithNothingWaitingDrawsNothing",
                   {{10, 5000, 10}, {kFailure, 5010, kNothing}}},
        PacingCase{"AFailureDrawsTheWaitingUpdateOnce",
                   {{10, 5000, 10},
                    {11, 5050, kNothing},
                    {kFailure, 5060, 11},
                    {kFailure, 5070, kNothing}}},
        PacingCase{"AFlushCountsAsADrawing",
                   {{10, 5000, 10},
                    {11, 5050, kNothing},
                    {kFailure, 5150, 11},
                    {12, 5300, kNothing},
                    {13, 5350, 13}}},
        PacingCase{"TheTickCountWraps",
                   {{10, 0xFFFFFF80u, 10},
                    {11, 0xFFFFFFF0u, kNothing},
                    {12, 0x47, kNothing},
                    {13, 0x48, 13}}}),
    [](const testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

} // namespace
} // namespace vorkal::ui

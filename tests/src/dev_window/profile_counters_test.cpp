#include "debug/profile_counters.hpp"

#include <gtest/gtest.h>

#include "debug/imgui_sdl.hpp"

namespace zelk::debug {
namespace {

class ProfileCountersShown : public ::testing::Test {
  protected:
    void TearDown() override { set_developer_window_shown(false); }
};

// A run is timed by how the window stood when it began; the audio thread's, the scene workers'
// and the mirror's switch follows the window.
TEST_F(ProfileCountersShown, OnlyRunsBegunWhileShownCount) {
    TimedCounter counter;
    std::atomic<std::uint32_t>& steps = profile_counters().fixed_steps;
    const std::uint32_t steps_before = steps.load();
    set_developer_window_shown(false);
    EXPECT_EQ(profiler_switch().load(), 0);
    { const TimedRun run(counter); }
    count_fixed_step();
    EXPECT_EQ(counter.runs.load(), 0u);
    EXPECT_EQ(counter.nanoseconds.load(), 0u);
    EXPECT_EQ(steps.load(), steps_before);

    set_developer_window_shown(true);
    EXPECT_EQ(profiler_switch().load(), 1);
    {
        const TimedRun run(counter);
        set_developer_window_shown(false);  // hidden mid-run: the run still counts
    }
    set_developer_window_shown(true);
    { const TimedRun run(counter); }
    count_fixed_step();
    EXPECT_EQ(counter.runs.load(), 2u);
    EXPECT_EQ(steps.load(), steps_before + 1);
}

}  // namespace
}  // namespace zelk::debug

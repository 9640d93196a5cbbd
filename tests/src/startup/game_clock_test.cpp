// The game clock: from 65,536, frozen values, the wrap, and the closing wait.
#include <gtest/gtest.h>

#include <thread>

#include "shell/window/game_clock.hpp"
#include "zelk/test/fresh_program.hpp"

namespace zelk {
namespace {

// The clock starts at the process's first reading.
TEST(GameClock, StartsAt65536AndRuns) {
    zelk::test::in_fresh_program([] {
        ClockRecord clock;
        const std::uint32_t first = system::milliseconds(clock);
        EXPECT_GE(first, 65536u);
        EXPECT_LT(first, 65536u + 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_GE(system::milliseconds(clock) - first, 25u);
    });
}

TEST(GameClock, HoldsWhileFrozen) {
    ClockRecord clock;
    system::freeze_clock(clock, 1234);
    EXPECT_EQ(system::milliseconds(clock), 1234u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(system::milliseconds(clock), 1234u);
    system::freeze_clock(clock, std::nullopt);
    EXPECT_GE(system::milliseconds(clock), 65536u);
}

TEST(GameClock, ConvertsAndWrapsIn32Bits) {
    EXPECT_EQ(system::elapsed_milliseconds(2, 345'678'901), 2345u);
    EXPECT_EQ(system::elapsed_milliseconds(-1, 0), 0u);
    EXPECT_EQ(system::elapsed_milliseconds(0, -5), 0u);
    // 4,294,967.296 s is 2^32 ms: the count starts again from 0.
    EXPECT_EQ(system::elapsed_milliseconds(4'294'967, 296'000'000), 0u);
    EXPECT_EQ(system::clock_base + system::elapsed_milliseconds(4'294'967, 295'000'000) - 65535u, 0u);
}

// With a fixed frame time the clock stands still however long the machine takes, moves on by the
// step with each frame shown and by what a wait sleeps, and a frozen value still holds; set back to
// 0, the monotonic clock runs it again.
TEST(GameClock, AFixedFrameTimeMovesOnlyWithFramesAndWaits) {
    ClockRecord clock;
    system::set_fixed_frame_time(16);
    const std::uint32_t start = system::milliseconds(clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(system::milliseconds(clock), start);
    system::frame_shown();
    system::frame_shown();
    EXPECT_EQ(system::milliseconds(clock) - start, 32u);
    system::wait_slept(10);
    EXPECT_EQ(system::milliseconds(clock) - start, 42u);
    system::freeze_clock(clock, 1234);
    system::frame_shown();
    EXPECT_EQ(system::milliseconds(clock), 1234u);
    system::freeze_clock(clock, std::nullopt);
    EXPECT_EQ(system::milliseconds(clock) - start, 58u);
    system::set_fixed_frame_time(0);
    system::frame_shown();
    system::wait_slept(10);
    const std::uint32_t running = system::milliseconds(clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(system::milliseconds(clock) - running, 25u);
}

}  // namespace
}  // namespace zelk

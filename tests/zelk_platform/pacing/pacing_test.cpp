#include "zelk/platform/pacing/pacing.hpp"

#include "zelk/base/error.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

namespace zelk::pacing {
namespace {

std::uint64_t fake_now = 0;
std::vector<std::uint64_t> sleeps;

std::uint64_t read_fake() {
    return fake_now;
}
void record_sleep(std::uint64_t ns) {
    sleeps.push_back(ns);
    fake_now += ns;
}

class Pacing : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_now = 1'000'000'000;
        sleeps.clear();
        set_clock({read_fake, record_sleep});
        reset();
        PacingInputs& in = inputs();
        in.frame_limit = 0;
        in.refresh = 60.0;
        in.vsync = false;
        in.headless = false;
        in.smooth_frames = true;
        in.race_high_rate = false;
        in.speed_factor = 1;
    }
    void TearDown() override { set_clock(system_clock()); }
};

TEST(FramePeriod, EdgeCases) {
    struct Case {
        std::uint32_t limit;
        double refresh;
        bool vsync, high;
        std::optional<std::uint64_t> period;
    } cases[] = {
        {1, 60, false, false, std::nullopt},  {0, 60, true, false, std::nullopt},
        {2, 60, false, false, 1'000'000'000}, {3, 60, false, false, 1'000'000'000},
        {252, 60, false, false, 10'000'000},  {252, 60, false, true, 4'000'000},
        {0, 144, false, false, 13'888'889},   {0, 20, false, false, 16'666'667},
        {0, 1500, false, false, 16'666'667},  {0, 0, false, false, 16'666'667},
        {0, 144, false, true, 6'944'444},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_period_ns(c.limit, c.refresh, c.vsync, c.high), c.period)
            << c.limit << " " << c.refresh;
    }
}

TEST_F(Pacing, OffAndVsyncNeverSleepAndClearTheDeadline) {
    pace_frame();
    ASSERT_TRUE(deadline_ns());
    inputs().frame_limit = 1;
    pace_frame();
    EXPECT_FALSE(deadline_ns());
    inputs().frame_limit = 0;
    inputs().vsync = true;
    pace_frame();
    EXPECT_FALSE(deadline_ns());
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(Pacing, TheCapNeedsBothHighRateFlags) {
    inputs().frame_limit = 252;
    pace_frame();  // starts the grid at now, no sleep
    pace_frame();
    inputs().race_high_rate = true;
    pace_frame();
    ASSERT_EQ(sleeps, (std::vector<std::uint64_t>{10'000'000, 4'000'000}));
}

TEST_F(Pacing, LateFramesShortenTheSleepOrRestartTheGrid) {
    const std::uint64_t period = 16'666'667;
    pace_frame();
    EXPECT_TRUE(sleeps.empty());  // the first frame starts the grid
    pace_frame();
    ASSERT_EQ(sleeps.back(), period);
    // Half a period of work: the rest of the period is slept.
    fake_now += period / 2;
    pace_frame();
    EXPECT_EQ(sleeps.back(), period - period / 2);
    // 1.5 periods of work: the deadline moves on one period, already past, so no sleep.
    const std::uint64_t before = *deadline_ns();
    fake_now += period + period / 2;
    const std::size_t slept = sleeps.size();
    pace_frame();
    EXPECT_EQ(sleeps.size(), slept);
    EXPECT_EQ(deadline_ns(), before + period);
    // The next frame, on time again, sleeps what is left of its period on the old grid.
    pace_frame();
    EXPECT_EQ(sleeps.back(), before + 2 * period - (fake_now - sleeps.back()));
    // Two periods late: no sleep, the grid starts at now.
    fake_now = *deadline_ns() + 2 * period;
    pace_frame();
    EXPECT_EQ(deadline_ns(), fake_now);
    EXPECT_EQ(sleeps.size(), slept + 1);
}

TEST_F(Pacing, HeadlessFramesAreNeverPacedNorTouchTheDeadline) {
    inputs().headless = true;
    for (int i = 0; i < 3; ++i) pace_frame();
    EXPECT_TRUE(sleeps.empty());
    EXPECT_FALSE(deadline_ns());
}

TEST_F(Pacing, TheHostSpeedFactorDividesThePeriod) {
    inputs().frame_limit = 2;
    inputs().speed_factor = 3;
    pace_frame();
    pace_frame();
    EXPECT_EQ(sleeps.back(), 333'333'333u);
    inputs().speed_factor = 0;  // a division by zero: the fatal path, the pacer still usable after
    EXPECT_THROW(pace_frame(), Panic);
    inputs().speed_factor = 1;
    pace_frame();
    EXPECT_EQ(sleeps.back(), 1'000'000'000u);
}

TEST(PacingSleep, TheBuiltInSleepWaitsOnTheMonotonicClock) {
    const Clock clock = system_clock();
    const std::uint64_t before = clock.now_ns();
    clock.sleep_ns(2'000'000);
    EXPECT_GE(clock.now_ns() - before, 2'000'000u);
}

void ignore_signal(int) {}

// Signals that land during the sleep cut clock_nanosleep short (EINTR); the sleep goes on with
// what is left, so the whole time still passes.
TEST(PacingSleep, SignalsDoNotCutTheSleepShort) {
    struct sigaction quiet {
    }, kept{};
    quiet.sa_handler = ignore_signal;
    sigemptyset(&quiet.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &quiet, &kept), 0);
    const pthread_t sleeper = pthread_self();
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        while (!done.load()) {
            pthread_kill(sleeper, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const Clock clock = system_clock();
    const std::uint64_t before = clock.now_ns();
    clock.sleep_ns(40'000'000);
    const std::uint64_t slept = clock.now_ns() - before;
    done = true;
    interrupter.join();
    sigaction(SIGUSR1, &kept, nullptr);
    EXPECT_GE(slept, 40'000'000u);
}

}  // namespace
}  // namespace zelk::pacing

// The race frame's frame-rate measure: the clock read once in sixteen frames, the rate over the
// last sixteen, and a clock that goes backwards leaving the rate as it was.
#include "scene/drawing/frame_rate.hpp"

#include <gtest/gtest.h>

namespace zelk::race {
namespace {

TEST(FrameRate, MeasuredOnceInSixteenFramesWhileTheClockMovesOn) {
    FrameRateState state;
    FrameRateRecord record;
    std::uint64_t now = 1'000'000'000;
    int reads = 0;
    const auto clock = [&]() -> std::optional<std::uint64_t> {
        ++reads;
        return now;
    };
    for (int frame = 1; frame <= 15; ++frame) EXPECT_FALSE(measure_frame_rate(state, clock, record).measured);
    EXPECT_EQ(reads, 0);
    const auto first = measure_frame_rate(state, clock, record);
    EXPECT_TRUE(first.measured);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(first.previous, 0u);

    now += 250'000'000;  // 16 frames in a quarter second
    for (int frame = 1; frame <= 16; ++frame) (void)measure_frame_rate(state, clock, record);
    EXPECT_EQ(record.rate, 64.0f);
    EXPECT_EQ(record.measure, 250'000'000u);
    EXPECT_EQ(record.clock_low, static_cast<std::uint32_t>(now));

    now -= 1;  // a clock that goes backwards leaves the rate
    for (int frame = 1; frame <= 16; ++frame) (void)measure_frame_rate(state, clock, record);
    EXPECT_EQ(record.rate, 64.0f);
    EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace zelk::race

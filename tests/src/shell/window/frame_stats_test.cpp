/*
 * Feeds known counts into the shared frame and renderer counters and checks the text lines built
 * from them. Time is passed in as nanoseconds, so no test waits on a clock. The first test goes
 * through one window's start, its report and the window after it, in that order, since each call
 * depends on where the last window began. Both tests set the maxima to zero first, because the
 * counters outlive a single test.
 */
#include "shell/frame/frame_stats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::shell {
namespace {

constexpr std::uint64_t second = 1'000'000'000;

TEST(FrameStats, FourLinesEveryFiveSecondsOrMore) {
    forget_stats_window();
    FrameCounters& frames = frame_counters();
    RendererCounters& counters = renderer_counters();
    const std::uint64_t start = 1000 * second;
    EXPECT_TRUE(frame_stats_lines(start, 100, 100).empty());  // the first call only starts the window

    frames.frames_shown += 300;
    counters.fans += 40;
    counters.flushes += 4;
    counters.pixels += 3'000'000;  // 10,000 a frame: one screen of 100 x 100
    counters.raster_us += 500'000;
    frames.largest_interval_us = 0;
    frames.slow_intervals = 0;
    note_frame_interval(60'000);
    note_frame_interval(50'000);
    note_frame_interval(70'500);
    counters.longest_sound_gap_us = 12'340;
    counters.raster_parallel_us = 2'000'000;
    counters.raster_tile_us = 5'000'000;
    // One nanosecond short of five seconds still gives nothing; the next call, at exactly five,
    // reports.
    EXPECT_TRUE(frame_stats_lines(start + 5 * second - 1, 100, 100).empty());

    const std::vector<std::string> lines = frame_stats_lines(start + 5 * second, 100, 100);
    ASSERT_EQ(lines.size(), 4u);
    // 300 frames / 5 s = 60.0; 3,000,000 pixels / 300 frames / 10,000 = 1.0 screens; 500,000 us of
    // 5 s = 10%. Only 60,000 and 70,500 us count as over 50 ms.
    EXPECT_EQ(lines[0],
              "platform: the last 5.0 s: 300 frames (60.0 a second), 40 fans in 4 flushes, 1.0 screens of "
              "pixels a frame (500 ms in the rasteriser, 10%); the longest frame 70.5 ms, 2 over 50 ms; the "
              "longest gap between sound turns 12.3 ms");
    EXPECT_EQ(lines[3].rfind("platform: the rasteriser's parallel part 2000 ms, the threads in its tiles "
                             "5000 ms (2.5 threads busy on average)",
                             0),
              0u)
        << lines[3];
    EXPECT_EQ(lines[1].rfind("platform: so far ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("platform: so far ", 0), 0u);

    // The maxima were taken and the window restarted.
    EXPECT_EQ(frames.largest_interval_us.load(), 0u);
    EXPECT_EQ(frames.slow_intervals.load(), 0u);
    // The second window began at 5 s, so 9 s is only four seconds in, while 11 s closes a window
    // of 6.0 s.
    EXPECT_TRUE(frame_stats_lines(start + 9 * second, 100, 100).empty());
    const std::vector<std::string> next = frame_stats_lines(start + 11 * second, 0, 0);
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(next[0].rfind("platform: the last 6.0 s: 0 frames (0.0 a second), 0 fans in 0 flushes, 0.0 "
                            "screens",
                            0),
              0u)
        << next[0];
}

TEST(FrameStats, LongIntervalsStartPast50Ms) {
    FrameCounters& frames = frame_counters();
    frames.slow_intervals = 0;
    frames.largest_interval_us = 0;
    // The limit is exclusive: 50,000 us is not counted but 50,001 is, and the later, smaller
    // intervals leave the maximum at 60,000.
    for (std::uint64_t us : {60'000u, 50'000u, 50'001u, 10u}) note_frame_interval(us);
    EXPECT_EQ(frames.slow_intervals.load(), 2u);
    EXPECT_EQ(frames.largest_interval_us.load(), 60'000u);
}

}  // namespace
}  // namespace zelk::shell

// The frame statistics: the frame counters the frame adds to, the counters the renderers and the
// 2D quad layer keep, and the four log lines written every five seconds or more.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk::shell {

// The frame's own counters: frames presented (the frame counter), frames shown, the longest frame
// interval and the intervals of 50,001 us and more.
struct FrameCounters {
    std::atomic<std::int32_t> frame_counter{0};
    std::atomic<std::uint64_t> frames_shown{0};
    std::atomic<std::uint64_t> largest_interval_us{0};
    std::atomic<std::uint64_t> slow_intervals{0};
};
FrameCounters& frame_counters();

inline constexpr std::uint64_t slow_interval_us = 50'001;

// One frame interval: raises the longest interval and counts a slow one.
void note_frame_interval(std::uint64_t interval_us);

// Counters the renderers, the hardware backends, the 2D quad layer and the sound thread add to
// from any thread. The first group is reported as its increase since the last log; the running
// totals are reported as they stand; the last group is taken and reset by each log.
struct RendererCounters {
    // Increase since the last log.
    std::atomic<std::uint64_t> fans{0}, flushes{0}, pixels{0}, raster_us{0};
    // Running totals of the hardware backends (the game's waits for the OpenGL thread are the
    // backend's own count).
    std::atomic<std::uint64_t> read_backs{0}, read_back_us{0}, textures_sent{0}, texture_bytes{0};
    std::atomic<std::uint64_t> canvas_bytes{0}, background_bytes{0};
    std::atomic<std::uint64_t> gpu_draws{0}, draws_without_alpha_test{0}, program_switches{0};
    std::atomic<std::uint64_t> gl_busy_us{0}, gl_batching_us{0}, gl_showing_us{0};
    // Running totals of the renderer's side of the 2D quads; the quad layer keeps its own
    // counters (gfx::draw2d::quad_counters), which the third line reads beside these.
    std::atomic<std::uint64_t> flushes_with_canvas_rows{0}, gpu_flushes{0}, glyph_quads{0}, atlas_bytes{0};
    // Taken and reset by each log.
    std::atomic<std::uint64_t> raster_parallel_us{0}, raster_tile_us{0}, present_us{0}, noting_us{0};
    std::atomic<std::uint64_t> longest_sound_gap_us{0};
};
RendererCounters& renderer_counters();

inline constexpr std::uint64_t stats_period_ns = 5'000'000'000;

// The four statistics lines when five whole seconds or more have passed since the last ones
// (none on the first call, which only starts the window). The window size in pixels is the
// screen of the "screens of pixels" figure, each side at least 1.
std::vector<std::string> frame_stats_lines(std::uint64_t now_ns, std::uint32_t window_width,
                                           std::uint32_t window_height);
// Logs frame_stats_lines at the monotonic clock's time.
void log_frame_stats(std::uint32_t window_width, std::uint32_t window_height);
// Forgets the window (tests): the next call starts a new one.
void forget_stats_window();

}  // namespace zelk::shell

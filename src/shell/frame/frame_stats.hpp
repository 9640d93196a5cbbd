// The frame statistics: the frame counters the frame adds to, the counters the renderers and the
// 2D quad layer keep, and the four log lines written every five seconds or more.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw_calls/handles/render_stats.hpp"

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

// The renderers' counters are the render statistics (draw_calls/handles/render_stats.hpp).
using RendererCounters = render::RenderStats;
inline RendererCounters& renderer_counters() { return render::render_stats(); }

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

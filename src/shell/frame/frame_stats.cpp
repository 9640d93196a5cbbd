/*
 * Turns running counters into four log lines for each window of at least five seconds. The first
 * call only stores a starting reading; a later call that is due subtracts that reading from a new
 * one, formats the lines and makes the new reading the next start. Running totals are left alone
 * and compared or printed as they stand, while maxima and per-window sums are taken with
 * exchange(0), so reading them also restarts them. The window start is shared behind a mutex, and
 * the counters are atomics that other code can raise meanwhile.
 */
#include "shell/frame/frame_stats.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "render/quads/quads.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gl_stats.hpp"

namespace zelk::shell {
namespace {

// The values of the first line's counters when the window started.
struct WindowStart {
    std::uint64_t at_ns = 0;
    std::uint64_t frames = 0, fans = 0, flushes = 0, pixels = 0, raster_us = 0;
};

// An empty start means no window is open yet; the lock must be held to read or replace it.
struct StatsWindow {
    std::mutex lock;
    std::optional<WindowStart> start;
};

StatsWindow& stats_window() {
    static StatsWindow window;
    return window;
}

// The counters are loaded one after another, not as one snapshot, so figures of the same window
// can be apart by work that was counted in between.
WindowStart window_start_at(std::uint64_t now_ns) {
    const RendererCounters& counters = renderer_counters();
    return {now_ns,
            frame_counters().frames_shown.load(),
            counters.fans.load(),
            counters.flushes.load(),
            counters.pixels.load(),
            counters.raster_us.load()};
}

double ms_of(std::uint64_t us) {
    return static_cast<double>(us) / 1000.0;
}
// Whole milliseconds, rounded down: 1,999 us prints as 1.
std::uint64_t whole_ms(std::uint64_t us) {
    return us / 1000;
}
std::uint64_t kb(std::uint64_t bytes) {
    return bytes / 1024;
}

// Formats the differences between two readings. The caller must leave time between them, since the
// elapsed time is a divisor here.
std::string first_line(const WindowStart& from, const WindowStart& to, std::uint64_t screen_pixels) {
    RendererCounters& counters = renderer_counters();
    FrameCounters& frames = frame_counters();
    const double seconds = static_cast<double>(to.at_ns - from.at_ns) / 1e9;
    const std::uint64_t shown = to.frames - from.frames;
    const std::uint64_t raster_us = to.raster_us - from.raster_us;
    // Pixels drawn per frame as a multiple of the window's area; a window with no frames gives 0
    // instead of dividing by zero. With 300 frames, 288,000,000 pixels and an 800 x 600 window,
    // 960,000 pixels a frame over 480,000 is 2.0 screens.
    const double screens = shown == 0 ? 0.0
                                      : static_cast<double>(to.pixels - from.pixels) /
                                            static_cast<double>(shown) / static_cast<double>(screen_pixels);
    const double elapsed_us = static_cast<double>(to.at_ns - from.at_ns) / 1000.0;
    // The rasteriser's share of the elapsed time, cut to a whole percent: 1,250,000 us of
    // 5,000,000 us is 25.
    const auto share = static_cast<std::uint64_t>(static_cast<double>(raster_us) * 100.0 / elapsed_us);
    return fmt::format(
        "platform: the last {:.1f} s: {} frames ({:.1f} a second), {} fans in {} flushes, {:.1f} screens of "
        "pixels a frame ({} ms in the rasteriser, {}%); the longest frame {:.1f} ms, {} over 50 ms; the "
        "longest gap between sound turns {:.1f} ms",
        seconds, shown, static_cast<double>(shown) / seconds, to.fans - from.fans, to.flushes - from.flushes,
        screens, whole_ms(raster_us), share, ms_of(frames.largest_interval_us.exchange(0)),
        frames.slow_intervals.exchange(0), ms_of(counters.longest_sound_gap_us.exchange(0)));
}

// These are totals so far, not differences, so nothing is reset. Draws, draws without alpha test,
// program switches and showing time are each kept in two places and added here.
std::string backend_line() {
    const RendererCounters& c = renderer_counters();
    const render::gles::GlStats& gl = render::gles::gl_stats();
    return fmt::format(
        "platform: so far {} frames read back from the GPU ({} ms), {} textures sent up ({} KB), the canvas "
        "{} "
        "KB and the retained background {} KB; {} GPU draws ({} with no alpha test, {} program switches); "
        "the "
        "GL thread busy {} ms (batching {} ms, showing {} ms), the game waiting for it {} ms",
        c.read_backs.load(), whole_ms(c.read_back_us.load()), gl.texture_uploads.load(),
        kb(gl.texture_bytes.load()), kb(c.canvas_bytes.load()), kb(c.background_bytes.load()),
        c.gpu_draws.load() + gl.draws.load(), c.draws_without_alpha_test.load() + gl.plain_draws.load(),
        c.program_switches.load() + gl.program_changes.load(), whole_ms(gl.command_us.load()),
        whole_ms(gl.batching_us.load()), whole_ms(c.gl_showing_us.load() + gl.showing_us.load()),
        whole_ms(render::backend::gl_waits().microseconds.load()));
}

std::string quad_line() {
    const RendererCounters& c = renderer_counters();
    // Taken by value, so the figures of the quad layer in this line come from one call.
    const gfx::draw2d::QuadCounters q = gfx::draw2d::quad_counters();
    return fmt::format(
        "platform: so far {} solid quads, {} of {} GPU flushes sent canvas rows; {} glyph quads drawn, {} "
        "drawn "
        "on the canvas after being noted, {} left to the canvas (not in the atlas {}, no palette {}, atlas "
        "full "
        "{}), {} KB sent to the atlas, the atlas cleared {} times",
        q.solid_added, c.flushes_with_canvas_rows.load(), c.gpu_flushes.load(), c.glyph_quads.load(),
        q.rasterised, q.glyphs_to_pixels, q.failed_entries, q.missing_palettes, q.atlas_full,
        kb(c.atlas_bytes.load()), q.resets);
}

// Takes and clears its four counters, so a second call straight after would print only what was
// added since.
std::string times_line() {
    RendererCounters& c = renderer_counters();
    const std::uint64_t parallel = c.raster_parallel_us.exchange(0);
    const std::uint64_t tiles = c.raster_tile_us.exchange(0);
    // Time summed over the threads divided by the time of the parallel part gives the average
    // number at work: 700,000 us in tiles over 200,000 us is 3.5. With no parallel part it is 0.
    const double busy = parallel == 0 ? 0.0 : static_cast<double>(tiles) / static_cast<double>(parallel);
    return fmt::format(
        "platform: the rasteriser's parallel part {} ms, the threads in its tiles {} ms ({:.1f} threads busy "
        "on "
        "average); showing the frames {} ms; noting the fans {} ms (0 unless the debug window is open)",
        whole_ms(parallel), whole_ms(tiles), busy, whole_ms(c.present_us.exchange(0)),
        whole_ms(c.noting_us.exchange(0)));
}

}  // namespace

FrameCounters& frame_counters() {
    static FrameCounters counters;
    return counters;
}


void note_frame_interval(std::uint64_t interval_us) {
    FrameCounters& counters = frame_counters();
    std::uint64_t largest = counters.largest_interval_us.load();
    // A failed exchange reloads `largest`, so the loop ends either when this interval is stored or
    // when another thread has stored one at least as long.
    while (interval_us > largest &&
           !counters.largest_interval_us.compare_exchange_weak(largest, interval_us)) {
    }
    // The limit itself counts as slow: 50,000 us does not, 50,001 us does.
    if (interval_us >= slow_interval_us) counters.slow_intervals.fetch_add(1);
}

std::vector<std::string> frame_stats_lines(std::uint64_t now_ns, std::uint32_t window_width,
                                           std::uint32_t window_height) {
    StatsWindow& window = stats_window();
    std::lock_guard hold(window.lock);
    if (!window.start) {
        window.start = window_start_at(now_ns);
        return {};
    }
    // The first test keeps the unsigned subtraction from wrapping to a huge age when the given
    // time lies before the start.
    if (now_ns < window.start->at_ns || now_ns - window.start->at_ns < stats_period_ns) return {};
    const WindowStart now = window_start_at(now_ns);
    // Sides of 0 are taken as 1, so the area is never a zero divisor, and the product is made in
    // 64 bits.
    const std::uint64_t screen_pixels =
        std::uint64_t{std::max(window_width, 1u)} * std::uint64_t{std::max(window_height, 1u)};
    std::vector<std::string> lines{first_line(*window.start, now, screen_pixels), backend_line(), quad_line(),
                                   times_line()};
    // The same reading that closed this window opens the next, so no counted work falls between
    // two windows.
    window.start = now;
    return lines;
}

void log_frame_stats(std::uint32_t window_width, std::uint32_t window_height) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto now_ns =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // The window's lock is already released here, so the log is not written under it.
    for (const std::string& line : frame_stats_lines(now_ns, window_width, window_height)) {
        logfile::write_program_line(line);
    }
}

// Only the start is dropped; the counters keep their values.
void forget_stats_window() {
    StatsWindow& window = stats_window();
    std::lock_guard hold(window.lock);
    window.start.reset();
}

}  // namespace zelk::shell

// The render statistics: counters the renderers, the hardware backends, the 2D quad layer and the
// sound thread add to from any thread, by atomic adds only; the frame statistics read them.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::render {

// Counters the renderers, the hardware backends, the 2D quad layer and the sound thread add to
// from any thread. The first group is reported as its increase since the last log; the running
// totals are reported as they stand; the last group is taken and reset by each log.
struct RenderStats {
    // Increase since the last log: fans drawn, software frames drawn, pixels the rasteriser wrote
    // and the microseconds of rasterising.
    std::atomic<std::uint64_t> fans{0}, flushes{0}, pixels{0}, raster_us{0};
    // The microseconds of whole software frames.
    std::atomic<std::uint64_t> software_micros{0};
    // Waits for a frame still on a hardware backend, and the SDL GPU backend's frames.
    std::atomic<std::uint64_t> hardware_waits{0}, hardware_wait_micros{0};
    std::atomic<std::uint64_t> gpu_frames{0}, gpu_micros{0}, gpu_max_micros{0};
    // Running totals of the hardware backends (the game's waits for the OpenGL thread, its
    // uploads, command time and batching are the backend's own counts: gles::gl_stats).
    std::atomic<std::uint64_t> read_backs{0}, read_back_us{0};
    std::atomic<std::uint64_t> canvas_bytes{0}, background_bytes{0};
    std::atomic<std::uint64_t> gpu_draws{0}, draws_without_alpha_test{0}, program_switches{0};
    std::atomic<std::uint64_t> gl_showing_us{0};
    // Running totals of the renderer's side of the 2D quads; the quad layer keeps its own
    // counters (gfx::draw2d::quad_counters), which the third line reads beside these.
    std::atomic<std::uint64_t> flushes_with_canvas_rows{0}, gpu_flushes{0}, glyph_quads{0}, atlas_bytes{0};
    // Taken and reset by each log: the rasterising of software frames and its bands' own time.
    std::atomic<std::uint64_t> raster_parallel_us{0}, raster_tile_us{0}, present_us{0}, noting_us{0};
    std::atomic<std::uint64_t> longest_sound_gap_us{0};
    // Only growing, and only while the developer window is shown (its profiler reads them beside
    // fans, pixels and raster_us): the nanoseconds of noting triangle fans and the microseconds
    // of showing frames.
    std::atomic<std::uint64_t> noting_total_ns{0}, showing_total_us{0};
};
RenderStats& render_stats();

}  // namespace zelk::render

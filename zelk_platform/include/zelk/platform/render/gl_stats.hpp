// The OpenGL backend's running totals, added to by its two threads and read by the frame show's
// statistics line: texture uploads and their bytes, the time the GL thread spent on commands and
// the time "GL batches" spent batching (microseconds), the scene's draws (those with neither a
// clip nor an alpha test apart), its program changes and the time spent presenting; the frames
// (and those with canvas rows) and, with ZELK_GPU_TIME, the measured presents: the glFinish wait
// (total and largest) and the rest of the time from a frame's arrival to its present's end.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::render::gles {

struct GlStats {
    std::atomic<std::uint64_t> texture_uploads{0}, texture_bytes{0};
    std::atomic<std::uint64_t> command_us{0}, batching_us{0};
    std::atomic<std::uint64_t> draws{0}, plain_draws{0}, program_changes{0}, showing_us{0};
    std::atomic<std::uint64_t> frames{0}, frames_with_rows{0};
    std::atomic<std::uint64_t> measured_presents{0}, finish_wait_us{0}, finish_wait_max_us{0}, frame_rest_us{0};
};
GlStats& gl_stats();

}  // namespace zelk::render::gles

/*
 * Holds the frame flags and render settings as process-wide atomics made on first use, and derives
 * from them whether quads go to the hardware. The frame-in-flight flag itself belongs to the
 * backend.
 */
#include "render/frame_flags.hpp"

#include "zelk/platform/render/backend.hpp"

namespace zelk::render {

FrameFlags& frame_flags() {
    static FrameFlags flags;
    return flags;
}

std::atomic<std::uint32_t>& render_scale_setting() {
    static std::atomic<std::uint32_t> percent{100};
    return percent;
}

std::atomic<std::uint32_t>& anisotropy_setting() {
    static std::atomic<std::uint32_t> level{1};
    return level;
}

std::atomic<std::uint32_t>& multisampling_setting() {
    static std::atomic<std::uint32_t> count{1};
    return count;
}

std::atomic<bool>& frame_in_flight() {
    return backend::frame_in_flight();
}

void recompute_quads_to_hardware() {
    FrameFlags& f = frame_flags();
    // The result is stored, not live, so this must run again after either condition changes.
    f.quads_to_hardware.store(f.hardware_3d.load() != 0 && frame_in_flight().load() ? 1 : 0);
}

}  // namespace zelk::render

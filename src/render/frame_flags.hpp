// The frame flags shared with the backends, the frame shell and the 2D layer, and the render
// scale in force: process-wide atomics.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::render {

struct FrameFlags {
    std::atomic<std::uint8_t> hardware_3d{0};         // a hardware backend draws the 3D
    std::atomic<std::uint8_t> quads_to_hardware{0};   // hardware_3d and a frame in flight
    std::atomic<std::uint8_t> hardware_frame_drawn{0};  // the shell exchanges it for 0 when it presents
    std::atomic<std::uint32_t> frame_render_scale{100};  // percent, published at every draw
    std::atomic<std::uint8_t> frame_scene_flag{0};
    // Set while a loop draws its own background over the whole output: no washed sides then.
    std::atomic<std::uint8_t> background_suppressed{0};
    // The scale the hardware renderers draw at, in percent; 0 outside a letterboxed race frame.
    std::atomic<std::uint32_t> hardware_render_scale{0};
};
FrameFlags& frame_flags();

// The render_scale display option in percent (100 when never set).
std::atomic<std::uint32_t>& render_scale_setting();
// The anisotropic_filtering and multisampling display options as stepped (1 when never set).
std::atomic<std::uint32_t>& anisotropy_setting();
std::atomic<std::uint32_t>& multisampling_setting();

// The frame handed to a hardware backend and not yet finished or read back (the backend's flag).
std::atomic<bool>& frame_in_flight();
// Recomputes quads_to_hardware from hardware_3d and the frame in flight.
void recompute_quads_to_hardware();

}  // namespace zelk::render

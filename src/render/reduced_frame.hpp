// The reduced (or enlarged) frame of the software path: when a scene frame is drawn at a render
// scale other than 100 %, the 3D is rasterised into buffers of the scaled size, filled first from
// the target's picture, and scaled back onto the target by nearest pixel, by sharp scaling, or by
// area averaging when the scaled frame is the larger.
#pragma once

#include <array>
#include <cstdint>
#include <atomic>
#include <mutex>
#include <vector>

#include "draw_calls/states/records.hpp"

namespace zelk::render {

struct ReducedFrame {
    std::mutex lock;
    std::vector<std::uint32_t> colour;
    std::vector<float> depth;
    std::vector<std::uint8_t> depth_due;  // a flag per band: see rasteriser::RasterBand
    std::uint64_t width = 0;  // the height is the length over the width
};
ReducedFrame& reduced_frame();

// The sharp_scaling option (0 at start).
std::atomic<std::uint8_t>& sharp_scaling_setting();

// ceil(w s / 100) x ceil(h s / 100), each at least 1.
std::array<std::uint64_t, 2> reduced_size(std::uint64_t width, std::uint64_t height, std::uint32_t scale);

// New buffers (colour 0, depth 1.0) when the pixel count changed; the width is stored always.
void fit_reduced_frame(ReducedFrame& frame, std::uint64_t width, std::uint64_t height);

// Each reduced pixel takes the target pixel nearest its centre.
void fill_reduced_frame(ReducedFrame& frame, std::uint64_t height, const std::uint32_t* target, std::uint64_t pitch,
                        std::uint64_t target_width, std::uint64_t target_height);

// The drawing's vertices and draws moved into the reduced frame's coordinates.
void scale_drawing(draw_calls::NotedDrawing& drawing, std::uint64_t width, std::uint64_t height, std::uint64_t reduced_width,
                   std::uint64_t reduced_height);

// The reduced frame onto the target rows (pitch in pixels).
void scale_back(const ReducedFrame& frame, std::uint64_t reduced_height, std::uint32_t* target, std::uint64_t pitch,
                std::uint64_t width, std::uint64_t height, bool sharp);

}  // namespace zelk::render

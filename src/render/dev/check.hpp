// The entry through which every frame of the SDL GPU backend is drawn: the draw, the see-through
// report, the targets marked for a depth clear, and, while the backend keeps the check textures,
// the frame as drawn compared with the check picture, its differences logged and the first bad
// frames' pictures dumped.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/gpu/frame_draw.hpp"

namespace zelk::render::dev {

// The comparison's counters and dump folder; the process keeps one, tests make their own.
struct FrameComparison {
    std::optional<std::string> folder;  // the background-check folder
    std::atomic<std::uint64_t> checked{0}, bad{0};
};
FrameComparison& process_comparison();

// What differs between two pictures of 32-bit pixels of width w.
struct PictureDifference {
    std::uint64_t pixels = 0;
    std::uint32_t largest = 0;  // the largest byte-wise difference
    std::uint64_t x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};
PictureDifference compare_pictures(std::span<const std::uint8_t> drawn, std::span<const std::uint8_t> check,
                                   std::uint32_t width);

// Every target of the backend cleared of depth on its next use, as if newly made.
void mark_depth_clears(gpu::GpuBackend& backend);

// Draws the frame and checks it; the error of the draw or of a read-back, unchanged.
Status check_with(FrameComparison& comparison, gpu::GpuBackend& backend, gpu::GpuFrame& frame);
Status check(gpu::GpuBackend& backend, gpu::GpuFrame& frame);

}  // namespace zelk::render::dev

// The pixels that travel between the CPU and the GPU besides the frame's drawing: the canvas
// rows noted as changed (uploaded alone), and the sizes of the frame's read-back as a whole RGBA
// picture or as a Y plane with a half-size UV plane.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::sdl_gpu {

enum class ReadbackMode : std::uint8_t { Rgba, Yuv420 };

struct ReadbackShape {
    std::uint32_t width = 0, height = 0;  // the frame size, even numbers in the YUV form
    std::uint64_t bytes = 0;              // W x H x 4, or W x H x 3 / 2
    std::uint64_t uv_offset = 0;          // where the UV plane starts (YUV form)
};
ReadbackShape readback_shape(ReadbackMode mode, std::uint32_t width, std::uint32_t height);

// The synchronous read-back's destination must hold width x height x 4 bytes:
// "the canvas is smaller than the screen".
Status check_read_destination(std::size_t destination_bytes, std::uint32_t width, std::uint32_t height);

// What the canvas-row reader is given of the screen and its locked pixels.
struct CanvasRows {
    std::uint64_t pitch = 0, width = 0, rows = 0;
    std::span<const std::uint8_t> pixels;
    // The row flags the drawing threads set, with the row size they were made for; empty when none.
    std::span<std::atomic<std::uint8_t>> row_flags;
    std::uint64_t flag_row_size = 0;
};

// One flag per row, changed since the last call: the taken row flags when they fit the canvas,
// else the scan for pixels other than the untouched fill. With the canvas check on, rows found
// written but not noted are logged (at most 50 times a process).
std::vector<bool> noted_canvas_rows(const CanvasRows& canvas, bool canvas_check);

}  // namespace zelk::sdl_gpu

namespace zelk::render::canvas_rows {

inline constexpr std::uint32_t untouched_fill = 0xA5FF00FF;
// One flag per chunk of chunk_bytes: set when it holds a pixel other than the untouched fill.
std::vector<bool> touched_chunks(std::span<const std::uint8_t> pixels, std::size_t chunk_bytes);

}  // namespace zelk::render::canvas_rows

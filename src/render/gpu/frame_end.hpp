// The end of a GPU frame: the 2D drawn since the last draw put on the screen target, the kept
// larger picture composed for presentation, and the picture to present handed out.
#pragma once

#include <cstdint>
#include <vector>

#include "render/gpu/frame_draw.hpp"

namespace zelk::render::gpu {

// The picture a frame end hands out: larger colour 3 after a compose, else the screen colour,
// with a number that changes whenever the targets behind it are remade.
struct FinishedPicture {
    bool present = false;
    TextureRecord texture;
    std::uint32_t width = 0, height = 0;
    std::uint64_t generation = 0;
};

// A colour target read back whole, width x height x 4 bytes; SDL's text when it fails.
Result<std::vector<std::uint8_t>> read_back(GpuBackend& backend, const TextureRecord& colour);

// Draws the frame through the developer checks (its failure logged as "render: the frame did not finish: {why}"), then
// composes a kept larger picture into larger colour 3 (its failure logged as "render: the
// menu's larger 3D did not finish: {why}", the screen picture handed out instead).
FinishedPicture finish_frame(GpuBackend& backend, GpuFrame& frame);

}  // namespace zelk::render::gpu

// The software rasteriser: draws a frame's noted drawing into a 32-bit colour buffer and a float
// depth buffer, band by band. Pixel (x, y) is sampled at exactly (x, y); depth 0 is near, 1 far;
// written pixels keep byte 3 at 0. Results never depend on how the bands are spread over threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "zelk/core/gfx/texture_levels.hpp"

namespace zelk::render::rasteriser {

// One horizontal band: rows y0..y1 - 1 of the frame. Pixel (x, y) is colour element
// (y - y0) x colour_pitch + x and depth element (y - y0) x depth_pitch + x.
struct RasterBand {
    std::uint32_t* colour = nullptr;
    std::uint64_t colour_length = 0;
    float* depth = nullptr;
    std::uint64_t depth_length = 0;
    std::uint64_t colour_pitch = 0;
    std::uint64_t depth_pitch = 0;
    std::uint64_t frame_height = 0;
    std::uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct FrameTexture {
    std::uint32_t texture_id = 0, generation = 0;
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};

using LevelList = std::vector<gfx::TextureLevel>;
struct FrameMipEntry {
    std::uint32_t texture_id = 0, generation = 0;
    std::shared_ptr<const LevelList> levels;
};

// What every band reads: the drawing, its textures sorted by (id, generation), and the levels of
// the textures that are sampled between mip levels.
struct RasterFrame {
    const draw_calls::NotedDrawing* drawing = nullptr;
    std::vector<FrameTexture> textures;
    std::vector<FrameMipEntry> mips;
};

// The bands of a frame of `height` rows over the buffers: `band_rows` rows a band, the last band
// taking the rows left. A pixel's value never depends on the band it falls in, so however few
// the draws, the bands share the frame among the pool's workers.
inline constexpr std::uint64_t band_rows = 16;
std::vector<RasterBand> frame_bands(std::uint32_t* colour, std::uint64_t colour_pitch, float* depth,
                                    std::uint64_t width, std::uint64_t height);

// Draws every band on the data-parallel pool; returns when all are done, with the pixels each
// band wrote.
std::vector<std::uint64_t> draw_bands(const std::vector<RasterBand>& bands, const RasterFrame& frame);
// Draws every draw that can touch the band into its rows; gives the pixels written.
std::uint64_t rasterise_tile(const RasterFrame& frame, const RasterBand& band);

}  // namespace zelk::render::rasteriser

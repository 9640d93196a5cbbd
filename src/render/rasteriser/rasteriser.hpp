// The software rasteriser: draws a frame's noted drawing into a 32-bit colour buffer and a float
// depth buffer, band by band. Pixel (x, y) is sampled at exactly (x, y); depth 0 is near, 1 far;
// written pixels keep byte 3 at 0. Results never depend on how the bands are spread over threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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
    // While set, the band's depth rows stand for the far depth (1.0) whatever they hold: the
    // first draw that reaches the band fills them and clears the flag, so a frame clears only
    // the bands it draws on. None: the rows hold their depths.
    std::uint8_t* depth_due = nullptr;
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
// the draws, the bands share the frame among the pool's workers. Band i takes depth_due + i as
// its flag when `depth_due` is given (band_count(height) flags).
inline constexpr std::uint64_t band_rows = 16;
constexpr std::uint64_t band_count(std::uint64_t height) {
    return (height + band_rows - 1) / band_rows;
}
std::vector<RasterBand> frame_bands(std::uint32_t* colour, std::uint64_t colour_pitch, float* depth,
                                    std::uint64_t width, std::uint64_t height, std::uint8_t* depth_due = nullptr);

// Fills the rows of every band whose depth is due with the far depth and clears its flag.
void settle_depth(const RasterBand& band);

// Draws every band on the data-parallel pool; returns when all are done, with the pixels each
// band wrote. Given a cost for each band (the pixels it wrote in the last frame), the workers
// take the costliest bands first, so that no worker is left with a long band at the end; the
// pixels never depend on the order.
std::vector<std::uint64_t> draw_bands(const std::vector<RasterBand>& bands, const RasterFrame& frame,
                                      std::span<const std::uint64_t> costs = {});
// The lane sets a span's pixels can be shaded on: SSE2's four lanes, which every x86-64 processor
// has, and AVX2's eight. Both give the same pixels; the shader takes the widest the processor has
// unless one is chosen (the tests that hold the sets to the same pixels choose each in turn; none
// goes back to the widest).
enum class SpanLanes : std::uint8_t { Sse2 = 0, Avx2 = 1 };
bool span_lanes_available(SpanLanes lanes);
void use_span_lanes(std::optional<SpanLanes> lanes);
SpanLanes span_lanes();

// Draws every draw that can touch the band into its rows; gives the pixels written.
std::uint64_t rasterise_tile(const RasterFrame& frame, const RasterBand& band);

}  // namespace zelk::render::rasteriser

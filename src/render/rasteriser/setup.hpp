// The constants of one triangle and one row's span, shared by the band walk and the span shader.
#pragma once

#include <array>
#include <cstdint>

#include "render/rasteriser/rasteriser.hpp"
#include "render/rasteriser/texels.hpp"

namespace zelk::render::rasteriser {

// A fan vertex for rasterising: colours as floats (byte k / 255), then the position and texture
// coordinates as noted.
struct RasterVertex {
    std::array<float, 4> diffuse{}, specular{};
    float x = 0, y = 0, z = 0, rhw = 0, u = 0, v = 0;
};

enum class TexelMode : std::uint8_t { Standard = 0, ByMasks = 1, None = 2 };

struct TriangleSetup;
struct RowSetup;
// The pixel pipeline of a triangle's spans: pixels first..last (both included) of a colour row and
// a depth row; gives the pixels written.
using SpanShader = std::uint64_t (*)(const TriangleSetup&, std::uint32_t* colour_row, float* depth_row, std::uint64_t first,
                                     std::uint64_t last, const RowSetup& row);

struct TriangleSetup {
    TexelMode texel_mode = TexelMode::None;
    std::uint32_t alpha_fill = 0;
    texels::TexelSource source;
    bool wrap_by_mask = false;
    std::uint32_t column_mask = 0, row_mask = 0;
    bool shift_addressing = false;
    unsigned row_shift = 0, texel_shift = 0;
    bool clamp = false;
    bool direct_reads = false;
    RasterVertex a, b, c;
    std::array<float, 4> fog_colour{};
    float inverse_area = 0;
    std::array<float, 3> u_rhw{}, v_rhw{};
    float alpha_reference = 0;
    std::array<std::uint8_t, 3> top_left{};  // edges B->C, C->A, A->B
    draw_calls::PipelineKey key;
    SpanShader shader = nullptr;  // chosen by choose_span_shader once the rest is set up
};

// Start value at the span's first pixel and step per pixel of every interpolated quantity.
struct RowSetup {
    std::array<float, 4> diffuse{}, diffuse_step{};
    float z = 0, z_step = 0;
    float fog = 0, fog_step = 0;
    float rhw = 0, rhw_step = 0;
    float u_rhw = 0, u_rhw_step = 0;
    float v_rhw = 0, v_rhw_step = 0;
    float u = 0, u_step = 0;
    float v = 0, v_step = 0;
};

// Chooses the shader of a set-up triangle's spans, on the lane set in use: once a triangle, not once
// a span.
void choose_span_shader(TriangleSetup& setup);

// Shades pixels first..last (both included) of row y of the band; gives the pixels written.
std::uint64_t fill_tile_spans(const TriangleSetup& setup, const RasterBand& band, std::uint64_t y, std::uint64_t first,
                              std::uint64_t last, const RowSetup& row);

}  // namespace zelk::render::rasteriser

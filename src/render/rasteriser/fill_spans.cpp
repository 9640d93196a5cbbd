// The pixel pipeline of one span: depth test, colour (Gouraud or textured, nearest or bilinear),
// alpha test, fog, blending, output and the writes, in that order for every pixel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/rasteriser/setup.hpp"
#include "zelk/base/error.hpp"

namespace zelk::render::rasteriser {
namespace {

constexpr float byte_scale = 1.0f / 255.0f;

bool passes(std::uint8_t code, float value, float stored) {
    switch (code) {
        case 1: return false;
        case 2: return value < stored;
        case 3: return value == stored;
        case 4: return value <= stored;
        case 5: return value > stored;
        case 6: return value != stored;
        case 7: return value >= stored;
        default: return true;
    }
}

// A float to a 32-bit integer, saturating; NaN gives 0.
std::int32_t to_int(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

std::int64_t euclid(std::int64_t value, std::int64_t size) {
    const std::int64_t r = value % size;
    return r < 0 ? r + size : r;
}

std::int64_t address(const TriangleSetup& s, std::int64_t place, std::uint64_t size, std::uint32_t mask) {
    const auto whole = static_cast<std::int64_t>(std::max<std::uint64_t>(size, 1));
    if (s.clamp) return std::clamp<std::int64_t>(place, 0, whole - 1);
    if (s.wrap_by_mask) return place & mask;
    return euclid(place, whole);
}

std::uint32_t texel_at(const TriangleSetup& s, std::int64_t column, std::int64_t row) {
    const texels::TexelSource& src = s.source;
    const std::int64_t c = address(s, column, src.width, s.column_mask);
    const std::int64_t r = address(s, row, src.height, s.row_mask);
    std::uint32_t word = 0;
    if (s.direct_reads) {
        const std::uint64_t at = s.shift_addressing
                                     ? (static_cast<std::uint64_t>(r) << s.row_shift) +
                                           (static_cast<std::uint64_t>(c) << s.texel_shift)
                                     : static_cast<std::uint64_t>(r) * src.row_pitch +
                                           static_cast<std::uint64_t>(c) * src.bytes_per_texel;
        if (at > src.length || src.length - at < 4) panic("rasteriser: a texel past its texture");
        std::memcpy(&word, src.bytes + at, 4);
    } else {
        word = texels::read_texel(src, static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
    }
    if (s.texel_mode == TexelMode::Standard) return word | s.alpha_fill;
    return texels::convert_by_masks(word, src.masks);
}

std::uint32_t sample(const TriangleSetup& s, float u, float v) {
    if (!s.key.linear_filter) return texel_at(s, to_int(std::floor(u)), to_int(std::floor(v)));
    const float us = u - 0.5f, vs = v - 0.5f;
    const float cf = std::floor(us), rf = std::floor(vs);
    const std::int64_t c0 = to_int(cf), r0 = to_int(rf);
    const std::uint32_t fx = static_cast<std::uint32_t>(std::clamp(to_int((us - cf) * 256.0f), 0, 256));
    const std::uint32_t fy = static_cast<std::uint32_t>(std::clamp(to_int((vs - rf) * 256.0f), 0, 256));
    const std::uint32_t t00 = texel_at(s, c0, r0), t10 = texel_at(s, c0 + 1, r0);
    const std::uint32_t t01 = texel_at(s, c0, r0 + 1), t11 = texel_at(s, c0 + 1, r0 + 1);
    std::uint32_t out = 0;
    for (unsigned k = 0; k < 32; k += 8) {
        const std::uint32_t top = (((t00 >> k) & 0xFF) * (256 - fx) + ((t10 >> k) & 0xFF) * fx) >> 8;
        const std::uint32_t bottom = (((t01 >> k) & 0xFF) * (256 - fx) + ((t11 >> k) & 0xFF) * fx) >> 8;
        out |= ((top * (256 - fy) + bottom * fy) >> 8) << k;
    }
    return out;
}

float factor(std::uint8_t code, unsigned channel, const std::array<float, 4>& source,
             const std::array<float, 3>& destination) {
    switch (code) {
        case 1: return 0.0f;
        case 3: return source[channel];
        case 4: return 1.0f - source[channel];
        case 5: return source[3];
        case 6: return 1.0f - source[3];
        case 7: return 1.0f;
        case 8: return 0.0f;
        case 9: return destination[channel];
        case 10: return 1.0f - destination[channel];
        case 11: return std::min(source[3], 0.0f);
        default: return 1.0f;
    }
}

std::uint32_t output_byte(float value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::uint64_t fill_tile_spans(const TriangleSetup& s, std::uint64_t y, std::uint64_t first, std::uint64_t last,
                              const RowSetup& row) {
    if (first > last) return 0;
    const RasterBand& band = *s.band;
    const draw_calls::PipelineKey& key = s.key;
    const bool textured = s.texel_mode != TexelMode::None;
    const float width = static_cast<float>(s.source.width), height = static_cast<float>(s.source.height);
    std::uint64_t written = 0;
    for (std::uint64_t x = first; x <= last; ++x) {
        if (y < band.y0 || y >= band.y1 || x < band.x0 || x >= band.x1)
            panic("rasteriser: a place outside its tile");
        const std::uint64_t colour_at = (y - band.y0) * band.colour_pitch + x;
        const std::uint64_t depth_at = (y - band.y0) * band.depth_pitch + x;
        if (colour_at >= band.colour_length || depth_at >= band.depth_length)
            panic("rasteriser: a colour or depth index past its band");
        const float j = static_cast<float>(x - first);
        const float z = j * row.z_step + row.z;
        if (key.depth_test && !passes(key.depth_compare, z, band.depth[depth_at])) continue;

        std::array<float, 4> diffuse{};
        for (unsigned k = 0; k < 4; ++k) diffuse[k] = j * row.diffuse_step[k] + row.diffuse[k];
        std::array<float, 4> colour = diffuse;
        if (textured) {
            const float rhw = j * row.rhw_step + row.rhw;
            float u = 0, v = 0;
            if (rhw == 0.0f) {
                u = j * row.u_step + row.u;
                v = j * row.v_step + row.v;
            } else {
                const float inverse = 1.0f / rhw;
                u = (j * row.u_rhw_step + row.u_rhw) * inverse;
                v = (j * row.v_rhw_step + row.v_rhw) * inverse;
            }
            const std::uint32_t texel = sample(s, width * u, height * v);
            std::array<float, 4> t{};
            for (unsigned k = 0; k < 4; ++k) t[k] = static_cast<float>((texel >> (8 * k)) & 0xFF) * byte_scale;
            if (key.texture_blend == 0) {
                for (unsigned k = 0; k < 3; ++k) colour[k] = t[k] * diffuse[k];
                colour[3] = s.source.masks[3] != 0 ? t[3] : diffuse[3];
            } else if (key.texture_blend == 1) {
                colour = t;
            } else {
                for (unsigned k = 0; k < 4; ++k) colour[k] = t[k] * diffuse[k];
            }
        }
        if (key.alpha_test && !passes(key.alpha_compare, colour[3], s.alpha_reference)) continue;
        if (key.fog) {
            const float f = std::clamp(j * row.fog_step + row.fog, 0.0f, 1.0f);
            for (unsigned k = 0; k < 3; ++k) colour[k] = colour[k] * f + (1.0f - f) * s.fog_colour[k];
        }
        if (key.blending) {
            const std::uint32_t stored = band.colour[colour_at];
            std::array<float, 3> destination{};
            for (unsigned k = 0; k < 3; ++k)
                destination[k] = static_cast<float>((stored >> (8 * k)) & 0xFF) * byte_scale;
            std::array<float, 4> blended = colour;
            for (unsigned k = 0; k < 3; ++k) {
                blended[k] = destination[k] * factor(key.destination_blend, k, colour, destination) +
                             factor(key.source_blend, k, colour, destination) * colour[k];
            }
            colour = blended;
        }
        band.colour[colour_at] = output_byte(colour[0]) | output_byte(colour[1]) << 8 | output_byte(colour[2]) << 16;
        if (key.depth_write) band.depth[depth_at] = z;
        ++written;
    }
    return written;
}

}  // namespace zelk::render::rasteriser

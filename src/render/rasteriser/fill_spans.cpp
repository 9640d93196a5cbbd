// The pixel pipeline of one span: depth test, colour (Gouraud or textured, nearest or bilinear),
// alpha test, fog, blending, output and the writes, in that order for every pixel. The span's
// checks and the choices that hold for the whole triangle are made once before its pixels; each
// pixel's arithmetic is the same as a pixel drawn on its own.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "render/rasteriser/setup.hpp"
#include "zelk/base/error.hpp"

namespace zelk::render::rasteriser {
namespace {

constexpr float byte_scale = 1.0f / 255.0f;

#define ZELK_INLINE inline __attribute__((always_inline))

// Byte k as a float, k / 255 as the pipeline computes it (the byte as a float times 1 / 255).
const std::array<float, 256> byte_floats = [] {
    std::array<float, 256> out{};
    for (unsigned k = 0; k < 256; ++k) out[k] = static_cast<float>(k) * byte_scale;
    return out;
}();

ZELK_INLINE bool passes(std::uint8_t code, float value, float stored) {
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
ZELK_INLINE std::int32_t to_int(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

// to_int(std::floor(value)) without the library's floor where the value is inside the integers'
// range (there the truncation, one less where it went up); `whole` the floor as a float.
ZELK_INLINE std::int32_t floor_to_int(float value, float& whole) {
    if (value > -2147483648.0f && value < 2147483647.0f) [[likely]] {
        std::int32_t i = static_cast<std::int32_t>(value);
        if (value < static_cast<float>(i)) --i;
        whole = static_cast<float>(i);
        return i;
    }
    whole = std::floor(value);
    return to_int(whole);
}

// How a texel place outside the texture is brought inside it.
enum class Addressing : std::uint8_t { Clamp, Mask, Repeat };

// What the fetch of one triangle's texels needs, taken from its set-up once.
struct TexelFetch {
    const texels::TexelSource* source = nullptr;
    std::int64_t width = 1, height = 1;  // at least 1
    std::uint32_t column_mask = 0, row_mask = 0;
    std::uint64_t row_pitch = 0, bytes_per_texel = 0;
    bool direct = false, standard = false;
    std::uint32_t alpha_fill = 0;
};

template <Addressing A>
ZELK_INLINE std::int64_t address(std::int64_t place, std::int64_t whole, std::uint32_t mask) {
    if constexpr (A == Addressing::Clamp) {
        return std::clamp<std::int64_t>(place, 0, whole - 1);
    } else if constexpr (A == Addressing::Mask) {
        return place & mask;
    } else {
        const std::int64_t r = place % whole;
        return r < 0 ? r + whole : r;
    }
}

// The texel at an addressed column and row as four bytes (channel 0 low, alpha high). A direct
// read is known to lie inside the texture's bytes for every place the addressing gives.
ZELK_INLINE std::uint32_t texel_word(const TexelFetch& f, std::int64_t c, std::int64_t r) {
    std::uint32_t word = 0;
    if (f.direct) [[likely]] {
        const std::uint64_t at = static_cast<std::uint64_t>(r) * f.row_pitch + static_cast<std::uint64_t>(c) * f.bytes_per_texel;
        std::memcpy(&word, f.source->bytes + at, 4);
    } else {
        word = texels::read_texel(*f.source, static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
    }
    if (f.standard) [[likely]] return word | f.alpha_fill;
    return texels::convert_by_masks(word, f.source->masks);
}

// Two channels of each texel, 16 bits apart, mixed by weight (256 - w) : w out of 256; each
// channel's sum stays below 2^16, so neither reaches the other.
ZELK_INLINE std::uint32_t mix_pairs(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    return ((a * (256 - w) + b * w) >> 8) & 0x00FF00FF;
}

template <Addressing A, bool Linear>
ZELK_INLINE std::uint32_t sample(const TexelFetch& f, float u, float v) {
    if constexpr (!Linear) {
        float unused = 0;
        const std::int64_t c = address<A>(floor_to_int(u, unused), f.width, f.column_mask);
        const std::int64_t r = address<A>(floor_to_int(v, unused), f.height, f.row_mask);
        return texel_word(f, c, r);
    } else {
        const float us = u - 0.5f, vs = v - 0.5f;
        float cf = 0, rf = 0;
        const std::int64_t c0 = floor_to_int(us, cf), r0 = floor_to_int(vs, rf);
        const std::uint32_t fx = static_cast<std::uint32_t>(std::clamp(to_int((us - cf) * 256.0f), 0, 256));
        const std::uint32_t fy = static_cast<std::uint32_t>(std::clamp(to_int((vs - rf) * 256.0f), 0, 256));
        const std::int64_t left = address<A>(c0, f.width, f.column_mask), right = address<A>(c0 + 1, f.width, f.column_mask);
        const std::int64_t top = address<A>(r0, f.height, f.row_mask), bottom = address<A>(r0 + 1, f.height, f.row_mask);
        const std::uint32_t t00 = texel_word(f, left, top), t10 = texel_word(f, right, top);
        const std::uint32_t t01 = texel_word(f, left, bottom), t11 = texel_word(f, right, bottom);
        constexpr std::uint32_t even = 0x00FF00FF;
        const std::uint32_t top_even = mix_pairs(t00 & even, t10 & even, fx);
        const std::uint32_t top_odd = mix_pairs((t00 >> 8) & even, (t10 >> 8) & even, fx);
        const std::uint32_t bottom_even = mix_pairs(t01 & even, t11 & even, fx);
        const std::uint32_t bottom_odd = mix_pairs((t01 >> 8) & even, (t11 >> 8) & even, fx);
        return mix_pairs(top_even, bottom_even, fy) | mix_pairs(top_odd, bottom_odd, fy) << 8;
    }
}

// The blend factor of every colour channel for one code, picked once for the three.
ZELK_INLINE std::array<float, 3> factors(std::uint8_t code, const std::array<float, 4>& source,
                                         const std::array<float, 3>& destination) {
    switch (code) {
        case 1: return {0.0f, 0.0f, 0.0f};
        case 3: return {source[0], source[1], source[2]};
        case 4: return {1.0f - source[0], 1.0f - source[1], 1.0f - source[2]};
        case 5: return {source[3], source[3], source[3]};
        case 6: {
            const float f = 1.0f - source[3];
            return {f, f, f};
        }
        case 7: return {1.0f, 1.0f, 1.0f};
        case 8: return {0.0f, 0.0f, 0.0f};
        case 9: return destination;
        case 10: return {1.0f - destination[0], 1.0f - destination[1], 1.0f - destination[2]};
        case 11: {
            const float f = std::min(source[3], 0.0f);
            return {f, f, f};
        }
        default: return {1.0f, 1.0f, 1.0f};
    }
}

// std::clamp(value, 0, 1) as two instructions: maxss and minss give their second operand when
// the compare fails, as std::max(value, 0) and std::min(value, 1) give `value` (NaN, -0 kept).
ZELK_INLINE float clamp_unit(float value) {
    const __m128 v = _mm_set_ss(value);
    return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(1.0f), _mm_max_ss(_mm_setzero_ps(), v)));
}

ZELK_INLINE std::uint32_t output_byte(float value) {
    return static_cast<std::uint32_t>(clamp_unit(value) * 255.0f + 0.5f);
}

// Texel fetches of a textured span: none for Gouraud alone.
enum class Texturing : std::uint8_t { None, Nearest, Linear };

template <Texturing T, Addressing A, bool Blending>
std::uint64_t shade_span(const TriangleSetup& s, const TexelFetch& fetch, std::uint32_t* colour_row, float* depth_row,
                         std::uint64_t first, std::uint64_t last, const RowSetup& row) {
    const draw_calls::PipelineKey& key = s.key;
    const float width = static_cast<float>(s.source.width), height = static_cast<float>(s.source.height);
    const bool depth_test = key.depth_test != 0, depth_write = key.depth_write != 0;
    const bool alpha_test = key.alpha_test != 0, fog = key.fog != 0;
    const std::uint8_t depth_compare = key.depth_compare, alpha_compare = key.alpha_compare;
    const std::uint8_t texture_blend = key.texture_blend;
    const std::uint8_t source_blend = key.source_blend, destination_blend = key.destination_blend;
    const bool texel_alpha = s.source.masks[3] != 0;
    std::uint64_t written = 0;
    for (std::uint64_t x = first; x <= last; ++x) {
        const float j = static_cast<float>(x - first);
        const float z = j * row.z_step + row.z;
        if (depth_test && !passes(depth_compare, z, depth_row[x])) continue;

        std::array<float, 4> diffuse{};
        for (unsigned k = 0; k < 4; ++k) diffuse[k] = j * row.diffuse_step[k] + row.diffuse[k];
        std::array<float, 4> colour = diffuse;
        if constexpr (T != Texturing::None) {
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
            const std::uint32_t texel = sample<A, T == Texturing::Linear>(fetch, width * u, height * v);
            std::array<float, 4> t{};
            for (unsigned k = 0; k < 4; ++k) t[k] = byte_floats[(texel >> (8 * k)) & 0xFF];
            if (texture_blend == 0) {
                for (unsigned k = 0; k < 3; ++k) colour[k] = t[k] * diffuse[k];
                colour[3] = texel_alpha ? t[3] : diffuse[3];
            } else if (texture_blend == 1) {
                colour = t;
            } else {
                for (unsigned k = 0; k < 4; ++k) colour[k] = t[k] * diffuse[k];
            }
        }
        if (alpha_test && !passes(alpha_compare, colour[3], s.alpha_reference)) continue;
        if (fog) {
            const float f = clamp_unit(j * row.fog_step + row.fog);
            for (unsigned k = 0; k < 3; ++k) colour[k] = colour[k] * f + (1.0f - f) * s.fog_colour[k];
        }
        if constexpr (Blending) {
            const std::uint32_t stored = colour_row[x];
            std::array<float, 3> destination{};
            for (unsigned k = 0; k < 3; ++k)
                destination[k] = byte_floats[(stored >> (8 * k)) & 0xFF];
            const std::array<float, 3> to = factors(destination_blend, colour, destination);
            const std::array<float, 3> from = factors(source_blend, colour, destination);
            for (unsigned k = 0; k < 3; ++k) colour[k] = destination[k] * to[k] + from[k] * colour[k];
        }
        colour_row[x] = output_byte(colour[0]) | output_byte(colour[1]) << 8 | output_byte(colour[2]) << 16;
        if (depth_write) depth_row[x] = z;
        ++written;
    }
    return written;
}

using SpanShader = std::uint64_t (*)(const TriangleSetup&, const TexelFetch&, std::uint32_t*, float*, std::uint64_t,
                                     std::uint64_t, const RowSetup&);

template <Texturing T, bool Blending>
SpanShader shader_by_addressing(Addressing a) {
    switch (a) {
        case Addressing::Clamp: return &shade_span<T, Addressing::Clamp, Blending>;
        case Addressing::Mask: return &shade_span<T, Addressing::Mask, Blending>;
        default: return &shade_span<T, Addressing::Repeat, Blending>;
    }
}

template <bool Blending>
SpanShader shader_by_texturing(Texturing t, Addressing a) {
    switch (t) {
        case Texturing::None: return &shade_span<Texturing::None, Addressing::Clamp, Blending>;
        case Texturing::Nearest: return shader_by_addressing<Texturing::Nearest, Blending>(a);
        default: return shader_by_addressing<Texturing::Linear, Blending>(a);
    }
}

}  // namespace

std::uint64_t fill_tile_spans(const TriangleSetup& s, std::uint64_t y, std::uint64_t first, std::uint64_t last,
                              const RowSetup& row) {
    if (first > last) return 0;
    const RasterBand& band = *s.band;
    // The span's last pixel lies furthest along both buffers: if it is inside, every pixel is.
    if (y < band.y0 || y >= band.y1 || first < band.x0 || last >= band.x1)
        panic("rasteriser: a place outside its tile");
    const std::uint64_t colour_row = (y - band.y0) * band.colour_pitch;
    const std::uint64_t depth_row = (y - band.y0) * band.depth_pitch;
    if (colour_row + last >= band.colour_length || depth_row + last >= band.depth_length)
        panic("rasteriser: a colour or depth index past its band");

    const bool textured = s.texel_mode != TexelMode::None;
    TexelFetch fetch;
    Addressing addressing = Addressing::Clamp;
    Texturing texturing = Texturing::None;
    if (textured) {
        fetch.source = &s.source;
        fetch.width = static_cast<std::int64_t>(std::max<std::uint64_t>(s.source.width, 1));
        fetch.height = static_cast<std::int64_t>(std::max<std::uint64_t>(s.source.height, 1));
        fetch.column_mask = s.column_mask;
        fetch.row_mask = s.row_mask;
        fetch.row_pitch = s.source.row_pitch;
        fetch.bytes_per_texel = s.source.bytes_per_texel;
        fetch.direct = s.direct_reads;
        fetch.standard = s.texel_mode == TexelMode::Standard;
        fetch.alpha_fill = s.alpha_fill;
        addressing = s.clamp ? Addressing::Clamp : s.wrap_by_mask ? Addressing::Mask : Addressing::Repeat;
        texturing = s.key.linear_filter ? Texturing::Linear : Texturing::Nearest;
    }
    const SpanShader shade = s.key.blending ? shader_by_texturing<true>(texturing, addressing)
                                            : shader_by_texturing<false>(texturing, addressing);
    return shade(s, fetch, band.colour + colour_row, band.depth + depth_row, first, last, row);
}

}  // namespace zelk::render::rasteriser

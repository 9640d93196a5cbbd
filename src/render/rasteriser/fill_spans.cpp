// The pixel pipeline of one span: depth test, colour (Gouraud or textured, nearest or bilinear),
// alpha test, fog, blending, output and the writes, in that order for every pixel. A span's pixels
// go through it several at once, one in each lane of the vector registers: four in SSE2's, which
// every x86-64 processor has, or eight in AVX2's where the processor has them. Each lane does its
// pixel's float operations in the order, and on the operands, of a pixel drawn on its own (the
// build contracts no multiply-add), so every pixel comes out as it would one at a time, on either
// set. The span's checks and the choices that hold for the whole triangle are made once before its
// pixels; the codes of the pipelines drawn most are fixed when the shader is compiled.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include <immintrin.h>

#include "render/rasteriser/setup.hpp"
#include "zelk/base/error.hpp"

namespace zelk::render::rasteriser {
namespace {

#define ZELK_INLINE inline __attribute__((always_inline))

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


// Texel fetches of a textured span: none for Gouraud alone.
enum class Texturing : std::uint8_t { None, Nearest, Linear };

// The codes of a key that one shader has fixed when it is compiled; `any` where it reads the
// key's own. A fixed code is a constant in the shader, so its choices cost nothing a pixel.
inline constexpr std::int16_t any = -1;
struct FixedCodes {
    std::int16_t depth_test = any, depth_compare = any, depth_write = any;
    std::int16_t alpha_test = any, alpha_compare = any, fog = any;
    std::int16_t texture_blend = any, source_blend = any, destination_blend = any;
    bool direct_texels = false;  // the texels are read as direct_corners reads them
};

template <std::int16_t Fixed>
ZELK_INLINE std::uint8_t code_of(std::uint8_t key_code) {
    if constexpr (Fixed == any) return key_code;
    else return static_cast<std::uint8_t>(Fixed);
}

constexpr bool fits(std::int16_t fixed, std::uint8_t code) { return fixed == any || fixed == code; }
constexpr bool fits(const FixedCodes& f, const draw_calls::PipelineKey& k, bool direct_texels) {
    return (direct_texels || !f.direct_texels) && fits(f.depth_test, k.depth_test) && fits(f.depth_compare, k.depth_compare) &&
           fits(f.depth_write, k.depth_write) && fits(f.alpha_test, k.alpha_test) &&
           fits(f.alpha_compare, k.alpha_compare) && fits(f.fog, k.fog) && fits(f.texture_blend, k.texture_blend) &&
           fits(f.source_blend, k.source_blend) && fits(f.destination_blend, k.destination_blend);
}

// The pipelines a race draws most, all bilinear, wrapped by mask and blended: the alpha-blended,
// modulated, fogged and alpha-tested texture, depth tested always or less-or-equal (written or
// not), or neither tested nor written nor fogged; and the same texture tested less-or-equal and
// added by its alpha to what lies below it.
constexpr FixedCodes drawn_most[] = {
    {.depth_test = 1, .depth_compare = 8, .alpha_test = 1, .alpha_compare = 5, .fog = 1, .texture_blend = 4,
     .source_blend = 5, .destination_blend = 6, .direct_texels = true},
    {.depth_test = 1, .depth_compare = 4, .alpha_test = 1, .alpha_compare = 5, .fog = 1, .texture_blend = 4,
     .source_blend = 5, .destination_blend = 6, .direct_texels = true},
    {.depth_test = 0, .depth_write = 0, .alpha_test = 1, .alpha_compare = 5, .fog = 0, .texture_blend = 4,
     .source_blend = 5, .destination_blend = 6, .direct_texels = true},
    {.depth_test = 1, .depth_compare = 4, .alpha_test = 1, .alpha_compare = 5, .fog = 1, .texture_blend = 4,
     .source_blend = 5, .destination_blend = 2, .direct_texels = true},
};

// What a triangle's texel reads need, from its set-up.
TexelFetch texel_fetch(const TriangleSetup& s) {
    TexelFetch fetch;
    if (s.texel_mode == TexelMode::None) return fetch;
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
    return fetch;
}

// Whether the bilinear reads of a texture wrapped by mask can find their byte offsets in the lanes
// (direct_corners).
bool reads_directly(const TexelFetch& f) {
    return f.direct && f.standard && f.width <= 32767 && f.height <= 32767 && f.row_pitch <= 32767;
}

// The shader on each lane set: the same pipeline over the set's own lane words. Every header the
// pipeline reads is taken above, so that nothing outside these namespaces is compiled for AVX2.
namespace sse2 {
#include "render/rasteriser/lanes_sse2.inc"
#include "render/rasteriser/span_pipeline.inc"
}  // namespace sse2

// gcc takes the target for everything up to its pop; clang for each function declared in between.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
#include "render/rasteriser/lanes_avx2.inc"
#include "render/rasteriser/span_pipeline.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Unset: the widest set the processor has.
constexpr std::uint8_t lanes_unset = 0xFF;
std::atomic<std::uint8_t> chosen_lanes{lanes_unset};

bool has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
}  // namespace

bool span_lanes_available(SpanLanes lanes) {
    return lanes == SpanLanes::Sse2 || has_avx2();
}

void use_span_lanes(std::optional<SpanLanes> lanes) {
    if (lanes && !span_lanes_available(*lanes)) panic("rasteriser: a lane set this processor does not have");
    chosen_lanes.store(lanes ? static_cast<std::uint8_t>(*lanes) : lanes_unset, std::memory_order_relaxed);
}

SpanLanes span_lanes() {
    const std::uint8_t chosen = chosen_lanes.load(std::memory_order_relaxed);
    if (chosen != lanes_unset) return static_cast<SpanLanes>(chosen);
    return has_avx2() ? SpanLanes::Avx2 : SpanLanes::Sse2;
}

std::uint64_t fill_tile_spans(const TriangleSetup& s, const RasterBand& band, std::uint64_t y, std::uint64_t first,
                              std::uint64_t last, const RowSetup& row) {
    if (first > last) return 0;
    // The span's last pixel lies furthest along both buffers: if it is inside, every pixel is.
    if (y < band.y0 || y >= band.y1 || first < band.x0 || last >= band.x1)
        panic("rasteriser: a place outside its tile");
    const std::uint64_t colour_row = (y - band.y0) * band.colour_pitch;
    const std::uint64_t depth_row = (y - band.y0) * band.depth_pitch;
    if (colour_row + last >= band.colour_length || depth_row + last >= band.depth_length)
        panic("rasteriser: a colour or depth index past its band");

    if (s.shader == nullptr) panic("rasteriser: a triangle without its span shader");
    return s.shader(s, band.colour + colour_row, band.depth + depth_row, first, last, row);
}

void choose_span_shader(TriangleSetup& s) {
    Addressing addressing = Addressing::Clamp;
    Texturing texturing = Texturing::None;
    if (s.texel_mode != TexelMode::None) {
        addressing = s.clamp ? Addressing::Clamp : s.wrap_by_mask ? Addressing::Mask : Addressing::Repeat;
        texturing = s.key.linear_filter ? Texturing::Linear : Texturing::Nearest;
    }
    const TexelFetch fetch = texel_fetch(s);
    s.shader = span_lanes() == SpanLanes::Avx2 ? avx2::span_shader(s.key, fetch, texturing, addressing)
                                               : sse2::span_shader(s.key, fetch, texturing, addressing);
}

}  // namespace zelk::render::rasteriser

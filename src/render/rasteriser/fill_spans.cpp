// The pixel pipeline of one span: depth test, colour (Gouraud or textured, nearest or bilinear),
// alpha test, fog, blending, output and the writes, in that order for every pixel. Four pixels go
// through it at once, one in each lane of the SSE2 registers: each lane does its pixel's float
// operations in the order, and on the operands, of a pixel drawn on its own (the build contracts
// no multiply-add), so every pixel comes out as it would one at a time. The span's checks and the
// choices that hold for the whole triangle are made once before its pixels; the codes of the
// pipelines drawn most are fixed when the shader is compiled.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include <emmintrin.h>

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

// Four lanes of floats or 32-bit integers, one pixel each.
namespace lanes {
using F = __m128;
using I = __m128i;

ZELK_INLINE F all(float v) { return _mm_set1_ps(v); }
ZELK_INLINE I all(std::int32_t v) { return _mm_set1_epi32(v); }
ZELK_INLINE F add(F a, F b) { return _mm_add_ps(a, b); }
ZELK_INLINE F sub(F a, F b) { return _mm_sub_ps(a, b); }
ZELK_INLINE F mul(F a, F b) { return _mm_mul_ps(a, b); }
ZELK_INLINE F floats(I v) { return _mm_castsi128_ps(v); }
ZELK_INLINE I ints(F v) { return _mm_castps_si128(v); }
ZELK_INLINE F pick(F mask, F yes, F no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }
ZELK_INLINE I pick(I mask, I yes, I no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
ZELK_INLINE bool none(F mask) { return _mm_movemask_ps(mask) == 0; }

// A quantity interpolated along the span: its start and its step in every lane.
struct Along {
    F start, step;
    Along() = default;
    Along(float from, float by) : start(all(from)), step(all(by)) {}
};
// step x j + start: the quantity at the pixels j from the span's first.
ZELK_INLINE F along(F j, const Along& q) { return add(mul(q.step, j), q.start); }

// The pixels passing in a lane mask.
ZELK_INLINE unsigned count(F mask) {
    static constexpr std::uint8_t counts[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return counts[_mm_movemask_ps(mask)];
}

// The lanes where `value` passes a compare code against `stored`: 1 never, 2 less, 3 equal,
// 4 less or equal, 5 greater, 6 not equal, 7 greater or equal, any other always. NaN fails all
// but "not equal".
ZELK_INLINE F passes(std::uint8_t code, F value, F stored) {
    switch (code) {
        case 1: return _mm_setzero_ps();
        case 2: return _mm_cmplt_ps(value, stored);
        case 3: return _mm_cmpeq_ps(value, stored);
        case 4: return _mm_cmple_ps(value, stored);
        case 5: return _mm_cmpgt_ps(value, stored);
        case 6: return _mm_cmpneq_ps(value, stored);
        case 7: return _mm_cmpge_ps(value, stored);
        default: return floats(all(-1));
    }
}

// std::clamp(value, 0, 1) as maxps and minps, which give their second operand where the compare
// fails, as std::max(value, 0) and std::min(value, 1) give `value` (NaN and -0 kept).
ZELK_INLINE F clamp_unit(F value) { return _mm_min_ps(all(1.0f), _mm_max_ps(_mm_setzero_ps(), value)); }

// NaN as one NaN, the one the processor makes of arithmetic without a NaN operand (0xFFC00000).
// Which of two NaNs an addition passes on, and so its sign, follows the order of its operands,
// which the compiler may swap: a NaN depth stored as it came would make the depth buffer's bits
// depend on how the code was compiled.
ZELK_INLINE F one_nan(F value) {
    return pick(_mm_cmpunord_ps(value, value), floats(all(static_cast<std::int32_t>(0xFFC00000u))), value);
}

// Each lane's floor as a float and as a 32-bit integer: inside the integers' range the
// truncation, one less where it went up; outside it the value itself (whole already, infinite or
// NaN) and the saturated integer, NaN giving 0.
struct Floors {
    I integer;
    F whole;
};
ZELK_INLINE Floors floors(F value) {
    const F inside = _mm_and_ps(_mm_cmpgt_ps(value, all(-2147483648.0f)), _mm_cmplt_ps(value, all(2147483647.0f)));
    I i = _mm_cvttps_epi32(value);
    i = _mm_add_epi32(i, ints(_mm_and_ps(_mm_cmplt_ps(value, _mm_cvtepi32_ps(i)), inside)));
    const I above = ints(_mm_cmpge_ps(value, all(2147483647.0f)));
    const I saturated = _mm_andnot_si128(ints(_mm_cmpunord_ps(value, value)), _mm_xor_si128(all(-2147483647 - 1), above));
    return {pick(ints(inside), i, saturated), pick(inside, _mm_cvtepi32_ps(i), value)};
}

// A bilinear weight out of 256: the fraction x 256 truncated to 0..256, NaN giving 0 (maxps gives
// its second operand, 0, where the product is NaN).
ZELK_INLINE I weight(F fraction) {
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(mul(fraction, all(256.0f)), _mm_setzero_ps()), all(256.0f)));
}

// The floor of each lane for addressing by a mask below 2^15: where the value is inside the
// integers' range as floors() gives it; outside, an integer that agrees with floors()' one, and its
// successor with floors()' successor, in every bit below bit 15 (NaN gives INT_MIN for 0, whose
// low bits and whose successor's are the same). `inside` marks the lanes inside the range, the
// only lanes whose bilinear weight is not 0.
struct MaskedFloor {
    I integer;
    F whole, inside;
};
ZELK_INLINE MaskedFloor masked_floor(F value) {
    const F inside = _mm_and_ps(_mm_cmpgt_ps(value, all(-2147483648.0f)), _mm_cmplt_ps(value, all(2147483647.0f)));
    I i = _mm_cvttps_epi32(value);
    i = _mm_add_epi32(i, ints(_mm_and_ps(_mm_cmplt_ps(value, _mm_cvtepi32_ps(i)), inside)));
    i = _mm_xor_si128(i, ints(_mm_cmpge_ps(value, all(2147483647.0f))));  // INT_MIN to INT_MAX above the range
    return {i, _mm_cvtepi32_ps(i), inside};
}

ZELK_INLINE I four(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    const I ab = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
    const I cd = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_cvtsi32_si128(static_cast<int>(d)));
    return _mm_unpacklo_epi64(ab, cd);
}

// Two channels of each texel, 16 bits apart, mixed by weight (256 - w) : w out of 256, the weights
// in both halves of each lane; no channel's sum reaches 2^16, so the 16-bit products and sums are
// exact.
ZELK_INLINE I mix_pairs(I a, I b, I w, I rest) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, rest), _mm_mullo_epi16(b, w)), 8);
}

ZELK_INLINE I bilinear(I t00, I t10, I t01, I t11, I fx, I fy) {
    const I wx = _mm_or_si128(fx, _mm_slli_epi32(fx, 16)), wy = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
    const I full = _mm_set1_epi16(256);
    const I rx = _mm_sub_epi16(full, wx), ry = _mm_sub_epi16(full, wy);
    const I even = all(0x00FF00FF);
    const I top_even = mix_pairs(_mm_and_si128(t00, even), _mm_and_si128(t10, even), wx, rx);
    const I top_odd = mix_pairs(_mm_srli_epi16(t00, 8), _mm_srli_epi16(t10, 8), wx, rx);
    const I bottom_even = mix_pairs(_mm_and_si128(t01, even), _mm_and_si128(t11, even), wx, rx);
    const I bottom_odd = mix_pairs(_mm_srli_epi16(t01, 8), _mm_srli_epi16(t11, 8), wx, rx);
    return _mm_or_si128(mix_pairs(top_even, bottom_even, wy, ry), _mm_slli_epi32(mix_pairs(top_odd, bottom_odd, wy, ry), 8));
}

// The texel at each lane's byte offset into the texture.
ZELK_INLINE I words_at(const std::uint8_t* bytes, I offsets) {
    alignas(16) std::array<std::int32_t, 4> at{};
    _mm_store_si128(reinterpret_cast<I*>(at.data()), offsets);
    const auto word = [bytes](std::int32_t o) {
        std::uint32_t w = 0;
        std::memcpy(&w, bytes + o, 4);
        return w;
    };
    return four(word(at[0]), word(at[1]), word(at[2]), word(at[3]));
}

// What the bilinear reads of a texture read directly need, in every lane: the texture is in the
// standard masks, wrapped by mask, and every byte offset of a row and column inside it is below
// 2^30 (at most 32767 columns, rows and bytes a row), so the offsets are found in the lanes. Taken
// once a span, out of reach of the span's writes.
struct DirectTexels {
    const std::uint8_t* bytes = nullptr;
    I column_mask, row_mask, pitch, fill;
    DirectTexels() = default;
    explicit DirectTexels(const TexelFetch& f)
        : bytes(f.source->bytes), column_mask(all(static_cast<std::int32_t>(f.column_mask))),
          row_mask(all(static_cast<std::int32_t>(f.row_mask))), pitch(all(static_cast<std::int32_t>(f.row_pitch))),
          fill(all(static_cast<std::int32_t>(f.alpha_fill))) {}
};

// The four pixels' bilinear texels at texel places (u, v) of a texture read directly.
ZELK_INLINE I sample_direct(const DirectTexels& d, F u, F v) {
    const F us = sub(u, all(0.5f)), vs = sub(v, all(0.5f));
    const MaskedFloor c = masked_floor(us), r = masked_floor(vs);
    const I one = all(1);
    const I left = _mm_and_si128(c.integer, d.column_mask);
    // Rows and the pitch lie in the low 16 bits of their lanes: madd gives their products.
    const I top = _mm_madd_epi16(_mm_and_si128(r.integer, d.row_mask), d.pitch);
    const I bottom = _mm_madd_epi16(_mm_and_si128(_mm_add_epi32(r.integer, one), d.row_mask), d.pitch);
    const std::uint8_t* bytes = d.bytes;
    const I fx = _mm_and_si128(weight(sub(us, c.whole)), ints(c.inside));
    const I fy = _mm_and_si128(weight(sub(vs, r.whole)), ints(r.inside));
    if (none(floats(_mm_cmpeq_epi32(left, d.column_mask)))) {
        // No pixel's right column wraps to column 0: each row's two texels are one 8-byte read.
        const I left_bytes = _mm_slli_epi32(left, 2);
        const I top_pairs = _mm_add_epi32(top, left_bytes), bottom_pairs = _mm_add_epi32(bottom, left_bytes);
        const auto pairs = [bytes](I offsets, I& lefts, I& rights) {
            const std::uint64_t low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(offsets));
            const std::uint64_t high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(offsets, offsets)));
            const auto pair = [bytes](std::uint64_t at) {
                return _mm_loadl_epi64(reinterpret_cast<const I*>(bytes + (at & 0xFFFFFFFFu)));
            };
            const F first = floats(_mm_unpacklo_epi64(pair(low), pair(low >> 32)));
            const F second = floats(_mm_unpacklo_epi64(pair(high), pair(high >> 32)));
            lefts = ints(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
            rights = ints(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
        };
        I t00, t10, t01, t11;
        pairs(top_pairs, t00, t10);
        pairs(bottom_pairs, t01, t11);
        return bilinear(_mm_or_si128(t00, d.fill), _mm_or_si128(t10, d.fill), _mm_or_si128(t01, d.fill),
                        _mm_or_si128(t11, d.fill), fx, fy);
    }
    const I right = _mm_and_si128(_mm_add_epi32(c.integer, one), d.column_mask);
    const auto corner = [&](I row, I column) {
        return _mm_or_si128(words_at(bytes, _mm_add_epi32(row, _mm_slli_epi32(column, 2))), d.fill);
    };
    return bilinear(corner(top, left), corner(top, right), corner(bottom, left), corner(bottom, right), fx, fy);
}

// The four pixels' texels at texel places (u, v): the places' columns and rows are found in the
// lanes, then each pixel's texels are read on their own.
template <Addressing A, bool Linear>
ZELK_INLINE I sample(const TexelFetch& f, F u, F v) {
    alignas(16) std::array<std::int32_t, 4> columns{}, rows{};
    const auto texel = [&f](std::int64_t c, std::int64_t r) {
        return texel_word(f, address<A>(c, f.width, f.column_mask), address<A>(r, f.height, f.row_mask));
    };
    if constexpr (!Linear) {
        _mm_store_si128(reinterpret_cast<I*>(columns.data()), floors(u).integer);
        _mm_store_si128(reinterpret_cast<I*>(rows.data()), floors(v).integer);
        return four(texel(columns[0], rows[0]), texel(columns[1], rows[1]), texel(columns[2], rows[2]),
                    texel(columns[3], rows[3]));
    } else {
        const F us = sub(u, all(0.5f)), vs = sub(v, all(0.5f));
        const Floors c = floors(us), r = floors(vs);
        _mm_store_si128(reinterpret_cast<I*>(columns.data()), c.integer);
        _mm_store_si128(reinterpret_cast<I*>(rows.data()), r.integer);
        std::array<std::array<std::uint32_t, 4>, 4> t{};  // [corner][pixel]: 00, 10, 01, 11
#pragma GCC unroll 4
        for (unsigned k = 0; k < 4; ++k) {
            const std::int64_t c0 = columns[k], r0 = rows[k];
            const std::int64_t left = address<A>(c0, f.width, f.column_mask);
            const std::int64_t right = address<A>(c0 + 1, f.width, f.column_mask);
            const std::int64_t top = address<A>(r0, f.height, f.row_mask);
            const std::int64_t bottom = address<A>(r0 + 1, f.height, f.row_mask);
            t[0][k] = texel_word(f, left, top);
            t[1][k] = texel_word(f, right, top);
            t[2][k] = texel_word(f, left, bottom);
            t[3][k] = texel_word(f, right, bottom);
        }
        const auto corner = [&t](unsigned n) { return four(t[n][0], t[n][1], t[n][2], t[n][3]); };
        return bilinear(corner(0), corner(1), corner(2), corner(3), weight(sub(us, c.whole)), weight(sub(vs, r.whole)));
    }
}

// Byte k of each lane's word as a float, k / 255 as the pipeline computes it (the byte as a float
// times 1 / 255).
ZELK_INLINE F channel(I words, unsigned k) {
    return mul(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(words, static_cast<int>(8 * k)), all(0xFF))),
               all(1.0f / 255.0f));
}

// The lanes of every channel of a colour (channel 0, 1, 2, alpha) and of its first three.
template <unsigned N>
struct Channels {
    F at[N];
    ZELK_INLINE F& operator[](unsigned k) { return at[k]; }
    ZELK_INLINE const F& operator[](unsigned k) const { return at[k]; }
};
using Colour = Channels<4>;
using Rgb = Channels<3>;

// The blend factor of every colour channel for one code.
ZELK_INLINE Rgb factors(std::uint8_t code, const Colour& source, const Rgb& destination) {
    const F zero = _mm_setzero_ps(), one = all(1.0f);
    switch (code) {
        case 1: return {zero, zero, zero};
        case 3: return {source[0], source[1], source[2]};
        case 4: return {sub(one, source[0]), sub(one, source[1]), sub(one, source[2])};
        case 5: return {source[3], source[3], source[3]};
        case 6: {
            const F f = sub(one, source[3]);
            return {f, f, f};
        }
        case 7: return {one, one, one};
        case 8: return {zero, zero, zero};
        case 9: return destination;
        case 10: return {sub(one, destination[0]), sub(one, destination[1]), sub(one, destination[2])};
        case 11: {
            const F f = _mm_min_ps(zero, source[3]);  // std::min(alpha, 0): 0 only where 0 < alpha
            return {f, f, f};
        }
        default: return {one, one, one};
    }
}

// A colour channel as its output byte: clamped, times 255, plus a half, truncated; NaN gives 0.
ZELK_INLINE I output_bytes(F value) {
    return _mm_and_si128(_mm_cvttps_epi32(add(mul(clamp_unit(value), all(255.0f)), all(0.5f))), all(0xFF));
}

}  // namespace lanes

// Texel fetches of a textured span: none for Gouraud alone.
enum class Texturing : std::uint8_t { None, Nearest, Linear };

// The codes of a key that one shader has fixed when it is compiled; `any` where it reads the
// key's own. A fixed code is a constant in the shader, so its choices cost nothing a pixel.
inline constexpr std::int16_t any = -1;
struct FixedCodes {
    std::int16_t depth_test = any, depth_compare = any, depth_write = any;
    std::int16_t alpha_test = any, alpha_compare = any, fog = any;
    std::int16_t texture_blend = any, source_blend = any, destination_blend = any;
    bool direct_texels = false;  // the texels are read as sample_direct reads them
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
// not), or neither tested nor written nor fogged.
constexpr FixedCodes drawn_most[] = {
    {.depth_test = 1, .depth_compare = 8, .alpha_test = 1, .alpha_compare = 5, .fog = 1, .texture_blend = 4,
     .source_blend = 5, .destination_blend = 6, .direct_texels = true},
    {.depth_test = 1, .depth_compare = 4, .alpha_test = 1, .alpha_compare = 5, .fog = 1, .texture_blend = 4,
     .source_blend = 5, .destination_blend = 6, .direct_texels = true},
    {.depth_test = 0, .depth_write = 0, .alpha_test = 1, .alpha_compare = 5, .fog = 0, .texture_blend = 4,
     .source_blend = 5, .destination_blend = 6, .direct_texels = true},
};

template <Texturing T, Addressing A, bool Blending, FixedCodes Fixed>
std::uint64_t shade_span(const TriangleSetup& s, const TexelFetch& fetch, std::uint32_t* colour_row, float* depth_row,
                         std::uint64_t first, std::uint64_t last, const RowSetup& row) {
    using namespace lanes;
    const draw_calls::PipelineKey& key = s.key;
    const bool depth_test = code_of<Fixed.depth_test>(key.depth_test) != 0;
    const bool depth_write = code_of<Fixed.depth_write>(key.depth_write) != 0;
    const bool alpha_test = code_of<Fixed.alpha_test>(key.alpha_test) != 0;
    const bool fog = code_of<Fixed.fog>(key.fog) != 0;
    const std::uint8_t depth_compare = code_of<Fixed.depth_compare>(key.depth_compare);
    const std::uint8_t alpha_compare = code_of<Fixed.alpha_compare>(key.alpha_compare);
    const std::uint8_t texture_blend = code_of<Fixed.texture_blend>(key.texture_blend);
    const std::uint8_t source_blend = code_of<Fixed.source_blend>(key.source_blend);
    const std::uint8_t destination_blend = code_of<Fixed.destination_blend>(key.destination_blend);
    const bool texel_alpha = s.source.masks[3] != 0;
    const F width = all(static_cast<float>(s.source.width)), height = all(static_cast<float>(s.source.height));
    const F alpha_reference = all(s.alpha_reference);
    const Along z_along(row.z, row.z_step), rhw_along(row.rhw, row.rhw_step), fog_along(row.fog, row.fog_step);
    const Along u_rhw_along(row.u_rhw, row.u_rhw_step), v_rhw_along(row.v_rhw, row.v_rhw_step);
    const Along u_along(row.u, row.u_step), v_along(row.v, row.v_step);
    std::array<Along, 4> diffuse_along;
    for (unsigned k = 0; k < 4; ++k) diffuse_along[k] = Along(row.diffuse[k], row.diffuse_step[k]);
    Rgb fog_colour;
    for (unsigned k = 0; k < 3; ++k) fog_colour[k] = all(s.fog_colour[k]);
    DirectTexels direct;
    if constexpr (Fixed.direct_texels) direct = DirectTexels(fetch);

    // The lanes' pixel numbers are exact as floats: a span is far narrower than 2^31 pixels.
    const std::uint64_t pixels = last - first + 1;
    if (pixels > (std::uint64_t{1} << 30)) panic("rasteriser: a span wider than any frame");
    std::uint32_t* const colours = colour_row + first;
    float* const depths = depth_row + first;
    std::uint64_t written = 0;
    // The span's last pixels go through a copy, so that nothing past the span is read or written.
    alignas(16) std::array<std::uint32_t, 4> tail_colours{};
    alignas(16) std::array<float, 4> tail_depths{};
    for (std::uint64_t at = 0; at < pixels; at += 4) {
        const std::uint64_t n = std::min<std::uint64_t>(pixels - at, 4);
        std::uint32_t* colour_at = colours + at;
        float* depth_at = depths + at;
        if (n < 4) {
            std::memcpy(tail_colours.data(), colour_at, n * 4);
            std::memcpy(tail_depths.data(), depth_at, n * 4);
            colour_at = tail_colours.data();
            depth_at = tail_depths.data();
        }
        const I lane = _mm_setr_epi32(0, 1, 2, 3);
        F pass = floats(_mm_cmpgt_epi32(all(static_cast<std::int32_t>(n)), lane));
        const F j = _mm_cvtepi32_ps(_mm_add_epi32(all(static_cast<std::int32_t>(at)), lane));
        const F z = one_nan(along(j, z_along));
        const F stored_depth = _mm_loadu_ps(depth_at);
        if (depth_test) {
            pass = _mm_and_ps(pass, passes(depth_compare, z, stored_depth));
            if (none(pass)) continue;
        }

        Colour diffuse{};
#pragma GCC unroll 4
        for (unsigned k = 0; k < 4; ++k) diffuse[k] = along(j, diffuse_along[k]);
        Colour colour = diffuse;
        if constexpr (T != Texturing::None) {
            const F rhw = along(j, rhw_along);
            const F inverse = _mm_div_ps(all(1.0f), rhw);
            F u = mul(along(j, u_rhw_along), inverse);
            F v = mul(along(j, v_rhw_along), inverse);
            const F affine = _mm_cmpeq_ps(rhw, _mm_setzero_ps());
            if (!none(affine)) {
                u = pick(affine, along(j, u_along), u);
                v = pick(affine, along(j, v_along), v);
            }
            I texel;
            if constexpr (Fixed.direct_texels) texel = sample_direct(direct, mul(width, u), mul(height, v));
            else texel = sample<A, T == Texturing::Linear>(fetch, mul(width, u), mul(height, v));
            Colour t{};
#pragma GCC unroll 4
            for (unsigned k = 0; k < 4; ++k) t[k] = channel(texel, k);
            if (texture_blend == 0) {
#pragma GCC unroll 4
                for (unsigned k = 0; k < 3; ++k) colour[k] = mul(t[k], diffuse[k]);
                colour[3] = texel_alpha ? t[3] : diffuse[3];
            } else if (texture_blend == 1) {
                colour = t;
            } else {
#pragma GCC unroll 4
                for (unsigned k = 0; k < 4; ++k) colour[k] = mul(t[k], diffuse[k]);
            }
        }
        if (alpha_test) {
            pass = _mm_and_ps(pass, passes(alpha_compare, colour[3], alpha_reference));
            if (none(pass)) continue;
        }
        if (fog) {
            const F f = clamp_unit(along(j, fog_along));
            const F rest = sub(all(1.0f), f);
#pragma GCC unroll 4
            for (unsigned k = 0; k < 3; ++k) colour[k] = add(mul(colour[k], f), mul(rest, fog_colour[k]));
        }
        const I stored_colour = _mm_loadu_si128(reinterpret_cast<const I*>(colour_at));
        if constexpr (Blending) {
            Rgb destination{};
#pragma GCC unroll 4
            for (unsigned k = 0; k < 3; ++k) destination[k] = channel(stored_colour, k);
            const Rgb to = factors(destination_blend, colour, destination);
            const Rgb from = factors(source_blend, colour, destination);
#pragma GCC unroll 4
            for (unsigned k = 0; k < 3; ++k) colour[k] = add(mul(destination[k], to[k]), mul(from[k], colour[k]));
        }
        const I out = _mm_or_si128(_mm_or_si128(output_bytes(colour[0]), _mm_slli_epi32(output_bytes(colour[1]), 8)),
                                   _mm_slli_epi32(output_bytes(colour[2]), 16));
        _mm_storeu_si128(reinterpret_cast<I*>(colour_at), pick(ints(pass), out, stored_colour));
        if (depth_write) _mm_storeu_ps(depth_at, pick(pass, z, stored_depth));
        written += count(pass);
        if (n < 4) {
            std::memcpy(colours + at, tail_colours.data(), n * 4);
            std::memcpy(depths + at, tail_depths.data(), n * 4);
        }
    }
    return written;
}

using SpanShader = std::uint64_t (*)(const TriangleSetup&, const TexelFetch&, std::uint32_t*, float*, std::uint64_t,
                                     std::uint64_t, const RowSetup&);

template <Texturing T, bool Blending>
SpanShader shader_by_addressing(Addressing a) {
    switch (a) {
        case Addressing::Clamp: return &shade_span<T, Addressing::Clamp, Blending, FixedCodes{}>;
        case Addressing::Mask: return &shade_span<T, Addressing::Mask, Blending, FixedCodes{}>;
        default: return &shade_span<T, Addressing::Repeat, Blending, FixedCodes{}>;
    }
}

template <bool Blending>
SpanShader shader_by_texturing(Texturing t, Addressing a) {
    switch (t) {
        case Texturing::None: return &shade_span<Texturing::None, Addressing::Clamp, Blending, FixedCodes{}>;
        case Texturing::Nearest: return shader_by_addressing<Texturing::Nearest, Blending>(a);
        default: return shader_by_addressing<Texturing::Linear, Blending>(a);
    }
}

// The shader of the first pipeline drawn most that the key fits, if any.
template <std::size_t... I>
SpanShader shader_drawn_most(const draw_calls::PipelineKey& key, bool direct_texels, std::index_sequence<I...>) {
    SpanShader out = nullptr;
    ((out = out == nullptr && fits(drawn_most[I], key, direct_texels)
                ? &shade_span<Texturing::Linear, Addressing::Mask, true, drawn_most[I]>
                : out),
     ...);
    return out;
}

SpanShader span_shader(const draw_calls::PipelineKey& key, const TexelFetch& fetch, Texturing texturing,
                       Addressing addressing) {
    if (texturing == Texturing::Linear && addressing == Addressing::Mask) {
        const bool direct_texels = fetch.direct && fetch.standard && fetch.width <= 32767 && fetch.height <= 32767 &&
                                   fetch.row_pitch <= 32767;
        if (key.blending) {
            if (const SpanShader fixed =
                    shader_drawn_most(key, direct_texels, std::make_index_sequence<std::size(drawn_most)>{}))
                return fixed;
        }
        // Any other key's bilinear reads of a texture read directly.
        constexpr FixedCodes direct_only{.direct_texels = true};
        if (direct_texels)
            return key.blending ? &shade_span<Texturing::Linear, Addressing::Mask, true, direct_only>
                                : &shade_span<Texturing::Linear, Addressing::Mask, false, direct_only>;
    }
    return key.blending ? shader_by_texturing<true>(texturing, addressing)
                        : shader_by_texturing<false>(texturing, addressing);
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
    const SpanShader shade = span_shader(s.key, fetch, texturing, addressing);
    return shade(s, fetch, band.colour + colour_row, band.depth + depth_row, first, last, row);
}

}  // namespace zelk::render::rasteriser

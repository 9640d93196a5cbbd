/*
 * Maps each screen pixel of a target rectangle back into a notice picture and writes the result to
 * the locked screen one row at a time. On a 4-byte screen, weighted picture pixels are summed into
 * a coverage, which becomes the alpha of a blend with the old pixel. On a 2-byte screen the one
 * picture pixel under the point replaces the old pixel or leaves it alone. Every picture lookup
 * ends in notice_pixel, which gives none past the edges, so the filter can ask for neighbours
 * outside the picture.
 */
#include "gfx/notices/notice_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "fatal/refuse.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "render/quads/quads.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

namespace {

// A screen pixel holding exactly this word is not blended with: blend_notice_pixel stores the
// colour there with its alpha in the top byte.
constexpr std::uint32_t untouched_canvas = 0xA5FF00FF;

struct Channels {
    std::uint32_t red = 0, green = 0, blue = 0;
};

// A 5-6-5 pixel is widened to 8 bits a channel by repeating its top bits.
Channels channels_of(const NoticePicture& picture, std::uint32_t word) {
    if (picture.bytes_per_pixel == 2) {
        const std::uint32_t red5 = word >> 11 & 0x1F, green6 = word >> 5 & 0x3F, blue5 = word & 0x1F;
        // The repeated top bits make the ends of the range meet: red5 = 31 gives 248 + 7 = 255,
        // green6 = 63 gives 252 + 3 = 255, and 0 stays 0.
        return {red5 * 8 + red5 / 4, green6 * 4 + green6 / 16, blue5 * 8 + blue5 / 4};
    }
    return {word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF};
}

// The picture pixel when it is inside and not the key colour.
std::optional<std::uint32_t> shown_pixel(const NoticePicture& picture, std::int64_t column,
                                         std::int64_t row) {
    const auto word = notice_pixel(picture, column, row);
    if (!word || *word == picture.key) return std::nullopt;
    return word;
}

// Nearest integer with halves away from zero, clamped to a byte.
std::uint32_t rounded_byte(float value) {
    return static_cast<std::uint32_t>(std::clamp(math::saturating_i32(std::round(value)), 0, 255));
}

// Floor rather than a plain cast, which would cut towards zero: -0.3 must become column -1,
// outside the picture, and not column 0. The saturating cast keeps very large values defined.
std::int64_t floor_to_int(float value) {
    return math::saturating_cast<std::int64_t>(std::floor(value));
}

// An offset from the pixel's centre point, counted in picture pixels.
struct Sample {
    float dx = 0, dy = 0;
};

// One 4-byte screen pixel: the bilinear samples of the picture around the point (u, v).
struct Gathered {
    float coverage = 0, blue = 0, green = 0, red = 0;
};

// Adds to the sums without clearing them, so several calls with one Gathered build up a total that
// the caller divides by the number of samples.
void gather(const NoticePicture& picture, NoticeMode mode, float u, float v, Gathered& sums) {
    // Picture pixel centres lie at half positions. For u = 2.25, px is 1.75, so column 1 gets
    // weight 0.25 and column 2 gets 0.75.
    const float px = u - 0.5f, py = v - 0.5f;
    const float wx = px - std::floor(px), wy = py - std::floor(py);
    const std::int64_t fx = floor_to_int(px), fy = floor_to_int(py);
    const std::array<std::int64_t, 4> columns{fx, fx + 1, fx, fx + 1};
    const std::array<std::int64_t, 4> rows{fy, fy, fy + 1, fy + 1};
    const std::array<float, 4> weights{(1.0f - wx) * (1.0f - wy), wx * (1.0f - wy), (1.0f - wx) * wy,
                                       wx * wy};
    for (std::size_t k = 0; k < 4; ++k) {
        if (mode == NoticeMode::Dark) {
            sums.coverage += weights[k] * notice_brightness(picture, columns[k], rows[k]);
            continue;
        }
        const auto word = shown_pixel(picture, columns[k], rows[k]);
        // Key-coloured and outside pixels add neither coverage nor colour, so a glyph's edge fades
        // out without taking on a tint of the key colour.
        if (!word) continue;
        const Channels c = channels_of(picture, *word);
        sums.coverage += weights[k];
        sums.blue += weights[k] * static_cast<float>(c.blue);
        sums.green += weights[k] * static_cast<float>(c.green);
        sums.red += weights[k] * static_cast<float>(c.red);
    }
}

}  // namespace

std::optional<std::uint32_t> notice_pixel(const NoticePicture& picture, std::int64_t column,
                                          std::int64_t row) {
    // The signs are checked before the casts to unsigned below, where a negative column or row
    // would turn into a huge offset.
    if (column < 0 || row < 0 || column >= picture.width || row >= picture.height) return std::nullopt;
    const std::uint64_t bytes = picture.bytes_per_pixel == 2 ? 2 : 4;
    const std::uint64_t at = (static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(picture.width) +
                              static_cast<std::uint64_t>(column)) *
                             bytes;
    // The byte vector may be shorter than width and height promise, so the offset is checked
    // against its real size too.
    if (at + bytes > picture.pixels.size()) return std::nullopt;
    const std::uint8_t* p = picture.pixels.data() + at;
    if (bytes == 2) return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
    return load_colour(p);
}

float notice_brightness(const NoticePicture& picture, std::int64_t column, std::int64_t row) {
    const auto word = shown_pixel(picture, column, row);
    if (!word) return 0.0f;
    const Channels c = channels_of(picture, *word);
    // 765 is 3 x 255, so white gives 1 and black gives 0.
    return static_cast<float>(c.red + c.green + c.blue) / 765.0f;
}

std::uint32_t blend_notice_pixel(std::uint32_t old, std::uint32_t colour, std::uint32_t alpha) {
    // Full alpha replaces the old pixel, the untouched marker included, and leaves the top byte 0.
    if (alpha >= 255) return colour & 0x00FFFFFF;
    if (old == untouched_canvas) return (colour & 0x00FFFFFF) | alpha << 24;
    std::uint32_t blended = 0;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t c = colour >> shift & 0xFF, o = old >> shift & 0xFF;
        // Adding 127 before the division rounds to the nearest value. With c = 200, o = 100 and
        // alpha = 128 the sum is 25600 + 12700 + 127 = 38427, which gives 150.
        blended |= (c * alpha + o * (255 - alpha) + 127) / 255 << shift;
    }
    return blended;
}

void notice_text(const NoticeScreen& screen, GfxOwner& owner, const NoticePicture& picture,
                 const NoticePlacement& placement, const NoticeRect& target, std::uint8_t intensity,
                 NoticeMode mode) {
    const SurfaceLock& lock = owner.surface.lock;
    if (lock.picture_buffer_flag != 0 || lock.pixels_handle == 0) return;
    const std::uint32_t bytes = lock.bytes_per_pixel;
    // A stride with its top bit set counts as negative here and draws nothing.
    if ((bytes != 2 && bytes != 4) || static_cast<std::int32_t>(lock.stride) <= 0) return;
    const auto view = locked_surface_view(owner);
    if (!view.ok() || !view.value().pixels) return;

    std::vector<Sample> samples{{0, 0}};
    // A shrunk picture has several of its pixels under one screen pixel, so four points are
    // averaged, each a quarter of a screen pixel from the centre. At scale 0.5 the offsets are 0.5
    // picture pixels either way. If only one axis shrinks, both still get the offsets.
    if (placement.x_scale < 1.0f || placement.y_scale < 1.0f) {
        const float s = 0.25f / placement.x_scale, t = 0.25f / placement.y_scale;
        samples = {{-s, -t}, {s, -t}, {-s, t}, {s, t}};
    }
    const auto sample_count = static_cast<float>(samples.size());

    const std::int64_t first = std::max<std::int64_t>(target.x, 0);
    // The sum is taken in 64 bits so that x + width cannot overflow. Clipping moves only the span:
    // u is computed from the true screen column, so a notice partly off the left edge keeps its
    // place.
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{target.x} + target.width, screen.width);
    if (end <= first) return;
    const auto span = static_cast<std::size_t>(end - first);
    const auto at = static_cast<std::uint32_t>(first * bytes);
    // The rows are read before they are written back: quads still pending must be in the pixels
    // first, or the write-back would cover them with what lay there before.
    draw2d::gather_quad_pixels();

    for (std::int64_t r = target.y; r < std::int64_t{target.y} + target.height; ++r) {
        if (r < 0 || r >= screen.height) continue;
        const auto row = static_cast<std::uint32_t>(r);
        auto read = read_surface_row(view.value(), row, at, span * bytes, notice_row_field);
        if (!read.ok()) continue;
        std::vector<std::uint8_t>& line = read.value();
        const float v = (static_cast<float>(r) + 0.5f - placement.y_origin) / placement.y_scale;
        for (std::size_t k = 0; k < span; ++k) {
            const auto column = static_cast<float>(first + static_cast<std::int64_t>(k));
            const float u = (column + 0.5f - placement.x_origin) / placement.x_scale;
            std::uint8_t* pixel = line.data() + k * bytes;
            // Two-byte pixels are not blended: the picture pixel holding the point is put whole or
            // not at all, and the intensity plays no part.
            if (bytes == 2) {
                const std::int64_t pc = floor_to_int(u), pr = floor_to_int(v);
                std::optional<std::uint32_t> put;
                if (mode == NoticeMode::Dark) {
                    // Brightness has no partial cover here, so half is the limit: a channel sum of
                    // 383 of 765 puts black, 382 leaves the pixel.
                    if (notice_brightness(picture, pc, pr) >= 0.5f) put = 0;
                } else {
                    put = shown_pixel(picture, pc, pr);
                }
                if (put) {
                    pixel[0] = static_cast<std::uint8_t>(*put);
                    pixel[1] = static_cast<std::uint8_t>(*put >> 8);
                }
                continue;
            }
            Gathered sums;
            for (const Sample& sample : samples) gather(picture, mode, u + sample.dx, v + sample.dy, sums);
            // Coverage is averaged over the samples and then scaled: a sum of 2 over 4 samples at
            // intensity 200 gives alpha 100.
            const std::uint32_t alpha =
                rounded_byte(sums.coverage / sample_count * static_cast<float>(intensity));
            // Besides saving work, this keeps the divisions below from a coverage of 0, which
            // always rounds to alpha 0.
            if (alpha == 0) continue;
            std::uint32_t colour = 0;
            if (mode == NoticeMode::Colour) {
                // The sums are divided by coverage, not by the sample count, giving the mean
                // colour of the shown pixels alone. Thinness is already in the alpha and would
                // otherwise darken the colour a second time.
                colour = rounded_byte(sums.red / sums.coverage) << 16 |
                         rounded_byte(sums.green / sums.coverage) << 8 |
                         rounded_byte(sums.blue / sums.coverage);
            }
            store_colour(pixel, blend_notice_pixel(load_colour(pixel), colour, alpha));
        }
        const Status written = write_surface_row(view.value(), row, at, line, notice_row_field);
        if (!written.ok()) fatal::refuse(notice_row_field, written.error().text);
    }
}

}  // namespace zelk::gfx

/*
 * Turns camera frames into RGBA pictures and prepares those pictures for reading and for showing.
 * convert_camera_frame checks the frame's size and length, then picks a path by pixel format:
 * packed channels, two pixels sharing colour, separate planes, or the general converter. Each path
 * gives tightly packed rows of four bytes a pixel with alpha 255. The other functions take such a
 * picture and rely on that layout to turn it by quarters, reduce it to grey or scale it, and they
 * leave the source unchanged.
 */
#include "save_code/camera_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "zelk/core/gfx/pixels.hpp"

namespace zelk::save_code {
namespace {

using camera::PixelFormat;
using Rows = std::vector<std::span<const std::uint8_t>>;

// Where a packed form keeps a pixel's red, green and blue, and its bytes a pixel (2 for the
// forms of two pixels in four bytes: their Y0, U, Y1, V places instead).
struct PackedForm {
    std::uint32_t bytes = 0;
    std::uint32_t red = 0, green = 0, blue = 0;
};

// The numbers are byte places in memory, not bit places in a word. An xrgb8888 pixel is a 32-bit
// value with blue in its lowest byte, so on a little-endian machine blue is at 0 and red at 2.
// Alpha or filler bytes are left out, which is why forms with and without alpha share a line.
std::optional<PackedForm> packed_form(PixelFormat format) {
    switch (format) {
        case PixelFormat::rgb24: return PackedForm{3, 0, 1, 2};
        case PixelFormat::bgr24: return PackedForm{3, 2, 1, 0};
        case PixelFormat::xrgb8888: case PixelFormat::argb8888: return PackedForm{4, 2, 1, 0};
        case PixelFormat::rgbx8888: case PixelFormat::rgba8888: return PackedForm{4, 3, 2, 1};
        case PixelFormat::xbgr8888: case PixelFormat::abgr8888: return PackedForm{4, 0, 1, 2};
        case PixelFormat::bgrx8888: case PixelFormat::bgra8888: return PackedForm{4, 1, 2, 3};
        default: return std::nullopt;
    }
}

// The places of Y0, U, Y1, V in the four bytes of two pixels.
struct PairForm {
    std::uint32_t y0 = 0, u = 0, y1 = 0, v = 0;
};

// No value means the format is of another kind, and convert_camera_frame then tries its next path.
std::optional<PairForm> pair_form(PixelFormat format) {
    switch (format) {
        case PixelFormat::yuy2: return PairForm{0, 1, 2, 3};
        case PixelFormat::yvyu: return PairForm{0, 3, 2, 1};
        case PixelFormat::uyvy: return PairForm{1, 0, 3, 2};
        default: return std::nullopt;
    }
}

std::uint8_t clamp_channel(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// ITU-R BT.601, limited range, in integers; the shifts round toward minus infinity.
void put_yuv(std::uint8_t* out, std::int32_t y, std::int32_t u, std::int32_t v) {
    // The factors are scaled by 256, and the 128 added before the shift rounds to the nearest
    // value. With u = v = 128, y = 16 gives 128 >> 8 = 0 and y = 235 gives 65,390 >> 8 = 255. A y
    // of 255 gives 278, which is why the results are clamped.
    const std::int32_t c = y - 16, d = u - 128, e = v - 128;
    out[0] = clamp_channel((298 * c + 409 * e + 128) >> 8);
    out[1] = clamp_channel((298 * c - 100 * d - 208 * e + 128) >> 8);
    out[2] = clamp_channel((298 * c + 516 * d + 128) >> 8);
    out[3] = 255;
}

std::optional<Rows> rows_at(std::span<const std::uint8_t> data, std::size_t from, std::size_t row_length,
                            std::size_t pitch, std::size_t rows) {
    // subspan must not start past the end of the data, so a plane that would begin there is
    // refused first.
    if (from > data.size()) return std::nullopt;
    return gfx::camera_frame(data.subspan(from), row_length, pitch, rows);
}

// The Y plane, then the chroma: for NV12 and NV21 one plane of pairs at the frame's pitch, for
// IYUV and YV12 two planes at half the pitch.
bool convert_planar(PixelFormat format, std::span<const std::uint8_t> data, std::size_t w, std::size_t h,
                    std::size_t pitch, std::uint8_t* out) {
    // Halves are rounded up so that an odd last column or row still has a chroma sample: a width
    // of 5 needs 3 of them.
    const std::size_t half_w = (w + 1) / 2, half_h = (h + 1) / 2, half_pitch = (pitch + 1) / 2;
    const std::optional<Rows> luma = rows_at(data, 0, w, pitch, h);
    if (!luma) return false;
    // The chroma begins after h whole rows of pitch bytes, padding included, and not after w * h
    // bytes.
    const std::size_t chroma_at = pitch * h;
    if (format == PixelFormat::nv12 || format == PixelFormat::nv21) {
        const std::optional<Rows> pairs = rows_at(data, chroma_at, 2 * half_w, pitch, half_h);
        if (!pairs) return false;
        const std::size_t u_at = format == PixelFormat::nv12 ? 0 : 1, v_at = 1 - u_at;
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* ys = (*luma)[y].data();
            // One chroma row serves two picture rows, so rows 2 and 3 both read row 1. Clearing
            // the lowest bit of x does the same across: pixels 4 and 5 both read the pair at bytes
            // 4 and 5.
            const std::uint8_t* pair = (*pairs)[y / 2].data();
            for (std::size_t x = 0; x < w; ++x, out += 4)
                put_yuv(out, ys[x], pair[(x & ~std::size_t{1}) + u_at], pair[(x & ~std::size_t{1}) + v_at]);
        }
        return true;
    }
    const std::optional<Rows> first = rows_at(data, chroma_at, half_w, half_pitch, half_h);
    const std::optional<Rows> second = rows_at(data, chroma_at + half_h * half_pitch, half_w, half_pitch, half_h);
    if (!first || !second) return false;
    // The two planes have the same shape and differ only in order: IYUV has U first, YV12 has V
    // first.
    const Rows& u_rows = format == PixelFormat::iyuv ? *first : *second;
    const Rows& v_rows = format == PixelFormat::iyuv ? *second : *first;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t *ys = (*luma)[y].data(), *us = u_rows[y / 2].data(), *vs = v_rows[y / 2].data();
        for (std::size_t x = 0; x < w; ++x, out += 4) put_yuv(out, ys[x], us[x / 2], vs[x / 2]);
    }
    return true;
}

// convert_planar handles whatever is not NV12, NV21 or IYUV as YV12, so a format added here needs
// a branch there as well.
bool is_planar(PixelFormat format) {
    return format == PixelFormat::nv12 || format == PixelFormat::nv21 || format == PixelFormat::iyuv ||
           format == PixelFormat::yv12;
}

}  // namespace

std::optional<CameraPicture> convert_camera_frame(const camera::CameraFrame& frame) {
    // A negative side becomes 0 and is refused by the next line, before the casts to unsigned
    // sizes.
    const std::int64_t width = std::max(frame.width, 0), height = std::max(frame.height, 0);
    if (frame.pixels.empty() || width < 1 || height < 1) return std::nullopt;
    if (width > largest_frame_side || height > largest_frame_side) return std::nullopt;
    // The length depends on format, pitch and height. A shorter buffer is refused and a longer one
    // is cut to this length, so the row views below are taken from checked data.
    const std::optional<std::size_t> length = camera::frame_data_length(frame.format, frame.pitch, height);
    if (!length || frame.pixels.size() < *length) return std::nullopt;
    const std::span<const std::uint8_t> data = frame.pixels.first(*length);
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    const std::size_t pitch = static_cast<std::size_t>(frame.pitch);

    CameraPicture picture{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), {}};
    picture.rgba.resize(w * h * 4);
    // The first three paths write through this one pointer, moving it 4 bytes for each pixel, so
    // they have to visit the pixels row by row with none left out.
    std::uint8_t* out = picture.rgba.data();
    if (const std::optional<PackedForm> form = packed_form(frame.format)) {
        const std::optional<Rows> rows = rows_at(data, 0, form->bytes * w, pitch, h);
        if (!rows) return std::nullopt;
        for (const auto& row : *rows) {
            for (std::size_t x = 0; x < w; ++x, out += 4) {
                const std::uint8_t* pixel = row.data() + x * form->bytes;
                out[0] = pixel[form->red];
                out[1] = pixel[form->green];
                out[2] = pixel[form->blue];
                out[3] = 255;
            }
        }
    } else if (const std::optional<PairForm> pairs = pair_form(frame.format)) {
        // Two pixels share four bytes, and an odd width still takes a whole last group: 5 pixels
        // need 12 bytes. Pixel 4 then reads the group at byte 8 and uses its Y0.
        const std::optional<Rows> rows = rows_at(data, 0, 4 * ((w + 1) / 2), pitch, h);
        if (!rows) return std::nullopt;
        for (const auto& row : *rows) {
            for (std::size_t x = 0; x < w; ++x, out += 4) {
                const std::uint8_t* pair = row.data() + 4 * (x / 2);
                put_yuv(out, pair[x % 2 == 0 ? pairs->y0 : pairs->y1], pair[pairs->u], pair[pairs->v]);
            }
        }
    } else if (is_planar(frame.format)) {
        if (!convert_planar(frame.format, data, w, h, pitch, out)) return std::nullopt;
    } else {
        // The remaining formats go through the general converter. Its result may be longer than
        // the picture and is cut to size, and its alpha is overwritten so that the picture is
        // opaque as on the other paths.
        std::optional<std::vector<std::uint8_t>> converted = camera::convert_frame_to_rgba(frame);
        if (!converted || converted->size() < picture.rgba.size()) return std::nullopt;
        picture.rgba = std::move(*converted);
        picture.rgba.resize(w * h * 4);
        for (std::size_t k = 3; k < picture.rgba.size(); k += 4) picture.rgba[k] = 255;
    }
    return picture;
}

// Gives the nearest number of quarter turns as 0 to 3: 270 gives 3, and 45 gives 1 because round
// takes halves away from zero. NaN and values outside the 64-bit range are dealt with before the
// cast, where converting them would be undefined.
std::uint32_t rotation_quarters(float rotation) {
    if (std::isnan(rotation)) return 0;
    const float quarters = std::round(rotation / 90.0f);
    std::int64_t q = 0;
    if (quarters >= 9.2233720368547758e18f) {
        q = std::numeric_limits<std::int64_t>::max();
    } else if (quarters < -9.2233720368547758e18f) {
        q = std::numeric_limits<std::int64_t>::min();
    } else {
        q = static_cast<std::int64_t>(quarters);
    }
    // The remainder of a negative number is negative or zero in C++, so 4 is added and the
    // remainder taken again: -90 degrees is -1 quarter and becomes 3.
    return static_cast<std::uint32_t>(((q % 4) + 4) % 4);
}

// Turns clockwise. A picture 3 wide and 2 high turned by one quarter becomes 2 wide and 3 high,
// and its top left pixel goes to the top right, tx = 2 - 1 - 0 = 1. The picture must hold width *
// height * 4 bytes, as this is not checked.
CameraPicture turn_picture(const CameraPicture& picture, std::uint32_t quarters) {
    quarters %= 4;
    if (quarters == 0) return picture;
    const std::size_t w = picture.width, h = picture.height;
    CameraPicture turned;
    turned.width = static_cast<std::uint32_t>(quarters == 2 ? w : h);
    turned.height = static_cast<std::uint32_t>(quarters == 2 ? h : w);
    turned.rgba.resize(picture.rgba.size());
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t tx = 0, ty = 0;
            if (quarters == 1) {
                tx = h - 1 - y;  // the top row becomes the right column
                ty = x;
            } else if (quarters == 2) {
                tx = w - 1 - x;
                ty = h - 1 - y;
            } else {
                // Three quarters clockwise are one the other way: the top row becomes the left
                // column, read from the bottom up.
                tx = y;
                ty = w - 1 - x;
            }
            std::copy_n(picture.rgba.begin() + 4 * (y * w + x), 4, turned.rgba.begin() + 4 * (ty * turned.width + tx));
        }
    }
    return turned;
}

std::vector<std::uint8_t> grey_image(const CameraPicture& picture) {
    std::vector<std::uint8_t> grey(std::size_t{picture.width} * picture.height);
    for (std::size_t k = 0; k < grey.size(); ++k) {
        const std::uint8_t* p = picture.rgba.data() + 4 * k;
        // The weights add up to 256, so white stays 255 and the result fits a byte. The division
        // drops the fraction: pure red gives 19,635 / 256 = 76.
        grey[k] = static_cast<std::uint8_t>((77 * p[0] + 150 * p[1] + 29 * p[2]) / 256);
    }
    return grey;
}

std::vector<std::uint32_t> scaled_picture(const CameraPicture& picture, std::uint32_t width,
                                          std::uint32_t height, bool mirrored) {
    std::vector<std::uint32_t> out(std::size_t{width} * height);
    const std::uint64_t fw = picture.width, fh = picture.height;
    // An empty or too short picture gives an all-zero image of the size asked for, and the
    // divisions by width and height below are not reached with a zero.
    if (fw == 0 || fh == 0 || width == 0 || height == 0 || picture.rgba.size() < fw * fh * 4) return out;
    // The samples of output cell n of count over a side: at most 3, spread over the cell's source
    // span [first, last), which holds at least one pixel.
    struct Samples {
        std::array<std::uint32_t, 3> at{};
        std::uint32_t count = 0;
    };
    auto samples_of = [](std::uint64_t n, std::uint64_t count, std::uint64_t side) {
        // The span's start is rounded down and its end up. For cell 1 of 100 over a side of 640 it
        // is [6, 13), sampled at 6, 8 and 10. When enlarging, cell 1 of 4 over a side of 2 gives
        // [0, 1), a single sample.
        const std::uint64_t first = n * side / count;
        std::uint64_t last = ((n + 1) * side + count - 1) / count;
        last = std::min(std::max(last, first + 1), side);
        Samples samples;
        samples.count = static_cast<std::uint32_t>(std::min<std::uint64_t>(last - first, 3));
        for (std::uint32_t k = 0; k < samples.count; ++k)
            samples.at[k] = static_cast<std::uint32_t>(first + k * (last - first) / samples.count);
        return samples;
    };
    std::vector<Samples> columns(width);
    for (std::uint32_t c = 0; c < width; ++c) {
        // Mirroring takes the columns from the other end, so the loops below need no case for it.
        // The places are then made byte offsets; unused entries are 0 and stay 0.
        columns[c] = samples_of(mirrored ? width - 1 - c : c, width, fw);
        for (std::uint32_t& x : columns[c].at) x *= 4;
    }
    // sum / count for the sums of at most 9 samples, as (sum x m) >> 20 with m = ceil(2^20 / count):
    // exact, the error staying under 1 / 9.
    std::array<std::uint32_t, 10> reciprocal{};
    // Entry 0 is left out to avoid a division by zero and is not needed, since a cell has at least
    // one sample. For 3 samples m is 349,526, and a sum of 765 gives exactly 255.
    for (std::uint32_t d = 1; d < reciprocal.size(); ++d) reciprocal[d] = ((1u << 20) + d - 1) / d;
    const std::uint8_t* rgba = picture.rgba.data();
    for (std::uint32_t r = 0; r < height; ++r) {
        const Samples rows = samples_of(r, height, fh);
        std::array<const std::uint8_t*, 3> row_start{};
        for (std::uint32_t j = 0; j < rows.count; ++j) row_start[j] = rgba + std::size_t{rows.at[j]} * fw * 4;
        std::uint32_t* line = out.data() + std::size_t{r} * width;
        for (std::uint32_t c = 0; c < width; ++c) {
            const Samples& cols = columns[c];
            std::uint32_t red = 0, green = 0, blue = 0;
            for (std::uint32_t j = 0; j < rows.count; ++j) {
                for (std::uint32_t i = 0; i < cols.count; ++i) {
                    const std::uint8_t* p = row_start[j] + cols.at[i];
                    red += p[0];
                    green += p[1];
                    blue += p[2];
                }
            }
            // The largest sum is 9 * 255 = 2,295, and times its m of 116,509 that is about 267
            // million, well within 32 bits.
            const std::uint32_t m = reciprocal[rows.count * cols.count];
            // Each mean is at most 255, so the channels do not run into each other: red is in bits
            // 16 to 23, green in 8 to 15, blue in 0 to 7, and the top byte stays 0.
            line[c] = (red * m >> 20) << 16 | (green * m >> 20) << 8 | (blue * m >> 20);
        }
    }
    return out;
}

}  // namespace zelk::save_code

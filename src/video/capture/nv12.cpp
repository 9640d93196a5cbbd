/*
 * Converts frames between bgr0, NV12 and RGB with float arithmetic. bgr0_to_nv12 writes the luma
 * plane row by row and then one interleaved Cb, Cr pair for each 2 x 2 block; rgb_of_frame turns
 * that back into RGB, or just reorders the bytes of a bgr0 frame. An odd last column or row is
 * left out of NV12, while the bgr0 source is still stepped by its full width.
 */
#include "video/capture/nv12.hpp"

#include <algorithm>
#include <cmath>

namespace zelk::video {

namespace {

// The clamp comes before the cast, as casting a float outside the byte's range is undefined; NaN
// would pass through the clamp, so it is caught first. 254.6 gives 255 and -3 gives 0.
std::uint8_t nv12_byte_of(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

struct Pixel {
    float r = 0, g = 0, b = 0;  // each /255
};

Pixel pixel_at(std::span<const std::uint8_t> bgr0, std::uint32_t width, std::size_t x, std::size_t y) {
    const std::size_t at = 4 * (y * width + x);
    if (at + 3 > bgr0.size()) return {};
    return {bgr0[at + 2] / 255.0f, bgr0[at + 1] / 255.0f, bgr0[at] / 255.0f};
}

// Sixteen pixels of one row at a time; the same operations in the same order as one pixel.
void luma_row(std::span<const std::uint8_t> bgr0, std::uint32_t width, std::size_t y, std::size_t even_width,
              std::uint8_t* out) {
    std::size_t x = 0;
    // A block is taken only when all 16 pixels lie inside the frame, so the inner loop needs no
    // checks; the rest go through pixel_at, which gives black past the end.
    for (; x + 16 <= even_width && 4 * (y * width + x + 16) <= bgr0.size(); x += 16) {
        const std::uint8_t* row = bgr0.data() + 4 * (y * width + x);
        float luma[16];
        for (int i = 0; i < 16; ++i) {
            const float r = row[4 * i + 2] / 255.0f, g = row[4 * i + 1] / 255.0f, b = row[4 * i] / 255.0f;
            // The grouping must match the single-pixel line below, or float rounding could make
            // the two differ. Black gives 16 and white 235.
            luma[i] = ((65.481f * r + 16.0f) + 128.553f * g) + 24.966f * b;
        }
        for (int i = 0; i < 16; ++i) out[x + i] = nv12_byte_of(luma[i]);
    }
    for (; x < even_width; ++x) {
        const Pixel p = pixel_at(bgr0, width, x, y);
        out[x] = nv12_byte_of(((65.481f * p.r + 16.0f) + 128.553f * p.g) + 24.966f * p.b);
    }
}

}  // namespace

// 5 x 3 is cut to 4 x 2, which takes 8 luma and 4 chroma bytes: 12.
std::size_t nv12_length(std::uint32_t width, std::uint32_t height) {
    return std::size_t{width & ~1u} * (height & ~1u) * 3 / 2;
}

void bgr0_to_nv12(std::span<const std::uint8_t> bgr0, std::uint32_t width, std::uint32_t height,
                  std::vector<std::uint8_t>& out) {
    const std::size_t w = width & ~1u, h = height & ~1u;
    out.assign(nv12_length(width, height), 0);
    for (std::size_t y = 0; y < h; ++y) luma_row(bgr0, width, y, w, out.data() + y * w);
    std::uint8_t* chroma = out.data() + w * h;
    for (std::size_t j = 0; j < h / 2; ++j) {
        for (std::size_t i = 0; i < w / 2; ++i) {
            const Pixel p[4] = {pixel_at(bgr0, width, 2 * i, 2 * j), pixel_at(bgr0, width, 2 * i + 1, 2 * j),
                                pixel_at(bgr0, width, 2 * i, 2 * j + 1), pixel_at(bgr0, width, 2 * i + 1, 2 * j + 1)};
            auto mean = [&](float Pixel::*c) {
                return ((0.25f * (p[0].*c) + 0.25f * (p[1].*c)) + 0.25f * (p[2].*c)) + 0.25f * (p[3].*c);
            };
            const float r = mean(&Pixel::r), g = mean(&Pixel::g), b = mean(&Pixel::b);
            // The three weights sum to 0, so a grey block gives 128; pure blue gives 240 here.
            chroma[j * w + 2 * i] = nv12_byte_of(((128.0f + (-37.797f) * r) - 74.203f * g) + 112.0f * b);
            chroma[j * w + 2 * i + 1] = nv12_byte_of(((128.0f + 112.0f * r) - 93.786f * g) - 18.214f * b);
        }
    }
}

RgbPicture rgb_of_frame(std::span<const std::uint8_t> frame, std::uint32_t width, std::uint32_t height) {
    RgbPicture picture;
    if (frame.size() == std::size_t{width} * height * 4) {
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(std::size_t{width} * height * 3);
        for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
            picture.pixels[3 * i] = frame[4 * i + 2];
            picture.pixels[3 * i + 1] = frame[4 * i + 1];
            picture.pixels[3 * i + 2] = frame[4 * i];
        }
        return picture;
    }
    const std::size_t w = width & ~1u, h = height & ~1u;
    picture.width = static_cast<std::uint32_t>(w);
    picture.height = static_cast<std::uint32_t>(h);
    picture.pixels.assign(w * h * 3, 0);
    auto byte_at = [&](std::size_t at) -> float { return at < frame.size() ? frame[at] : 0.0f; };
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const float luma = (byte_at(y * w + x) - 16.0f) * 1.164f;
            // An even x and the x after it share a pair, as do two rows: at 4 x 2, the pixel x =
            // 3, y = 1 reads bytes 10 and 11.
            const std::size_t pair = w * h + (y / 2) * w + (x & ~std::size_t{1});
            const float cb = byte_at(pair) - 128.0f, cr = byte_at(pair + 1) - 128.0f;
            std::uint8_t* out = picture.pixels.data() + 3 * (y * w + x);
            out[0] = nv12_byte_of(luma + 1.596f * cr);
            out[1] = nv12_byte_of((luma - 0.392f * cb) - 0.813f * cr);
            out[2] = nv12_byte_of(luma + 2.017f * cb);
        }
    }
    return picture;
}

}  // namespace zelk::video

/*
 * Turns decoded planes into packed pixels, then stretches those pixels over a locked surface.
 * Conversion happens once, when a picture is queued, and its result does not depend on the screen.
 * Drawing happens later and builds one output row at a time, picking the nearest source pixel and
 * repacking its channels by the screen's masks. The drawable test comes between the two, because
 * the row builder reads the pixels through a raw pointer and divides by the screen's size without
 * checks of its own.
 */
#include "shell/film/film_picture.hpp"

#include <algorithm>
#include <bit>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "fatal/refuse.hpp"

namespace zelk::gfx {
namespace {

std::uint8_t film_plane_sample(const YuvPlane& plane, std::uint64_t row, std::uint64_t column,
                               std::uint8_t outside) {
    // Computed in 64 bits and checked against the plane's length, so a plane shorter than the
    // picture's size calls for yields the caller's neutral value.
    const std::uint64_t index = row * plane.pitch + column;
    return index < plane.bytes.size() ? plane.bytes[index] : outside;
}

std::uint32_t film_channel(std::int32_t value) {
    // Values carry eight fraction bits, so anything under 256 is zero. Negative sums must leave
    // here, since the unsigned cast below would turn them into 255.
    if (value < 256) return 0;
    return std::min<std::uint32_t>(static_cast<std::uint32_t>(value) >> 8, 255);
}

// A channel mask as where its bits start and the largest value they hold.
struct FilmChannelMask {
    std::uint32_t mask = 0, shift = 0, max = 0;
};

FilmChannelMask film_channel_mask(std::uint32_t mask) {
    // An absent channel has no lowest bit: the zero count would be 32, and shifting by that is
    // undefined. Otherwise 0xF800 gives shift 11 and maximum 31.
    if (mask == 0) return {};
    const auto shift = static_cast<std::uint32_t>(std::countr_zero(mask));
    return {mask, shift, mask >> shift};
}

std::uint32_t film_pack_channel(const FilmChannelMask& channel, std::uint32_t value) {
    if (channel.mask == 0) return 0;
    // Adding 127 rounds to the nearest step. For a five-bit channel, 255 gives 31 and 128 gives
    // (3968 + 127) / 255 = 16. The 64-bit product leaves room for wide masks.
    const std::uint64_t scaled = (std::uint64_t{value} * channel.max + 127) / 255;
    return static_cast<std::uint32_t>(scaled << channel.shift) & channel.mask;
}

}  // namespace

std::vector<std::uint32_t> convert_yuv_picture(const YuvPicture& picture) {
    // A divisor of zero is treated as 1, which keeps the divisions below defined.
    const std::uint32_t hd = std::max<std::uint32_t>(picture.horizontal_divisor, 1);
    const std::uint32_t vd = std::max<std::uint32_t>(picture.vertical_divisor, 1);
    std::vector<std::uint32_t> pixels(std::size_t{picture.width} * picture.height, 0);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::int32_t luma = film_plane_sample(picture.luma, y, x, 0);
            const std::int32_t u = film_plane_sample(picture.blue, y / vd, x / hd, 128);
            const std::int32_t v = film_plane_sample(picture.red, y / vd, x / hd, 128);
            // 4640 is 298 * 16 less 128, so it removes the black level of 16 and adds half a unit
            // for rounding. With neutral colour, luma 16 gives 128 and so channel 0, while luma
            // 235 gives 65390 and so 255.
            const std::int32_t a = 298 * luma - 4640;
            const std::int32_t d = u - 128, e = v - 128;
            const std::uint32_t blue = film_channel(a + 516 * d);
            const std::uint32_t green = film_channel(a - 100 * d - 208 * e);
            const std::uint32_t red = film_channel(a + 409 * e);
            pixels[std::size_t{y} * picture.width + x] = red << 16 | green << 8 | blue;
        }
    }
    return pixels;
}

bool film_picture_drawable(const FilmPicture& picture, const FilmScreen& screen) {
    return !picture.dropped && picture.width != 0 && picture.height != 0 &&
           picture.pixels.size() >= std::size_t{picture.width} * picture.height && screen.width != 0 &&
           screen.height != 0 && (screen.bytes_per_pixel == 2 || screen.bytes_per_pixel == 4);
}

std::vector<std::uint8_t> film_screen_row(const FilmPicture& picture, const FilmScreen& screen, std::uint32_t sy) {
    const std::uint32_t bytes = screen.bytes_per_pixel;
    const FilmChannelMask red = film_channel_mask(screen.masks[2]);
    const FilmChannelMask green = film_channel_mask(screen.masks[1]);
    const FilmChannelMask blue = film_channel_mask(screen.masks[0]);
    std::vector<std::uint8_t> row(std::size_t{screen.width} * bytes);
    // For sy below the screen's height the result stays below the picture's height: 240 rows over
    // 480 map row 479 to 239. Columns are picked the same way below.
    const std::uint64_t source_row = std::uint64_t{sy} * picture.height / screen.height;
    const std::uint32_t* source = picture.pixels.data() + source_row * picture.width;
    for (std::uint32_t sx = 0; sx < screen.width; ++sx) {
        const std::uint32_t pixel = source[std::uint64_t{sx} * picture.width / screen.width];
        const std::uint32_t value = film_pack_channel(red, pixel >> 16 & 0xFF) |
                                    film_pack_channel(green, pixel >> 8 & 0xFF) |
                                    film_pack_channel(blue, pixel & 0xFF);
        for (std::uint32_t b = 0; b < bytes; ++b)
            row[std::size_t{sx} * bytes + b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
    return row;
}

void draw_film_picture(const FilmPicture& picture, const shell::ScreenDescription& screen,
                       GfxOwner& owner) {
    const SurfaceLock& lock = owner.surface.lock;
    // Size and pixel width come from the lock actually held, while the masks come from the screen
    // description.
    const FilmScreen drawn{lock.width, lock.height, lock.bytes_per_pixel, screen.masks};
    if (lock.pixel_handle != 0 && film_picture_drawable(picture, drawn)) {
        const SurfaceView view = surface_view_of(lock);
        for (std::uint32_t sy = 0; sy < lock.height; ++sy)
            if (auto written = write_surface_row(view, sy, 0, film_screen_row(picture, drawn, sy), "the film's picture");
                !written)
                fatal::refuse("gfx::play_film", written.error().text);
    }
    // Cleared even when nothing was drawn, so a skipped picture does not leave the surface marked
    // as locked.
    owner.surface.locked = 0;
}

}  // namespace zelk::gfx

/*
 * Averages the embedded picture down to a quarter of its width and height and sets the result as
 * an SDL window's icon. set_window_icon runs the steps in order: decode, shrink, check the sizes,
 * wrap the pixels in a surface. A failure at a step comes back as a recoverable error and leaves
 * the window's icon as it was.
 */
#include "zelk/platform/icon/window_icon.hpp"

#include <SDL.h>

#include <limits>

namespace zelk::icon {

IconPixels shrink_by_four(const png::RgbPicture& picture) {
    IconPixels icon{picture.width / 4, picture.height / 4, {}};
    icon.pixels.assign(icon.width * icon.height * 3, 0);
    const std::size_t row = std::size_t{picture.width} * 3;
    // The loops below read whole rows without checking, so a short buffer is turned away here; the
    // 0 by 0 icon it gives is refused by icon_fits.
    if (picture.pixels.size() < row * picture.height) return {0, 0, {}};
    for (std::uint64_t y = 0; y < icon.height; ++y) {
        for (std::uint64_t x = 0; x < icon.width; ++x) {
            for (std::size_t c = 0; c < 3; ++c) {
                unsigned sum = 0;
                for (std::size_t dy = 0; dy < 4; ++dy) {
                    for (std::size_t dx = 0; dx < 4; ++dx)
                        sum += picture.pixels[(4 * y + dy) * row + (4 * x + dx) * 3 + c];
                }
                // Sixteen samples of at most 255 sum to 4080, and shifting that right by 4 gives
                // 255, so the mean fits a byte.
                icon.pixels[(y * icon.width + x) * 3 + c] = static_cast<std::uint8_t>(sum >> 4);
            }
        }
    }
    return icon;
}

std::optional<IconPixels> window_icon_pixels() {
    auto picture = png::decode_embedded_icon();
    if (!picture) return std::nullopt;
    return shrink_by_four(*picture);
}

bool icon_fits(std::uint64_t width, std::uint64_t height, std::size_t pixel_bytes) {
    constexpr std::uint64_t limit = 0x7FFFFFFF;
    // Zero sizes go first because pitch is a divisor below; the two divisions then rule out
    // overflow before each product is formed.
    if (width == 0 || height == 0) return false;
    if (width > std::numeric_limits<std::uint64_t>::max() / 3) return false;
    std::uint64_t pitch = width * 3;
    if (height > std::numeric_limits<std::uint64_t>::max() / pitch) return false;
    // Both become int for SDL, so neither may pass 2147483647.
    if (pitch > limit || height > limit) return false;
    return pixel_bytes >= pitch * height;
}

bool apply_window_icon(SDL_Window* window, std::uint64_t width, std::uint64_t height,
                       std::span<const std::uint8_t> pixels) {
    if (!icon_fits(width, height, pixels.size())) return false;
    // SDL only reads the pixels: the surface is made over them and freed before returning.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels.data()), static_cast<int>(width), static_cast<int>(height), 24,
        static_cast<int>(width * 3), SDL_PIXELFORMAT_RGB24);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

Status set_window_icon(SDL_Window* window) {
    const std::optional<IconPixels> icon = window_icon_pixels();
    if (!icon) return Error::recoverable("the window's icon picture does not decode");
    if (!apply_window_icon(window, icon->width, icon->height, icon->pixels))
        return Error::recoverable("the window's icon does not fit an SDL surface");
    return ok();
}

}  // namespace zelk::icon

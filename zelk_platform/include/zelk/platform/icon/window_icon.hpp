// The window icon: the program's icon picture shrunk four times on each side (the mean of each
// 4 by 4 block, rounded down) and handed to SDL as an RGB24 surface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/icon/embedded_icon.hpp"

struct SDL_Window;

namespace zelk::icon {

struct IconPixels {
    std::uint64_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width x height x 3
};

// The picture shrunk four times on each side (width / 4 by height / 4).
IconPixels shrink_by_four(const png::RgbPicture& picture);
// The embedded icon shrunk; none when it cannot be decoded.
std::optional<IconPixels> window_icon_pixels();

// Whether SDL may be given the pixels: both sides above 0, width x 3 and the whole size without
// overflow, width x 3 and height within 31 bits, and enough pixels.
bool icon_fits(std::uint64_t width, std::uint64_t height, std::size_t pixel_bytes);
// Sets the window's icon from the pixels; false (no SDL call) when they do not fit.
bool apply_window_icon(SDL_Window* window, std::uint64_t width, std::uint64_t height,
                       std::span<const std::uint8_t> pixels);
// Builds the game's window icon and sets it on the window; an error when the icon picture does
// not decode or its pixels do not fit.
Status set_window_icon(SDL_Window* window);

}  // namespace zelk::icon

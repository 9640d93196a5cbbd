// The frames' two forms: bgr0 (4 bytes a pixel: blue, green, red, unused) and NV12 of the even
// size (BT.601 studio range), and the RGB picture a PNG file is made from.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::video {

// W' x H' x 3 / 2, with W' and H' the width and height with bit 0 cleared.
std::size_t nv12_length(std::uint32_t width, std::uint32_t height);
// Fills out (resized to nv12_length) from the bgr0 frame; pixels past its end read as black.
void bgr0_to_nv12(std::span<const std::uint8_t> bgr0, std::uint32_t width, std::uint32_t height,
                  std::vector<std::uint8_t>& out);
// RGB, 3 bytes a pixel: a frame of width x height x 4 bytes is bgr0, any other NV12 of W' x H'.
// Gives the picture and its width and height.
struct RgbPicture {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
};
RgbPicture rgb_of_frame(std::span<const std::uint8_t> frame, std::uint32_t width, std::uint32_t height);

}  // namespace zelk::video

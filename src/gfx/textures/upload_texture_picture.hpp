// Texture pictures: the picture and mask file names of a texture number, the colour keys and
// mask alpha that prepare a picture's pixels, and halving a picture towards its texture's size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

struct TexturePicturePaths {
    std::uint32_t kind = 0;  // 0 .. 5 by the number's range (3: a car's gravel texture)
    std::string picture;
    std::string mask;
};

// Kind 0 below 1000 but 900 and 901 (kind 1, both named by 900), kind 2 for 1000 .. 1999 (kind 3
// when gravel), kind 4 for 2000 .. 2999, kind 5 from 3000; the mask names number + 1 (kind 5's
// mask keeps its template unnumbered).
TexturePicturePaths texture_picture_paths(std::uint32_t number, bool gravel);

// The layout's smallest colour: each channel mask reduced to its lowest bit, unpacked.
std::uint32_t smallest_colour(const PixelLayout& layout);

// Without a mask: black (0xF8F8F8 bits all clear) becomes the smallest colour, opaque; magenta
// (0xF800F8) becomes 0; every other pixel becomes opaque. With a mask (one word a pixel), byte 3
// is the complement of the mask's byte 0.
void key_texture_pixels(std::span<std::uint8_t> pixels, std::uint32_t replacement);
void mask_texture_pixels(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> mask);

struct HalvedPicture {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
};

// n halvings of a width x height picture of 32-bit pixels. Pixels whose top byte is 0 do not
// count for the colour; a block whose alpha sums to less than 4 becomes 0.
Result<HalvedPicture> halve_texture_picture(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                            std::uint32_t height, std::uint32_t halvings);

}  // namespace zelk::gfx

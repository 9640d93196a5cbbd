// The mip levels of a 32-bit texture: each level halves the one before (never below 1), every
// byte the rounded mean of a 2 x 2 block, an odd last column or row averaged with itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::gfx {

struct TextureLevel {
    std::vector<std::uint8_t> bytes;  // width x height x 4
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// The levels after the full-size picture, largest first: as many as the index of the highest
// set bit of max(width, height, 1). Empty when the pixels are fewer than width x height x 4 bytes.
std::vector<TextureLevel> texture_levels(std::span<const std::uint8_t> pixels, std::uint64_t width,
                                         std::uint64_t height);

}  // namespace zelk::gfx

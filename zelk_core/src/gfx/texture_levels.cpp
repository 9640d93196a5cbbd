/*
 * Builds the chain of ever smaller copies of a 4-byte-per-pixel picture, down to 1 x 1. Each level
 * is made by halve from the one before it, and the input itself is not in the list. A buffer too
 * small for the given size yields an empty list.
 */
#include "zelk/core/gfx/texture_levels.hpp"

#include <algorithm>
#include <bit>

namespace zelk::gfx {
namespace {

TextureLevel halve(std::span<const std::uint8_t> from, std::uint64_t width, std::uint64_t height) {
    TextureLevel level;
    level.width = std::max<std::uint64_t>(width / 2, 1);
    level.height = std::max<std::uint64_t>(height / 2, 1);
    level.bytes.resize(level.width * level.height * 4);
    for (std::uint64_t y = 0; y < level.height; ++y) {
        // The clamp matters when a side is 1: both samples then read the same row or column. On
        // longer odd sides the last one is dropped, so 5 becomes 2.
        const std::uint64_t y0 = 2 * y, y1 = std::min(2 * y + 1, height - 1);
        for (std::uint64_t x = 0; x < level.width; ++x) {
            const std::uint64_t x0 = 2 * x, x1 = std::min(2 * x + 1, width - 1);
            for (std::uint64_t c = 0; c < 4; ++c) {
                const unsigned sum = from[(y0 * width + x0) * 4 + c] + from[(y0 * width + x1) * 4 + c] +
                                     from[(y1 * width + x0) * 4 + c] + from[(y1 * width + x1) * 4 + c];
                level.bytes[(y * level.width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) >> 2);
            }
        }
    }
    return level;
}

}  // namespace

std::vector<TextureLevel> texture_levels(std::span<const std::uint8_t> pixels, std::uint64_t width,
                                         std::uint64_t height) {
    std::vector<TextureLevel> levels;
    const std::uint64_t w = std::max<std::uint64_t>(width, 1), h = std::max<std::uint64_t>(height, 1);
    if (w > pixels.size() / 4 / h || pixels.size() < w * h * 4) return levels;
    // The longer side sets the count: 8 x 3 gives 3 levels, 4 x 1, 2 x 1 and 1 x 1.
    const int count = std::bit_width(std::max(w, h)) - 1;
    std::span<const std::uint8_t> from = pixels;
    std::uint64_t from_width = w, from_height = h;
    for (int i = 0; i < count; ++i) {
        levels.push_back(halve(from, from_width, from_height));
        from = levels.back().bytes;
        from_width = levels.back().width;
        from_height = levels.back().height;
    }
    return levels;
}

}  // namespace zelk::gfx

#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

void expand_rgb_bytes(std::span<std::uint8_t> words, std::size_t count) {
    for (std::size_t k = count; k-- > 0;) {
        const std::uint8_t* rgb = words.data() + 3 * k;
        const std::uint32_t colour = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
        store_colour(words.data() + 4 * k, colour);
    }
}

void expand_palette_bytes(std::span<std::uint8_t> words, std::size_t count, const PaletteColours& palette) {
    for (std::size_t k = count; k-- > 0;) store_colour(words.data() + 4 * k, palette[words[k]]);
}

}  // namespace zelk::gfx

// Widening decoded picture bytes into the 32-bit colour words of a picture buffer
// (0x00RRGGBB, little-endian). Both work from the last pixel to the first, so the bytes may be
// widened in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "zelk/core/gfx/pcx.hpp"

namespace zelk::gfx {

// Bytes 3k, 3k + 1, 3k + 2 (red, green, blue) become word k. words must hold count x 4 bytes.
void expand_rgb_bytes(std::span<std::uint8_t> words, std::size_t count);

// Byte k becomes the palette colour of its value. words must hold count x 4 bytes.
void expand_palette_bytes(std::span<std::uint8_t> words, std::size_t count, const PaletteColours& palette);

// Stores a colour word little-endian at a byte position.
inline void store_colour(std::uint8_t* at, std::uint32_t colour) {
    at[0] = static_cast<std::uint8_t>(colour);
    at[1] = static_cast<std::uint8_t>(colour >> 8);
    at[2] = static_cast<std::uint8_t>(colour >> 16);
    at[3] = static_cast<std::uint8_t>(colour >> 24);
}

inline std::uint32_t load_colour(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

}  // namespace zelk::gfx

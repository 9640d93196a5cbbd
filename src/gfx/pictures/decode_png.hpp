// The last steps of the PNG reader: the picture's description, and widening the decoded bytes
// in the picture buffer into 32-bit colours.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "zelk/core/gfx/pcx.hpp"

namespace zelk::gfx {

inline constexpr std::uint32_t kind_png = 0x802;

// Description: width, height, 32 bits, pitch width x 4, the owner's buffer, row gap 0; the
// palette colours from the 768 palette bytes.
void describe_png_picture(GfxOwner& owner, std::uint32_t width, std::uint32_t height, const RawPalette& palette);

// Bytes 3k..3k + 2 (red, green, blue) become colour word k, for width x height pixels.
Status expand_rgb_pixels(GfxOwner& owner, std::uint32_t width, std::uint32_t height);
// Byte k becomes the palette colour of its value.
Status expand_palette_pixels(GfxOwner& owner, std::uint32_t width, std::uint32_t height);

}  // namespace zelk::gfx

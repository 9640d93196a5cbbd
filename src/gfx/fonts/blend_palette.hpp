// The palette blend of screen drawing programs (the spare typeface gets a palette between two
// typefaces' palettes), the installer palette and palette colours as screen pixels.
#pragma once

#include <array>
#include <cstdint>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

struct TypefaceSelector {
    bool spare = false;
    std::uint32_t slot = 0;
};

// blend_mode: the screen-drawing state's blend mode (0 copy only, 2 eased, other linear).
Status blend_palette(GlyphStore& store, std::uint32_t blend_mode, const PixelLayout& screen, std::uint32_t amount,
                     TypefaceSelector a, TypefaceSelector b);

// files\d\gfx\install.pal as 768 bytes (a shorter file leaves the rest 0); 0x80AF7445 when it
// could not be read.
Result<std::array<std::uint8_t, 768>> load_install_palette();

// Each colour packed into the screen's layout; a colour of 0 gives 0.
void palette_to_pixels(const std::array<std::uint32_t, 256>& colours, std::array<std::uint32_t, 256>& pixels,
                       const PixelLayout& screen);

}  // namespace zelk::gfx

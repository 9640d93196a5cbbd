// The palette of the picture on the screen in the locked surface's pixel form, for boxes drawn
// over that picture: 0xRRGGBB words, or 5-6-5 ones on a 16-bit surface.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/owner.hpp"

namespace zelk::gfx {

inline std::array<std::uint32_t, 256> screen_palette_words(const GfxOwner& gfx) {
    std::array<std::uint32_t, 256> words{};
    const bool deep = gfx.surface.lock.bits > 16;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t c = gfx.palette[i];
        words[i] = deep ? c : ((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu);
    }
    return words;
}

}  // namespace zelk::gfx

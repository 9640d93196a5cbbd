// The colour lookup a glyph blit reads its palette through: index i gives the word at the
// palette's address + 4i in the glyph store. The palette is found on the first lookup only; with
// the flag other than 1, or no palette at the address, every index gives nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "draw_calls/frame_record/glyph_store.hpp"

namespace zelk::gfx::draw2d {

class PaletteColours {
  public:
    PaletteColours(GlyphStore& store, std::uint32_t flag, std::uint32_t address)
        : store_(&store), flag_(flag), address_(address) {}
    std::optional<std::uint32_t> operator()(std::uint8_t index);

  private:
    GlyphStore* store_;
    std::uint32_t flag_;
    std::uint32_t address_;
    bool resolved_ = false;
    std::optional<GlyphSource> source_;
};

}  // namespace zelk::gfx::draw2d

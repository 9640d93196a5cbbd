/*
 * Reads palette words on demand; the search is marked done before it runs, so one that finds
 * nothing is not repeated on later lookups.
 */
#include "gfx/draw2d/palette_colours.hpp"

namespace zelk::gfx::draw2d {

std::optional<std::uint32_t> PaletteColours::operator()(std::uint8_t index) {
    if (flag_ != 1) return std::nullopt;
    if (!resolved_) {
        resolved_ = true;
        auto found = glyph_source(*store_, address_);
        if (found) source_ = std::move(found).value();
    }
    if (!source_) return std::nullopt;
    return source_word(*source_, std::uint64_t{index} * 4);
}

}  // namespace zelk::gfx::draw2d

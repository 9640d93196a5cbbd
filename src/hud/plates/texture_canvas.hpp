// The name plates drawn into the texture store: a plate texture of the system pool locked as the
// 2D layer's surface, its rows cleared through the surface's row writer and its texts drawn with a
// typeface of the game's fonts, cut at the text's limit.
#pragma once

#include <cstdint>

#include "hud/plates/name_plates.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::race {

inline constexpr std::string_view plate_row_past = "a row past the surface's last";

// One line of text drawn on the locked surface with typeface `slot`, its glyphs right of x + limit
// cut; the clip is given back whatever the drawing answers.
Status draw_cut_line(gfx::GfxOwner& owner, std::uint32_t slot, std::string_view text, std::int32_t x, std::int32_t y,
                     std::uint32_t limit);
// Zeroes `count` whole rows of the locked surface from `first`, refused past its last row.
Status clear_surface_rows(gfx::GfxOwner& owner, std::uint32_t first, std::uint32_t count);

// The typeface the plates' texts are drawn with (the project's choice): the left-aligned face of
// the 27-pixel font in its slot's yellow, read over sky and ground alike, whose glyphs' ink fits a
// band (below) of the plates the race makes (slot 0, the first face of the 13-pixel font, only
// measures and would leave every plate blank).
inline constexpr std::uint32_t plate_typeface = 47;

// The rows of a plate band in a plate texture `texture_rows` high: the rows a view strip shows of
// it, a fixed 50 of every 256 (the strips' texel rows 0, 50 and 100 of a 256-row sheet), so that
// each strip shows one band of the text whatever the texture's size.
constexpr std::uint32_t plate_band_rows(std::uint32_t texture_rows) {
    return texture_rows * 50 / 256;
}

class TexturePlateCanvas final : public PlateCanvas {
  public:
    TexturePlateCanvas(gfx::GfxOwner& owner, std::uint32_t typeface_slot) : owner_(owner), slot_(typeface_slot) {}
    Result<bool> lock_texture(std::uint32_t texture) override;
    void unlock_texture(std::uint32_t texture) override;
    // The line height of the plate's text state: a band of the locked plate (plate_band_rows).
    std::uint32_t line_height() override;
    Status clear_rows(std::uint32_t first, std::uint32_t count) override;
    // The typeface's line drawn at (x, y); its glyphs right of x + limit are cut. The texels it
    // inks in the line's band are made opaque: the font's colours carry no alpha, and a plate's
    // clear (transparent) texels are what the strips leave out.
    Status draw_text(std::string_view text, std::int32_t x, std::int32_t y, std::uint32_t limit) override;
    // Locking the texture already notes it changed for the renderers: nothing more to do.
    void mark_changed(std::uint32_t) override {}

  private:
    gfx::GfxOwner& owner_;
    std::uint32_t slot_;
};

}  // namespace zelk::race

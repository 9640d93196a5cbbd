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

class TexturePlateCanvas final : public PlateCanvas {
  public:
    TexturePlateCanvas(gfx::GfxOwner& owner, std::uint32_t typeface_slot) : owner_(owner), slot_(typeface_slot) {}
    Result<bool> lock_texture(std::uint32_t texture) override;
    void unlock_texture(std::uint32_t texture) override;
    std::uint32_t line_height() override;
    Status clear_rows(std::uint32_t first, std::uint32_t count) override;
    // The typeface's line drawn at (x, y); its glyphs right of x + limit are cut.
    Status draw_text(std::string_view text, std::int32_t x, std::int32_t y, std::uint32_t limit) override;
    // Locking the texture already notes it changed for the renderers: nothing more to do.
    void mark_changed(std::uint32_t) override {}

  private:
    gfx::GfxOwner& owner_;
    std::uint32_t slot_;
};

}  // namespace zelk::race

// The tyre-change screen painted into the texture store: the dial and text textures locked as the
// 2D layer's surface, texts of the lexicon drawn and measured with a typeface of the game's fonts,
// fills of colour 0 and the gamepad button pictures scaled to the text's height.
#pragma once

#include <array>
#include <cstdint>

#include "hud/tyre/tyre_change_screen.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::race {

class TexturePainter final : public TyreChangePainter {
  public:
    TexturePainter(gfx::GfxOwner& owner, const string_table::TextContext& texts, std::uint32_t typeface_slot)
        : owner_(owner), texts_(texts), slot_(typeface_slot) {}
    Result<std::string> text(std::uint32_t id) override;
    std::uint32_t text_width(std::string_view text) override;
    std::uint32_t line_height() override;
    std::uint32_t space_width() override { return text_width(" "); }
    Status lock(std::int32_t texture) override;
    // The texture is handed on (its lock cleared); locking it noted it changed for the renderers.
    void copy_to_card(std::int32_t texture) override;
    // The typeface's palette colours the text: the colour words are kept for whoever reads them.
    void set_colour(std::uint32_t word, std::uint32_t value) override { colours_[word & 1] = value; }
    void set_line_limit(std::uint32_t limit) override { limit_ = limit; }
    Status fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
    Status paint(std::string_view text, std::int32_t x, std::int32_t y) override;
    std::optional<std::int32_t> button_width(const ButtonChoice& button) override;
    Status paint_button(const ButtonChoice& button, std::int32_t x, std::int32_t y, std::int32_t height) override;
    std::array<std::uint32_t, 2> colours() const { return colours_; }

  private:
    gfx::GfxOwner& owner_;
    const string_table::TextContext& texts_;
    std::uint32_t slot_;
    std::uint32_t limit_ = 248;
    std::array<std::uint32_t, 2> colours_{};
};

}  // namespace zelk::race

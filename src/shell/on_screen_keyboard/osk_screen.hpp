// The on-screen keyboard on the locked screen: the frame's first step draws it from the
// text-entry record while it is shown, and the button row draws onto the screen for its callers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/owner.hpp"
#include "shell/on_screen_keyboard/osk_draw.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::shell {

// The keyboard's canvas over the owner's locked screen.
class ScreenCanvas final : public KeyboardCanvas {
  public:
    explicit ScreenCanvas(gfx::GfxOwner& owner) : owner_(owner) {}
    void hline(std::int32_t x, std::int32_t y, std::int32_t width, std::uint32_t rgb) override;
    std::int32_t text_width(std::string_view text) override;
    Status draw_text(std::uint32_t slot, std::int32_t x, std::int32_t y, std::string_view text) override;
    std::optional<gfx::button_pictures::FirstGlyph> first_glyph_extent(std::string_view text) override;
    std::optional<gfx::button_pictures::InkRows> picture_start(std::uint8_t kind, std::uint8_t code) override;
    Status draw_button_picture(std::uint8_t kind, std::uint8_t code, std::int32_t x, std::int32_t y,
                               std::int32_t size) override;

  private:
    gfx::GfxOwner& owner_;
};

// Draws the keyboard over the frame when it is shown, locking the screen for it when it was not
// locked already and unlocking it again afterwards.
void draw_keyboard(LoopHandles& handles);

void draw_button_row(gfx::GfxOwner& owner, std::uint8_t pad_kind, std::span<const ButtonHint> hints,
                     std::int32_t x, std::int32_t y);

// The current player's pad kind and, of the (control, text) pairs asked for, the labels of the
// controls the player's binding has; none when the player has no binding.
struct HintAsk {
    std::uint8_t control = 0;
    std::uint32_t text_id = 0;
};
// The players' bindings lie above the shell: the start-up sets where the hints come from
// (nullptr: no hints).
using PlayerHintsSource = std::optional<PlayerHints> (*)(std::span<const HintAsk> asks);
void set_player_hints_source(PlayerHintsSource source);
std::optional<PlayerHints> current_player_hints(std::span<const HintAsk> asks);

}  // namespace zelk::shell

// The race frame's 2D over a game loop's screen: the screen locked for the frame's texts and
// pictures (`gfx::lock_screen`), the frame-rate text drawn with the race's typeface, the cars'
// and the race's notices scaled into their boxes of a 600-row layout (`gfx::draw_text_row`), and
// the quit question's plate drawn onto the locked screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "drive/quit_plate.hpp"
#include "drive/race_records.hpp"
#include "gfx/owner.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::drive {

// The typeface the race's 2D texts are laid out in (the menus' label face).
inline constexpr std::uint32_t race_text_slot = shell::keyboard_label_slot;

// The quit question's plate on the owner's locked screen: the keyboard canvas's lines, texts and
// button pictures, the race typeface's line step and the stretch of a region of the screen.
class ScreenPlateCanvas final : public PlateCanvas {
  public:
    explicit ScreenPlateCanvas(gfx::GfxOwner& owner) : owner_(owner), screen_(owner) {}
    void hline(std::int32_t x, std::int32_t y, std::int32_t width, std::uint32_t rgb) override {
        screen_.hline(x, y, width, rgb);
    }
    std::int32_t text_width(std::string_view text) override { return screen_.text_width(text); }
    Status draw_text(std::uint32_t slot, std::int32_t x, std::int32_t y, std::string_view text) override {
        return screen_.draw_text(slot, x, y, text);
    }
    std::optional<gfx::button_pictures::FirstGlyph> first_glyph_extent(std::string_view text) override {
        return screen_.first_glyph_extent(text);
    }
    std::optional<gfx::button_pictures::InkRows> picture_start(std::uint8_t kind, std::uint8_t code) override {
        return screen_.picture_start(kind, code);
    }
    Status draw_button_picture(std::uint8_t kind, std::uint8_t code, std::int32_t x, std::int32_t y,
                               std::int32_t size) override {
        return screen_.draw_button_picture(kind, code, x, y, size);
    }
    std::int32_t line_height() override;
    void scaled_region(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t new_width,
                       std::int32_t new_height) override;

  private:
    gfx::GfxOwner& owner_;
    shell::ScreenCanvas screen_;
};

// A notice's text scaled into the box at the design row, in full colour, on the locked screen
// (nothing while the screen is not locked).
void draw_race_notice(gfx::GfxOwner& owner, std::string_view text, const std::array<std::int32_t, 4>& box,
                      std::int32_t row);

// Sets the four 2D hooks over the handles' picture owner and window; without either, or while no
// screen is open, nothing is drawn and every frame is shown, as by the hooks' defaults. The
// frame's 2D ends (the screen unlocked) with a picture of a series written and the frame shown.
void use_screen(RaceHooks& hooks, shell::LoopHandles handles);

}  // namespace zelk::drive

// The buttons page's column: the eight controls of the controls page shown, each row the name of
// what the player's profile binds the control to, at x 440 from y 213, 27 apart, in typeface 41;
// a row whose binding has a button picture in the profile's picture style shows the picture there
// instead, drawn after the texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/buttons/button_pictures.hpp"
#include "gfx/buttons/player_binding.hpp"
#include "input/profile_readers.hpp"
#include "input/store.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::size_t button_row_count = 8;
inline constexpr std::int32_t button_rows_x = 440, button_rows_y = 213, button_row_height = 27;
inline constexpr std::int32_t button_picture_size = 24;
inline constexpr std::uint32_t button_name_text = 960;

// What the rows show: each row's binding (none for a row that names no control on this page), the
// picture code of a bound button or hat (none: the row shows its name), and the picture style.
struct ButtonRows {
    std::array<std::optional<input::profile::ControlBinding>, button_row_count> bindings{};
    std::array<std::optional<std::uint8_t>, button_row_count> pictures{};
    std::uint8_t style = input::no_picture_style;
    bool joystick = false;  // its axes named as a joystick's, not a gamepad's
};

// The rows of controls page `page` under controller mode `mode` (the profile's H-shifter flag)
// for the player's binding.
ButtonRows button_rows(const gfx::button_pictures::PlayerBinding& binding, std::uint32_t mode, std::uint32_t page);

// A binding's name: a button text 960 and its number from 1, a key (a hat's direction) its name
// from the keyboard layout ("0x" and two hexadecimal digits for a name id of 0, or without a
// layout that names it), an axis its label with " (+)" or " (-)" for one way; an unbound one is
// empty. A text id the language cannot give ends the program ("screens::game_screen: a string").
std::string binding_name(DrawContext& context, input::InputStore& input,
                         const input::profile::ControlBinding& binding, bool joystick);

// Where the button pictures go: whether pictures reach it at all, the text's first glyph's extent
// in the rows' typeface, a picture's inked rows, and drawing a picture of `size` at (x, y).
struct PictureCanvas {
    bool shows = true;
    std::function<std::optional<gfx::button_pictures::FirstGlyph>(std::string_view text)> first_glyph;
    std::function<std::optional<gfx::button_pictures::InkRows>(std::uint8_t style, std::uint8_t code)> ink;
    std::function<Status(std::uint8_t style, std::uint8_t code, std::int32_t x, std::int32_t y, std::int32_t size)>
        draw;
};
// The graphics owner's screen, measured in typeface slot 41: pictures show on a locked screen of
// 16 or 32 bits, not on the picture buffer.
PictureCanvas owner_picture_canvas(gfx::GfxOwner& gfx);

// Every row's name is built before the first is drawn; a name of 256 bytes or more ends the rows
// with "a text past its buffer". The pictures, centred on the rows' capital letters, follow; on a
// canvas that shows none every bound row shows its name.
Status draw_button_rows(DrawContext& context, input::InputStore& input, const ButtonRows& rows,
                        PictureCanvas& canvas);

}  // namespace zelk::screens

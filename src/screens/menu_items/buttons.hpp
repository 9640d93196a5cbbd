// Sprite buttons: a left cap, a run of middle pieces 32 pixels apart and a right cap, laid out
// centred on x, from x or ending at x, with the pieces taken from one of sixteen sprite lists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::buttons {

inline constexpr std::string_view no_sprites = "a button without sprites";
inline constexpr std::string_view sprites_at_no_list = "a button's sprites at no list";
inline constexpr std::string_view invalid_align = "Invalid Active Vbutt Align Tag";
inline constexpr std::uint32_t zero_width_code = 0x80701010;

inline constexpr std::int32_t cap_step = 34;
inline constexpr std::int32_t middle_step = 32;

// Columns 0..3 are cap choices, column 4 the middle piece.
using SpriteList = std::array<std::uint32_t, 5>;
extern const std::array<SpriteList, 16> sprite_lists;

// Which list columns make the caps, the code of a layout that is not 1, 2 or 3, and whether the
// button moves the menus' button cursor.
struct ButtonSprites {
    std::uint8_t left_column = 0, right_column = 1;
    std::uint32_t align_code = 0;
    bool remember = false;
};
inline constexpr ButtonSprites plain_set{0, 1, 0x80702021, true};
inline constexpr ButtonSprites current_set{2, 3, 0x80702022, true};
inline constexpr ButtonSprites value_set{0, 1, 0x80702023, false};

enum class Layout : std::int32_t { Centred = 1, FromLeft = 2, FromRight = 3 };

// The glyphs of a button: its caps and its middle piece.
struct ButtonGlyphs {
    std::uint32_t left = 0, right = 0, middle = 0;
};

// The left-to-right run from x: left cap, W / 32 middles, one more overlapping middle when W is
// not a multiple of 32, right cap. Gives the right cap's x. A width of 0 draws the left cap and
// is Fatal 0x80701010 with an empty text.
Result<std::int32_t> draw_row(DrawContext& context, const ButtonGlyphs& glyphs, std::uint32_t width, std::int32_t x,
                              std::int32_t y);

// The button of a sprite entry (kind 1 and a list number below 16), laid out by `layout`.
Status draw_button(menu::MenuOwner& menus, const ButtonSprites& set, std::uint32_t width, std::int32_t x,
                   std::int32_t y, std::int32_t layout, const menu::ItemDecoration& sprites, DrawContext& context);

}  // namespace zelk::screens::buttons

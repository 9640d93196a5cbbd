// Drawing a menu: its label list, then each of its items up to the first whose place is x = -1,
// with the item's picture (a glyph, a sprite button or a value button), its text, and the
// current item in the sink's own typeface, blended between its two typefaces by the pulse. A text
// id of 0 is no text: an item or label of text 0 draws no text (a value button of it is 12 wide).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/fonts/blend_palette.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/menu_shape.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view label_list_without_end = "a label list without an end";
inline constexpr std::string_view label_font_off_label = "a label's font read off a label";
inline constexpr std::string_view menu_without_end = "a menu without an end";
inline constexpr std::string_view string_past_line = "a string longer than the line buffer";
inline constexpr std::string_view sprite_list_as_sprite = "a sprite list drawn as a sprite";
inline constexpr std::string_view measuring_font_draws = "a measuring font that draws";
inline constexpr std::string_view game_screen_string = "screens::game_screen: a string";

// What drawing a menu reads besides its stores: the menus' clock now, and the screen's pixel
// layout and blend mode for the highlight's palette.
struct MenuDrawing {
    DrawContext& context;
    menu::MenuOwner& menus;
    std::uint32_t clock = 0;
    gfx::PixelLayout screen{};
    std::uint32_t blend_mode = 1;
};

// One label: its place, typeface slot and text id (0: no text, nothing drawn).
struct MenuLabel {
    std::int32_t x = 0, y = 0;
    std::uint32_t typeface = 0;
    std::uint32_t text = 0;
};

// The labels of label list n, read from the label area (16 bytes a label, the list ended by the
// word -1 where the next label's x would stand).
Result<std::vector<MenuLabel>> read_label_list(menu::MenusStore& store, std::uint32_t list);

Status draw_menu_items(MenuDrawing& drawing, const menu::MenuShape& shape);
// The screen loop's form: menu m on the gfx owner's surface, with the language's texts and the
// game clock.
Status draw_menu_items(Owners& owners, std::uint16_t menu);

}  // namespace zelk::screens

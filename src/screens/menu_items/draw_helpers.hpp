// The small drawing helpers the menu and results steps share: a glyph of the menu glyph table,
// numbers through the shared text buffer, text ids in the typeface a style code chooses, and
// marking a menu item enabled or dimmed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view no_current_menu = "no current menu";
inline constexpr std::string_view shared_text_name = "a shared text buffer";

// Glyph n of the menu glyph table at (x, y), its own colours, through the sink.
Status draw_glyph_at(DrawContext& context, std::uint32_t glyph, std::int32_t x, std::int32_t y);

// The id's text, or the lookup's refusal.
Result<std::string> id_text(DrawContext& context, std::uint32_t id);

// Text id `id` at (x, y) in a typeface slot; the printer's refusal is the result.
Status print_id_in(DrawContext& context, std::uint32_t slot, std::uint32_t id, std::int32_t x, std::int32_t y);
// Text id `id` at (x, y) in the typeface its style gives: a style 1 -> 16, 2 -> 48, 3 -> 14, any
// other -> 15; b style 1 -> 15, 2 -> 17, 3 -> 14, any other -> 16.
// Used by: nothing (two of the helpers that "the drawing steps of the menu items, stage records
// and results shares call"; no drawing step prints a text id in a typeface of its style).
Status print_id_styled_a(DrawContext& context, std::uint32_t style, std::uint32_t id, std::int32_t x, std::int32_t y);
Status print_id_styled_b(DrawContext& context, std::uint32_t style, std::uint32_t id, std::int32_t x, std::int32_t y);
Status print_id_plain(DrawContext& context, std::uint32_t id, std::int32_t x, std::int32_t y);  // typeface 15
Status print_id_column(DrawContext& context, std::uint32_t id, std::int32_t y);  // at x 444, typeface 41

// A negative value as "-", any other in decimal, written into the shared text buffer and drawn
// from there in typeface 15 at (x, y).
Status draw_number(DrawContext& context, std::int32_t value, std::int32_t x, std::int32_t y);

// Four numbers at x 464, 533, 625 and 694; the third and fourth only when their flags are set,
// text id 1402 in typeface 15 in their place otherwise.
struct NumberRow {
    std::array<std::int32_t, 4> numbers{};
    bool third_shown = false, fourth_shown = false;
};
inline constexpr std::uint32_t no_number_text = 1402;
Status draw_number_row(DrawContext& context, const NumberRow& row, std::int32_t y);

// Item `item` (from 1) of the current menu enabled (typeface 42, not passed over) or dimmed
// (typeface 51, passed over).
Status mark_menu_item(menu::MenuOwner& menus, std::uint32_t item, bool marked);

}  // namespace zelk::screens

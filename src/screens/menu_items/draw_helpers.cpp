/*
 * Turns glyph numbers, text ids and plain numbers into calls on the context's sink, passing back
 * the first failure. The text id printers all end in print_id_in and differ in how they pick the
 * typeface slot and the place. Numbers take another path: they are written into the shared text
 * buffer, read back and printed from there, so each one replaces the text the buffer held before.
 * mark_menu_item draws nothing; it changes the item's record in the menus' store, from which the
 * menu drawing later takes the typeface.
 */
#include "screens/menu_items/draw_helpers.hpp"

#include <array>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "strings/number_or_dash.hpp"
#include "zelk/base/memory/buffer_access.hpp"

namespace zelk::screens {

Status draw_glyph_at(DrawContext& context, std::uint32_t glyph, std::int32_t x, std::int32_t y) {
    // A game folder without the menu sprites has no table to draw from.
    if (context.glyph_table == 0) return ok();
    gfx::GlyphRequest request;
    request.mode = 0;
    request.glyph = glyph;
    request.x = x;
    request.y = y;
    request.glyph_table = context.glyph_table;
    request.clip_right = context.sink.clip_right();
    return context.sink.draw_glyph(request);
}

Result<std::string> id_text(DrawContext& context, std::uint32_t id) {
    return string_table::id_text_to_buffer(context.texts, static_cast<strings::TextId>(id));
}

Status print_id_in(DrawContext& context, std::uint32_t slot, std::uint32_t id, std::int32_t x, std::int32_t y) {
    ZELK_TRY(gfx::print_game_text_via(context.texts, static_cast<strings::TextId>(id), false, slot, x, y,
                                      context.game_text, context.sink));
    return ok();
}

namespace {
// The typefaces of styles 1, 2 and 3, then of any other style.
using StyledTypefaces = std::array<std::uint32_t, 4>;
constexpr StyledTypefaces styled_a_faces{16, 48, 14, 15}, styled_b_faces{15, 17, 14, 16};

std::uint32_t styled_face(const StyledTypefaces& faces, std::uint32_t style) {
    // Styles count from 1 and the array from 0, so style 2 reads faces[1]. The range test comes
    // first, so style 0 or 4 takes faces[3] and never indexes outside the array.
    return style >= 1 && style <= 3 ? faces[style - 1] : faces[3];
}
}  // namespace

Status print_id_styled_a(DrawContext& context, std::uint32_t style, std::uint32_t id, std::int32_t x, std::int32_t y) {
    return print_id_in(context, styled_face(styled_a_faces, style), id, x, y);
}

Status print_id_styled_b(DrawContext& context, std::uint32_t style, std::uint32_t id, std::int32_t x, std::int32_t y) {
    return print_id_in(context, styled_face(styled_b_faces, style), id, x, y);
}

Status print_id_plain(DrawContext& context, std::uint32_t id, std::int32_t x, std::int32_t y) {
    return print_id_in(context, 15, id, x, y);
}

Status print_id_column(DrawContext& context, std::uint32_t id, std::int32_t y) {
    return print_id_in(context, 41, id, 444, y);
}

Status draw_number(DrawContext& context, std::int32_t value, std::int32_t x, std::int32_t y) {
    ZELK_TRY(strings::number_text_or_dash(context.shared_text, value, 0, 0));
    std::string text = ZELK_TRY(plain_buffer::text_at(context.shared_text, 0));
    text.push_back('\0');
    ZELK_TRY(gfx::print_text_via(false, 15, gfx::text_bytes(text), x, y, context.sink));
    return ok();
}

Status draw_number_row(DrawContext& context, const NumberRow& row, std::int32_t y) {
    ZELK_TRY(draw_number(context, row.numbers[0], 464, y));
    ZELK_TRY(draw_number(context, row.numbers[1], 533, y));
    if (row.third_shown) ZELK_TRY(draw_number(context, row.numbers[2], 625, y));
    else ZELK_TRY(print_id_plain(context, no_number_text, 625, y));
    if (row.fourth_shown) return draw_number(context, row.numbers[3], 694, y);
    return print_id_plain(context, no_number_text, 694, y);
}

Status mark_menu_item(menu::MenuOwner& menus, std::uint32_t item, bool marked) {
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    // current_menu counts from 1 while the store counts from 0, so menu 1 is looked up as 0. The
    // test must come before the subtraction, which would wrap for a current_menu of 0.
    if (current < 1 || current > menu::menu_count) return Error::bad_input(std::string(no_current_menu));
    const Result<InlineSection<menu::MenuItem>*> found =
        menu::menus_store::menu_item(menus.menus_store, static_cast<std::uint16_t>(current - 1), item);
    if (!found) return found.error();
    // Both fields are written on each call, whichever way the item is marked, so enabling an item
    // fully undoes an earlier dimming.
    auto record = (*found)->write();
    record->typeface = marked ? 42 : 51;
    record->passed_over = marked ? 0 : 1;
    return ok();
}

}  // namespace zelk::screens

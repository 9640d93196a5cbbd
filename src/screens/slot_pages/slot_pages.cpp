/*
 * Draws pages of names out of fixed-size slots in a name table. Each public function checks its
 * page number and passes its own column layout and typeface to one shared routine, which turns
 * page, column and row into a slot number and prints that slot. The first name that cannot be read
 * or printed ends the page, and what was drawn before it stays.
 */
#include "screens/slot_pages/slot_pages.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "menu/names/slot_page_rows.hpp"
#include "screens/menu_items/draw_helpers.hpp"

namespace zelk::screens::slot_pages {
namespace {

constexpr std::uint32_t slot_names_face = 41, setup_page_face = 40;

// Slot n's name up to its NUL, drawn at (x, y).
Status draw_slot_page_name(DrawContext& context, const menu::names::NameTable& names, std::uint32_t slot,
                      std::uint32_t typeface, std::int32_t x, std::int32_t y) {
    const std::vector<std::uint8_t> bytes =
        ZELK_TRY(names.read(std::size_t{slot} * menu::names::name_room, menu::names::name_room, "a slot's name"));
    // A name that fills its slot has no NUL; the search then stops at the slot's end and the whole
    // slot is printed.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    // Printing nothing is not an error, so the page goes on to the next slot.
    if (end == bytes.begin()) return ok();
    std::string text(bytes.begin(), end);
    text.push_back('\0');  // the printer reads up to the NUL
    ZELK_TRY(gfx::print_text_via(false, typeface, gfx::text_bytes(text), x, y, context.sink));
    return ok();
}

// Two columns of names from the page's first slot, in the typeface.
Status draw_slot_page_columns(DrawContext& context, const menu::names::NameTable& names,
                              const menu::names::SlotPageColumns& columns, std::uint32_t page, std::uint32_t typeface) {
    const std::uint32_t first = columns.per_page * page;
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::uint32_t r = 0; r < columns.rows; ++r) {
            // Slots run down the first column and then the second. On set-up page 1, with 15 rows
            // a column, column 1 and row 4 give 30 + 15 + 4 = 49.
            const std::uint32_t slot = first + c * columns.rows + r;
            ZELK_TRY(draw_slot_page_name(context, names, slot, typeface, c == 0 ? columns.x0 : columns.x1,
                                         menu::names::slot_line(columns, slot)));
        }
    return ok();
}

}  // namespace

Status draw_saved_game_names(DrawContext& context, const menu::names::NameTable& names, std::uint32_t page) {
    // Checked before a slot number is worked out, so the highest slot asked for is 10 * 10 + 9 =
    // 109.
    if (page >= 11) return Error::bad_input(std::string(page_past_saved_games));
    return draw_slot_page_columns(context, names, menu::names::saved_game_columns, page, slot_names_face);
}

Status draw_setup_page(DrawContext& context, const menu::names::NameTable& names, std::uint32_t page,
                       std::uint32_t title) {
    ZELK_TRY(print_id_in(context, setup_page_face, title, 400, 14));
    ZELK_TRY(print_id_in(context, setup_page_face, 1251, 233, 503));
    ZELK_TRY(print_id_in(context, setup_page_face, 1252, 568, 503));
    if (page > 2) return Error::bad_input(std::string(page_past_name_table));
    return draw_slot_page_columns(context, names, menu::names::setup_columns, page, setup_page_face);
}

Status draw_replay_page(DrawContext& context, const menu::names::NameTable& names, std::uint32_t page) {
    if (page > 5) return Error::bad_input(std::string(page_past_name_table));
    return draw_slot_page_columns(context, names, menu::names::replay_columns, page, slot_names_face);
}

}  // namespace zelk::screens::slot_pages

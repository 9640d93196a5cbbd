#include "screens/standings/championship_table.hpp"

#include <cstring>
#include <optional>
#include <string>

#include "game_data/event_store.hpp"
#include "menu/results/results_pages.hpp"
#include "owners/access.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/field_texts.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

namespace cf = menu::standings::champ_field;

constexpr std::uint32_t sections_event_mode = 19;
constexpr std::size_t longest_row_name = 64;
constexpr std::int32_t figure_columns[] = {410, 464, 518, 572, 626, 680, 734};

std::int32_t entry_word(const menu::results::PageEntry& entry, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, entry.bytes.data() + at, 4);
    return value;
}

std::string signed_text(std::int32_t value) {
    return strings::format::signed_number_text(value, 0, 0);
}

Status draw_table_heads(DrawContext& context, Owners& owners) {
    ZELK_TRY(print_id_in(context, 16, 1156, 115, 220));
    ZELK_TRY(print_id_in(context, 15, 1157, 156, 220));
    ZELK_TRY(print_id_in(context, 15, 1273, 734, 220));
    const bool sections = owners.screens->champ_store.read()->event_mode == sections_event_mode;
    const std::uint32_t first_picture = sections ? 144 : 138;
    for (std::uint32_t k = 0; k < 6; ++k)
        ZELK_TRY(draw_glyph_at(context, first_picture + k, 406 + 54 * static_cast<std::int32_t>(k), 140));
    return ok();
}

// A row's texts are the 13-pixel font's, placed from their x: a row with points in slot 2's
// colours, the others in the font's plain ones (the fonts' palette from its start, as the font
// set-up colours slot 0). Slot 0 itself is the font's measuring typeface: a text given to it is
// only counted, never drawn, and the rows of drivers without points stood blank. Those rows take
// slot 2's record with the plain colours instead.
constexpr std::uint32_t scoring_row_slot = 2;

gfx::Typeface plain_row_typeface(DrawContext& context) {
    gfx::GlyphStore& store = context.sink.glyph_store();
    gfx::Typeface face = gfx::typeface_slot(store.typefaces, scoring_row_slot);
    face.palette = store.fonts_palette;
    return face;
}

Status print_row_text(DrawContext& context, bool scored, std::string_view text, std::int32_t x, std::int32_t y) {
    if (scored)
        ZELK_TRY(print_shared(context, scoring_row_slot, text, x, y));
    else
        ZELK_TRY(print_shared_with(context, plain_row_typeface(context), text, x, y));
    return ok();
}

// A row's figures are its points of each section and their total: a class page's the class
// points, the overall page's the overall points. The class page comes at a section's end before
// the overall points of that section are given, so the class points are the only ones it has.
Status draw_table_row(DrawContext& context, const menu::results::PageEntry& entry, const std::string& name,
                      std::size_t points_run, std::int32_t y) {
    const bool scored = entry_word(entry, points_run + 24) > 0;
    ZELK_TRY(print_row_text(context, scored, signed_text(entry_word(entry, cf::place)), 115, y));
    ZELK_TRY(print_row_text(context, scored, name, 156, y));
    // A section not yet run keeps -1 for its points: its column stays empty.
    for (std::size_t k = 0; k < 7; ++k) {
        const std::int32_t points = entry_word(entry, points_run + 4 * k);
        if (points >= 0) ZELK_TRY(print_row_text(context, scored, signed_text(points), figure_columns[k], y));
    }
    ZELK_TRY(draw_glyph_at(context, static_cast<std::uint32_t>(entry_word(entry, cf::car_number)) + 28, 126, y));
    return draw_glyph_at(context, badge_glyph(static_cast<std::uint32_t>(entry_word(entry, cf::nationality))), 340, y);
}

Status draw_standings_page(DrawContext& context, Owners& owners, const menu::results::PageChoice& choice) {
    const std::uint32_t first = owners.screens->champ_store.read()->first_row;
    const std::vector<menu::results::PageEntry> page = ZELK_TRY(menu::results::page_entries(owners, choice, first));
    // A place's name is its entry's name window: the 32 name bytes, then the entry's bytes from the
    // total on, with the player's own words between them passed over.
    std::vector<std::string> names;
    for (const menu::results::PageEntry& entry : page) {
        std::optional<std::string> name = field_text_100(entry.bytes);
        if (!name || name->size() > longest_row_name) return Error::bad_input(std::string(menu::results::name_past_entry));
        names.push_back(std::move(*name));
    }
    ZELK_TRY(draw_table_heads(context, owners));
    owners.screens->loop_store.write()->first_shown = first;
    owners.screens->champ_store.write()->next_page_row = first + 10;
    for (std::size_t r = 0; r < page.size(); ++r) {
        const std::size_t points_run = choice.class_only ? cf::stage_points : cf::overall_points;
        ZELK_TRY(draw_table_row(context, page[r], names[r], points_run, 240 + 25 * static_cast<std::int32_t>(r)));
        owners.screens->loop_store.write()->first_shown = first + static_cast<std::uint32_t>(r) + 1;
    }
    return ok();
}

}  // namespace

Status draw_class_championship_table(DrawContext& context, Owners& owners) {
    const std::uint32_t selected = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.selected_class; });
    return draw_standings_page(context, owners, {menu::StandingsTable::Champ, true, static_cast<std::int32_t>(selected)});
}

Status draw_championship_table(DrawContext& context, Owners& owners) {
    const std::uint32_t section = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    const bool found = system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& stages) {
        return event_store::record_for_menu(stages, section);
    });
    if (!found) return Error::bad_input(std::string(section_past_record_table));
    return draw_standings_page(context, owners, {menu::StandingsTable::Champ, false, 0});
}

}  // namespace zelk::screens

/*
 * Builds the table in two phases: overall_rows collects a complete row for each player, then the
 * drawing function prints the headings and walks the rows once per column. The names, flags and
 * cars come from the players store and the totals from the results store. A refusal while
 * collecting therefore leaves the page untouched.
 */
#include "screens/standings/players_overall_results.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/standings/stage_of_results.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

struct OverallRow {
    std::string name;
    std::uint32_t nationality = 0, car = 0;
    std::int32_t total = 0;
};

// The player count is clamped to 1 to 4, so a stored 0 still gives one row and a stored 7 gives
// four, and k stays within the four player records.
Result<std::vector<OverallRow>> overall_rows(Owners& owners) {
    const std::uint32_t count =
        std::clamp<std::uint32_t>(system::owner::read(owners.screens->events, [](const EventStore& e) { return e.player_count; }), 1, 4);
    std::vector<OverallRow> rows;
    for (std::uint32_t k = 0; k < count; ++k) {
        const PlayerRecord player = players_store::record(owners, k);
        // Name slots count from 1. A slot outside 1 to 4 refuses the whole table rather than
        // dropping one row.
        const std::uint32_t slot = player.u32(player_field::name_slot);
        if (slot < 1 || slot > 4) return Error::bad_input(std::string(standings_row_without_name));
        OverallRow row;
        row.name = ZELK_TRY(slot_name_text(owners, slot));
        row.nationality = player.u32(player_field::nationality);
        row.car = player.u32(player_field::car_number);
        row.total = owners.screens->results_store.read()->players[k][menu::result_word::total_after];
        rows.push_back(std::move(row));
    }
    return rows;
}

// Rows are 23 apart: row 0 is at y 254 and row 3 at 254 + 69 = 323.
std::int32_t overall_row_y(std::size_t k) {
    return 254 + 23 * static_cast<std::int32_t>(k);
}

}  // namespace

// A print that fails returns at once, leaving the columns before it on the screen.
Status draw_players_overall_results(DrawContext& context, Owners& owners) {
    const std::vector<OverallRow> rows = ZELK_TRY(overall_rows(owners));
    ZELK_TRY(print_id_in(context, 15, 536, 234, 231));
    ZELK_TRY(print_id_in(context, 15, 537, 306, 231));
    ZELK_TRY(print_id_in(context, 15, 539, 535, 231));
    for (std::size_t k = 0; k < rows.size(); ++k) ZELK_TRY(print_shared(context, 15, rows[k].name, 306, overall_row_y(k)));
    for (std::size_t k = 0; k < rows.size(); ++k) ZELK_TRY(draw_glyph_at(context, flag_glyph(rows[k].nationality), 276, overall_row_y(k)));
    for (std::size_t k = 0; k < rows.size(); ++k) ZELK_TRY(draw_glyph_at(context, badge_glyph(rows[k].car), 474, overall_row_y(k)));
    // The label ids are consecutive, so rows 0 to 3 print texts 1278 to 1281.
    for (std::size_t k = 0; k < rows.size(); ++k)
        ZELK_TRY(print_id_in(context, 15, 1278 + static_cast<std::uint32_t>(k), 234, overall_row_y(k)));
    for (std::size_t k = 0; k < rows.size(); ++k)
        ZELK_TRY(print_shared(context, 15, strings::format::signed_number_text(rows[k].total, 0, 0), 535, overall_row_y(k)));
    return ok();
}

}  // namespace zelk::screens

/*
 * Builds the players' page in two passes: players_results_page turns the event, results and
 * players stores into finished rows with a stage title and line, and draw_players_results prints
 * them column by column. The results store's order array decides which player stands in which row.
 * The layout shifts most of the columns, picks the first row's no-time rule and switches the
 * figures column on. Each speed also passes through two text buffers on its way to the screen, so
 * one row's speed is written over the last one's.
 */
#include "screens/standings/players_results.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "menu/results/results_pages.hpp"
#include "owners/access.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/list_boxes.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/standings/stage_of_results.hpp"
#include "screens/value_texts.hpp"
#include "zelk/base/memory/write_256.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

// Times are in hundredths of a second: ten hours is 10 * 3600 * 100 = 3,600,000, which stands for
// no time. The signed limit below is one less, so "greater than" it takes in the marker itself.
constexpr std::uint32_t players_no_time = 3'600'000;
constexpr std::int32_t players_ten_hours = 3'599'999;
constexpr std::uint32_t players_no_time_text = 1274, players_gap_label = 1401, players_first_place_label = 1278;

// The figure stays 0 when the layout has no figures column, and is then not printed.
struct PlayersResultsRow {
    std::string speed, name;
    std::uint32_t nationality = 0, car = 0, time = 0;
    std::int32_t figure = 0;
};

std::int32_t players_row_y(std::size_t k) { return 254 + 23 * static_cast<std::int32_t>(k); }

// The speed in the unit setting's unit, without its label: the column's heading carries it.
Result<std::string> players_speed_text(const string_table::TextContext& texts, std::uint32_t speed, std::uint32_t unit) {
    // A text shorter than 3 or longer than 128 characters refuses the page, which keeps every
    // accepted speed well within the 256-byte limit of draw_spaced_speed.
    std::string text = ZELK_TRY(unit_value_text(texts, speed, unit, false));
    if (text.size() < 3 || text.size() > 128) return Error::bad_input(std::string(speed_spaced_refused));
    return text;
}

struct PlayersResultsPage {
    std::vector<PlayersResultsRow> rows;
    StageOfResults stage;
    std::string line;
};

// Everything the page shows, gathered in the page's order: the rows' players, the stage and its
// line, then the rows.
Result<PlayersResultsPage> players_results_page(DrawContext& context, Owners& owners, const PlayersResultsLayout& layout,
                                                std::uint32_t unit) {
    // The clamp gives at least one row, and draw_players_results relies on that when it reads
    // rows[0].
    const std::uint32_t count = std::clamp<std::uint32_t>(
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.player_count; }), 1, 4);
    // The store is copied, so the order and the scores used further down come from the same
    // moment.
    const menu::ResultsStore results = *owners.screens->results_store.read();
    std::vector<std::uint32_t> players;
    for (std::uint32_t k = 0; k < count; ++k) {
        // An order word is a player's index times four. The mask lets only bits 2 and 3 through,
        // so 0, 4, 8 and 12 pass and 8 means player 2, while 5 or 16 is refused before it can
        // index a record.
        const std::uint32_t word = results.order[k];
        if ((word & ~std::uint32_t{12}) != 0) return Error::bad_input(std::string(row_offset_past_players));
        // Every player's slot is checked here, ahead of the stage lookup, so a missing name is the
        // error reported when both would fail.
        const std::uint32_t slot = players_store::record(owners, word / 4).u32(player_field::name_slot);
        if (slot < 1 || slot > 4) return Error::bad_input(std::string(row_player_unnamed));
        players.push_back(word / 4);
    }
    PlayersResultsPage page;
    page.stage = ZELK_TRY(stage_of_results(owners));
    page.line = ZELK_TRY(stage_line_of_results(owners, context, page.stage));
    // The speeds are converted in a loop of their own, before any name is fetched. Merging it with
    // the row loop would change which error comes out first when a speed and a name both fail.
    std::vector<std::string> speeds;
    for (const std::uint32_t p : players)
        // The top speed is the player's `figure`, as the stage records' fastest holders take it.
        speeds.push_back(
            ZELK_TRY(players_speed_text(context.texts, players_store::record(owners, p).u32(player_field::figure), unit)));
    for (std::size_t k = 0; k < players.size(); ++k) {
        const PlayerRecord player = players_store::record(owners, players[k]);
        PlayersResultsRow row;
        row.speed = speeds[k];
        row.name = ZELK_TRY(slot_name_text(owners, player.u32(player_field::name_slot)));
        row.nationality = player.u32(player_field::nationality);
        row.car = player.u32(player_field::car_number);
        row.time = player.u32(player_field::time);
        // The score is indexed by the player and not by the row: if row 0 holds player 2, it takes
        // players[2].
        if (layout.figures) row.figure = results.players[players[k]][menu::result_word::stage_score];
        page.rows.push_back(std::move(row));
    }
    return page;
}

// The speed's characters one a cell, the last at base + 50: the text (and its NUL) kept in the
// shared text buffer, its characters widened to two bytes in the second one.
Status draw_spaced_speed(DrawContext& context, menu::MenuOwner& menus, std::string_view speed, std::int32_t base,
                         std::int32_t y) {
    // At most 255 characters pass, which with the closing NUL makes 256 bytes.
    if (speed.size() >= 256) return Error::bad_input(std::string(text_past_buffer));
    std::string with_end(speed);
    with_end.push_back('\0');
    // The NUL is written along with the text, so a short speed ends in the right place even after
    // a longer one.
    ZELK_TRY(context.shared_text.write_at(0, with_end, shared_text_name));
    std::string wide;
    // Each character is followed by a zero byte, so "87" becomes the four bytes '8', 0, '7', 0.
    for (const char c : speed) {
        wide.push_back(c);
        wide.push_back('\0');
    }
    ZELK_TRY(plain_buffer::write_256(menus.text_buffers.second_heading, wide, spaced_digits_name));
    // The cells are worked out from the length alone; each names the character it shows by its
    // index in the speed and gives the x to print it at.
    const std::vector<SpacedCell> cells = ZELK_TRY(spaced_number_cells(static_cast<std::uint32_t>(speed.size()), base));
    for (const SpacedCell& cell : cells) {
        // Each cell is printed as a string of its own, and the length of 2 counts the NUL.
        const char piece[2] = {speed[cell.digit], '\0'};
        ZELK_TRY(gfx::print_text_via(false, 14, gfx::text_bytes({piece, 2}), cell.x, y, context.sink));
    }
    return ok();
}

// The two rules part above the marker: a time of 3,600,001 is no time under the ten-hours rule but
// an ordinary time under the exact one. Both treat 3,600,000 as no time.
bool first_row_without_time(const PlayersResultsLayout& layout, std::uint32_t time) {
    if (layout.first_row_past_ten_hours) return static_cast<std::int32_t>(time) > players_ten_hours;
    return time == players_no_time;
}

}  // namespace

Status draw_players_results(DrawContext& context, Owners& owners, const PlayersResultsLayout& layout) {
    const std::uint32_t unit = owners.language->unit_setting;
    const bool hours = owners.language->always_show_hours == 1;
    // Gathering has to finish before the first print, as any refusal in it must leave the screen
    // as it was.
    const PlayersResultsPage page = ZELK_TRY(players_results_page(context, owners, layout, unit));
    const std::vector<PlayersResultsRow>& rows = page.rows;
    // The shift moves the player columns and their headings together. The no-time text at 440, the
    // figures at 699 and the titles at 747 stay where they are in both layouts.
    const std::int32_t s = layout.shift;

    ZELK_TRY(print_id_in(context, 15, 536, s + 85, 231));
    ZELK_TRY(print_id_in(context, 15, 537, s + 156, 231));
    ZELK_TRY(print_id_in(context, 15, 540, s + 374, 231));
    // The speeds carry no unit label, so this heading must be chosen from the same unit value that
    // was passed to players_results_page.
    ZELK_TRY(print_id_in(context, 15, unit == 0 ? 1395 : 1396, s + 602, 231));
    if (layout.figures) ZELK_TRY(print_id_in(context, 15, 538, 699, 231));
    ZELK_TRY(print_id_in(context, 48, page.stage.title, 747, 119));
    ZELK_TRY(print_shared(context, 48, page.line, 747, 145));
    for (std::size_t k = 0; k < rows.size(); ++k) ZELK_TRY(print_shared(context, 15, rows[k].name, s + 156, players_row_y(k)));
    for (std::size_t k = 0; k < rows.size(); ++k)
        ZELK_TRY(draw_spaced_speed(context, *owners.screens, rows[k].speed, s + 602, players_row_y(k)));
    for (std::size_t k = 0; k < rows.size(); ++k)
        ZELK_TRY(draw_glyph_at(context, flag_glyph(rows[k].nationality), s + 127, players_row_y(k)));
    const std::uint32_t first_time = rows[0].time;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // The layout's rule applies to the first row; the later rows compare with the exact
        // marker.
        const bool no_time = k == 0 ? first_row_without_time(layout, rows[k].time) : rows[k].time == players_no_time;
        if (no_time) {
            ZELK_TRY(print_id_in(context, 14, players_no_time_text, 440, players_row_y(k)));
        } else {
            ZELK_TRY(print_fixed_time(context, 14, menu::results::results_time_text(rows[k].time, hours), s + 484,
                                      players_row_y(k)));
        }
    }
    for (std::size_t k = 0; k < rows.size(); ++k) ZELK_TRY(draw_glyph_at(context, badge_glyph(rows[k].car), s + 321, players_row_y(k)));
    // Gaps start at the second row. With a first time of 120,000, a time of 123,456 shows a gap of
    // 3,456; a row holding the marker has no gap.
    for (std::size_t k = 1; k < rows.size(); ++k) {
        if (rows[k].time == players_no_time) continue;
        ZELK_TRY(print_id_in(context, 15, players_gap_label, s + 479, players_row_y(k)));
        ZELK_TRY(print_fixed_time(context, 14, menu::results::results_time_text(rows[k].time - first_time, hours), s + 599,
                                  players_row_y(k)));
    }
    for (std::size_t k = 0; k < rows.size(); ++k)
        ZELK_TRY(print_id_in(context, 15, players_first_place_label + static_cast<std::uint32_t>(k), s + 85, players_row_y(k)));
    if (layout.figures)
        for (std::size_t k = 0; k < rows.size(); ++k)
            ZELK_TRY(print_shared(context, 15, strings::format::signed_number_text(rows[k].figure, 0, 0), 699, players_row_y(k)));
    return ok();
}

}  // namespace zelk::screens

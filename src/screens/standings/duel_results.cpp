/*
 * Gathers two players' lines, places, figures and stage line, then draws them as one panel.
 * draw_two_player_results refuses an unnamed player or a place without a label before
 * draw_duel_results runs, which checks none of this itself. The two upper lines stand in finishing
 * order, while the grid below keeps player 0 on the left and player 1 on the right. The figures
 * array is filled in parts: the place labels, then words 0 to 11, then the two times.
 */
#include "screens/standings/duel_results.hpp"

#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/results/results_pages.hpp"
#include "owners/access.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/standings/stage_of_results.hpp"
#include "screens/value_texts.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

// Compared for equality only: a player whose time is exactly this value gets text 1274 in place of
// a time.
constexpr std::uint32_t duel_no_time = 3'600'000;
// Places 1 to 21 map to the consecutive text ids 1278 to 1298, so the last place also bounds the
// label range.
constexpr std::uint32_t duel_no_time_text = 1274, duel_first_place_label = 1278, duel_last_place = 21;
constexpr std::uint32_t duel_winner_label = 533, duel_other_label = 534;
constexpr std::int32_t duel_line_a = 208, duel_line_b = 231;
// Entry k is the height of figure k in both players' columns, so this array and duel_figure_words
// must keep the same length and order.
constexpr std::array<std::int32_t, 6> duel_figure_rows{299, 322, 345, 391, 415, 461};
// The result words a player's figures column shows, top to bottom.
constexpr std::array<std::size_t, 6> duel_figure_words{2, 1, 3, 4, 5, 6};

Status print_duel_number(DrawContext& context, std::uint32_t value, std::int32_t x, std::int32_t y) {
    ZELK_TRY(print_shared(context, 15, strings::format::number_text(value, 0, 0), x, y));
    return ok();
}

}  // namespace

DuelFigures duel_figures(menu::MenuOwner& menus) {
    // The store is copied whole, so both players' words come from one reading of it.
    const menu::ResultsStore results = *menus.results_store.read();
    DuelFigures figures{};
    for (std::size_t p = 0; p < 2; ++p) {
        const menu::PlayerResult& w = results.players[p];
        // Player 1's first figure, k = 0, is result word 2 and lands in figures[6]. Words 12 to 15
        // are left at zero for the caller to fill.
        for (std::size_t k = 0; k < duel_figure_words.size(); ++k)
            figures[6 * p + k] = static_cast<std::uint32_t>(w[duel_figure_words[k]]);
    }
    return figures;
}

Result<DuelLine> duel_line(Owners& owners, const string_table::TextContext& texts, std::uint32_t player) {
    const PlayerRecord record = players_store::record(owners, player);
    const std::uint32_t slot = record.u32(player_field::name_slot);
    // The slot is checked before it is used to look up the name; slots count from 1, so 0 is
    // refused as well.
    if (slot < 1 || slot > 4) return Error::bad_input(std::string(names_store::player_without_name));
    DuelLine line;
    line.name = ZELK_TRY(slot_name_text(owners, slot));
    // The top speed is the player's `figure`, as the stage records' fastest holders take it.
    line.speed = ZELK_TRY(unit_value_text(texts, record.u32(player_field::figure), owners.language->unit_setting, true));
    line.nationality = record.u32(player_field::nationality);
    line.car = record.u32(player_field::car_number);
    line.time = record.u32(player_field::time);
    return line;
}

Status draw_duel_results(DrawContext& context, menu::MenuOwner& menus, const std::array<DuelLine, 2>& lines,
                         std::uint32_t title, std::string_view stage_line, const DuelFigures& figures, bool hours) {
    ZELK_TRY(print_id_in(context, 15, 531, 309, 276));
    ZELK_TRY(print_id_in(context, 15, 532, 566, 276));
    constexpr std::array<std::pair<std::uint32_t, std::int32_t>, 6> row_labels{
        {{526, 299}, {535, 322}, {520, 345}, {528, 391}, {529, 414}, {530, 461}}};
    for (const auto& [id, y] : row_labels) ZELK_TRY(print_id_in(context, 16, id, 253, y));
    // The comparison is strict, so equal times put player 0 first. A player without a time takes
    // part with 3,600,000 and so loses to any smaller time.
    const bool second_wins = lines[1].time < lines[0].time;
    // The labels swap together with the lines, so text 533 stands beside player 0 and 534 beside
    // player 1, whoever came first. If player 1 wins, the upper line shows player 1 with 534.
    ZELK_TRY(print_id_in(context, 16, second_wins ? duel_other_label : duel_winner_label, 253, duel_line_a));
    ZELK_TRY(print_id_in(context, 16, second_wins ? duel_winner_label : duel_other_label, 253, duel_line_b));
    {
        // The order is stored before the lines are drawn, so it stays written even if a later
        // print fails. The block ends the write access before drawing goes on.
        auto results = menus.results_store.write();
        results->order[0] = second_wins ? 4 : 0;
        results->order[1] = second_wins ? 0 : 4;
    }
    // From here a is the upper line and b the lower one; lines keeps the player order that the
    // grid needs.
    const DuelLine& a = lines[second_wins ? 1 : 0];
    const DuelLine& b = lines[second_wins ? 0 : 1];
    ZELK_TRY(print_id_in(context, 48, title, 747, 119));
    ZELK_TRY(print_shared(context, 48, stage_line, 747, 145));
    for (const auto& [line, y] : {std::pair{&a, duel_line_a}, std::pair{&b, duel_line_b}}) {
        if (line->time == duel_no_time) {
            ZELK_TRY(print_id_in(context, 14, duel_no_time_text, 641, y));
        } else {
            ZELK_TRY(print_fixed_time(context, 14, menu::results::results_time_text(line->time, hours), 685, y));
        }
    }
    // The grid columns belong to the players, not to the finishing order, so these prints index
    // lines directly.
    ZELK_TRY(print_shared(context, 15, lines[0].speed, 309, 345));
    ZELK_TRY(print_shared(context, 15, lines[1].speed, 566, 345));
    ZELK_TRY(draw_glyph_at(context, flag_glyph(a.nationality), 309, duel_line_a));
    ZELK_TRY(draw_glyph_at(context, flag_glyph(b.nationality), 309, duel_line_b));
    ZELK_TRY(print_shared(context, 15, a.name, 338, duel_line_a));
    ZELK_TRY(print_shared(context, 15, b.name, 338, duel_line_b));
    ZELK_TRY(draw_glyph_at(context, badge_glyph(a.car), 508, duel_line_a - 1));
    ZELK_TRY(draw_glyph_at(context, badge_glyph(b.car), 508, duel_line_b));
    // Result word 1 appears twice in this row: as a time here, from figures[14] and [15], and as a
    // plain number below, from figures[1] and [7].
    ZELK_TRY(print_shared(context, 15, menu::results::results_time_text(figures[14], hours), 309, 322));
    ZELK_TRY(print_shared(context, 15, menu::results::results_time_text(figures[15], hours), 566, 322));
    // Words 12 and 13 are text ids, so they are printed by id and not as numbers.
    ZELK_TRY(print_id_in(context, 15, figures[12], 309, 299));
    ZELK_TRY(print_id_in(context, 15, figures[13], 566, 299));
    for (std::size_t k = 0; k < duel_figure_rows.size(); ++k) {
        ZELK_TRY(print_duel_number(context, figures[k], 452, duel_figure_rows[k]));
        ZELK_TRY(print_duel_number(context, figures[6 + k], 712, duel_figure_rows[k]));
    }
    return ok();
}

Status draw_two_player_results(DrawContext& context, Owners& owners) {
    // Both names are checked ahead of the stage lookups, so a missing one is reported with this
    // panel's own message and not with the one of duel_line.
    for (const std::uint32_t p : {0u, 1u}) {
        const std::uint32_t slot = players_store::record(owners, p).u32(player_field::name_slot);
        if (slot < 1 || slot > 4) return Error::bad_input(std::string(duel_player_unnamed));
    }
    const StageOfResults stage = ZELK_TRY(stage_of_results(owners));
    const std::string line = ZELK_TRY(stage_line_of_results(owners, context, stage));
    DuelFigures figures{};
    {
        const menu::ResultsStore results = *owners.screens->results_store.read();
        for (const std::size_t p : {0u, 1u}) {
            // The cast makes a negative place a large number, so the single upper bound refuses it
            // too.
            const auto place = static_cast<std::uint32_t>(results.players[p][menu::result_word::place]);
            if (place < 1 || place > duel_last_place) return Error::bad_input(std::string(duel_place_past_labels));
            // Place 1 gives text 1278 and place 3 gives 1280.
            figures[12 + p] = duel_first_place_label + place - 1;
        }
    }
    const std::array<DuelLine, 2> lines{ZELK_TRY(duel_line(owners, context.texts, 0)), ZELK_TRY(duel_line(owners, context.texts, 1))};
    const DuelFigures counted = duel_figures(*owners.screens);
    // Only the first 12 words are copied; copying the whole array would overwrite the labels
    // already put in words 12 and 13 with zeros.
    std::copy(counted.begin(), counted.begin() + 12, figures.begin());
    const menu::ResultsStore results = *owners.screens->results_store.read();
    figures[14] = static_cast<std::uint32_t>(results.players[0][1]);
    figures[15] = static_cast<std::uint32_t>(results.players[1][1]);
    return draw_duel_results(context, *owners.screens, lines, stage.title, line, figures,
                             owners.language->always_show_hours == 1);
}

}  // namespace zelk::screens

/*
 * Draws the current player's result in two layouts, one for a rally stage and one for an arcade
 * stage. Both start from current_result, which checks the player and name slot and copies the
 * record's values, then take_speed_text fills in the speed text. Each panel then prints its
 * labels, the stage's record and the player's values, and ends with draw_result_line for the car,
 * name and nation. The arcade panel also shows the figures held in the results store.
 */
#include "screens/standings/player_result_panels.hpp"

#include <string>

#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/results/results_pages.hpp"
#include "owners/access.hpp"
#include "screens/best_times/best_times_views.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/menu_items/text_places.hpp"
#include "screens/standings/stage_of_results.hpp"
#include "screens/steps/stage_detail_steps.hpp"
#include "screens/steps/stage_step_reads.hpp"
#include "screens/value_texts.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

// Names are drawn in the caller's typeface but measured in 20, so a change of typeface can shift
// the nation glyph relative to the name.
constexpr std::uint32_t result_label_face = 26, result_text_face = 25, result_measure_face = 20;
constexpr std::uint32_t arcade_name_face = 15, arcade_no_time_text = 1299;
// A stage's result without a time: the player's car stopped short of the finish (broken down,
// out of time) or left the race, and the results took no time of it.
constexpr std::uint32_t stage_retired_text = 1275;

// What both panels show of the current player.
struct CurrentResult {
    // speed stays empty until take_speed_text has run; top_speed holds the raw value it is made
    // from.
    std::string name, speed;
    std::uint32_t name_slot = 0, car = 0, nation = 0, time = 0, top_speed = 0;
};

// The current player's line, the speed not yet written out.
Result<CurrentResult> current_result(Owners& owners) {
    const std::uint32_t p = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    // The index is checked before the record is fetched, so a player number of 4 or more never
    // reaches players_store::record.
    if (p >= 4) return Error::bad_input(std::string(no_current_player));
    const PlayerRecord record = players_store::record(owners, p);
    const std::uint32_t slot = record.u32(player_field::name_slot);
    // Slot 0 counts as no name, since the slots run from 1 to 4.
    if (slot < 1 || slot > 4) return Error::bad_input(std::string(names_store::player_without_name));
    CurrentResult result;
    result.name = ZELK_TRY(slot_name_text(owners, slot));
    result.name_slot = slot;
    result.car = record.u32(player_field::car_number);
    result.nation = record.u32(player_field::nationality);
    result.time = record.u32(player_field::time);
    // The top speed is the player's `figure`, as the stage records' fastest holders take it.
    result.top_speed = record.u32(player_field::figure);
    return result;
}

// The top speed in the unit setting's unit, its label after it.
Status take_speed_text(Owners& owners, DrawContext& context, CurrentResult& result) {
    // Kept apart from current_result so that the arcade panel can refuse a bad level before the
    // unit conversion gets a chance to fail.
    result.speed = ZELK_TRY(unit_value_text(context.texts, result.top_speed, owners.language->unit_setting, true));
    return ok();
}

// The car's glyph, the name and the nation's glyph after the name's measured width.
Status draw_result_line(DrawContext& context, Owners& owners, const CurrentResult& result, std::int32_t car_x,
                        std::uint32_t name_face,
                        std::int32_t name_x, std::int32_t y, bool nation_after_name, std::int32_t nation_x) {
    ZELK_TRY(draw_glyph_at(context, result_car_glyph(result.car), car_x, y));
    ZELK_TRY(print_shared(context, name_face, result.name, name_x, y));
    if (nation_after_name) {
        // The nation_x passed in is replaced here. With name_x 545 and a measured width of 80, the
        // glyph goes to 625; no gap is added.
        const std::uint32_t width = ZELK_TRY(
            player_name_width(context, owners.players->names, result.name_slot, result_measure_face, name_x));
        nation_x = name_x + static_cast<std::int32_t>(width);
    }
    return draw_glyph_at(context, result_nation_glyph(result.nation), nation_x, y);
}

Status print_result_number(DrawContext& context, std::uint32_t value, std::int32_t x, std::int32_t y) {
    ZELK_TRY(print_shared(context, result_text_face, strings::format::number_text(value, 0, 0), x, y));
    return ok();
}

Status print_result_time(DrawContext& context, std::uint32_t time, bool hours, std::int32_t x, std::int32_t y) {
    ZELK_TRY(print_shared(context, result_text_face, menu::results::results_time_text(time, hours), x, y));
    return ok();
}

}  // namespace

ResultFigures result_figures(menu::MenuOwner& menus) {
    // These are the words of the store's first player; the current player's index plays no part.
    // The copy lets the loop run without going back to the store.
    const menu::PlayerResult words = menus.results_store.read()->players[0];
    ResultFigures figures{};
    // Words are taken in store order from 0, which the fig_ names in draw_arcade_results rely on.
    for (std::size_t k = 0; k < figures.size(); ++k) figures[k] = static_cast<std::uint32_t>(words[k]);
    return figures;
}

std::uint32_t result_car_glyph(std::uint32_t car) {
    // Car 0 is glyph 28 and car 5 is glyph 33; the number is not checked against a range.
    return car + 28;
}

std::uint32_t result_nation_glyph(std::uint32_t nation) {
    // Nations 24 and 25 have their glyphs in swapped places: 24 gives 93 and 25 gives 92, while 3
    // simply gives 71. The else keeps a swapped value from being swapped back.
    if (nation == 24) nation = 25;
    else if (nation == 25) nation = 24;
    return nation + 68;
}

Status draw_stage_result_panel(DrawContext& context, Owners& owners) {
    CurrentResult result = ZELK_TRY(current_result(owners));
    ZELK_TRY(take_speed_text(owners, context, result));
    // The player, speed and stage are all resolved before the first label, so a refusal from any
    // of them comes before this panel prints anything.
    const StageOfResults stage = ZELK_TRY(stage_of_results(owners));
    const std::uint32_t group = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.stage_group; });
    ZELK_TRY(print_id_in(context, result_label_face, 518, 492, 207));
    ZELK_TRY(print_id_in(context, result_label_face, 519, 492, 252));
    ZELK_TRY(print_id_in(context, result_label_face, 520, 492, 297));
    const TimeAndUnit shown = time_and_unit(owners);
    // The record is drawn inside the callback because it needs the stage tables; a failure there
    // comes back through with_stage_tables and ends the panel.
    ZELK_TRY(with_stage_tables(owners, [&](const records::StagesStore& stages) {
        return draw_rally_best_time(context, stages, *owners.saves->best_times_store, group, stage.ref, shown.hours,
                                    shown.unit);
    }));
    // The time_out value marks a result without a time and must be caught here, or it would be
    // printed as if it were a real time.
    if (result.time == players_store::time_out) {
        ZELK_TRY(print_id_in(context, result_text_face, stage_retired_text, 510, 252));
    } else {
        ZELK_TRY(print_result_time(context, result.time, shown.hours, 510, 252));
    }
    ZELK_TRY(print_shared(context, result_text_face, result.speed, 510, 298));
    // The nation follows the name's width in this layout, so the final 0 is only a filler for
    // nation_x.
    return draw_result_line(context, owners, result, 510, result_text_face, 545, 207, true, 0);
}

Status draw_arcade_results(DrawContext& context, Owners& owners) {
    CurrentResult result = ZELK_TRY(current_result(owners));
    // One copy of the store serves the whole panel, so the level checked below is the same one the
    // stage record is drawn for.
    const menu::ArcadeStore arcade = *owners.screens->arcade_store.read();
    // Called only for its refusal: the entry itself is dropped, and a bad level stops the panel
    // before anything is printed.
    ZELK_TRY(arcade_stage_entry(arcade.arcade_level));
    ZELK_TRY(take_speed_text(owners, context, result));
    ZELK_TRY(print_id_in(context, result_text_face, 531, 237, 231));
    constexpr std::array<std::pair<std::uint32_t, std::int32_t>, 6> labels{
        {{526, 299}, {527, 322}, {520, 345}, {528, 391}, {529, 415}, {530, 461}}};
    for (const auto& [id, y] : labels) ZELK_TRY(print_id_in(context, result_label_face, id, 341, y));
    ZELK_TRY(with_stage_tables(owners, [&](const records::StagesStore& stages) {
        return draw_arcade_stage_record(owners, context, stages, arcade.arcade_level, arcade.arcade_stage);
    }));
    const bool hours = time_and_unit(owners).hours;
    const ResultFigures f = result_figures(*owners.screens);
    // Positions of the result words, fig_a being word 0 and fig_g word 6. The order must follow
    // result_figures, as the names are used directly as indexes.
    enum : std::size_t { fig_a, fig_b, fig_c, fig_d, fig_e, fig_f, fig_g };
    ZELK_TRY(print_result_number(context, f[fig_a], 396, 299));
    // The text and the time have different x positions, 463 and 570, so each branch places its
    // own.
    if (result.time == result_no_time) {
        ZELK_TRY(print_id_in(context, result_text_face, arcade_no_time_text, 463, 231));
    } else {
        ZELK_TRY(print_result_time(context, result.time, hours, 570, 231));
    }
    // Word 1 is shown as a time in this column and again as a plain number in the column at 540.
    ZELK_TRY(print_result_time(context, f[fig_b], hours, 396, 322));
    ZELK_TRY(print_shared(context, result_text_face, result.speed, 396, 345));
    // Top to bottom the words are 2, 1, 3, 4, 5 and 6, the same order as the duel panel's figures;
    // word 0 is left out because it was printed at 396.
    constexpr std::array<std::pair<std::size_t, std::int32_t>, 6> column{
        {{fig_c, 299}, {fig_b, 322}, {fig_d, 345}, {fig_e, 391}, {fig_f, 415}, {fig_g, 461}}};
    for (const auto& [k, y] : column) ZELK_TRY(print_result_number(context, f[k], 540, y));
    // Here the nation glyph has a fixed x of 510, so the name is not measured and a long one does
    // not move it.
    return draw_result_line(context, owners, result, 326, arcade_name_face, 360, 231, false, 510);
}

}  // namespace zelk::screens

/*
 * Runs the results pages' list steps. Apart from the rows caption, which goes straight to the menu
 * side, each step asks with_best_times_context for a drawing context and passes it to one drawing
 * function, whose Status comes back as the step's own. Steps of one family differ only in the
 * argument they pass on, a text id or a choice object, so the layout lives in the shared drawers.
 * The steps keep nothing between calls.
 */
#include "screens/steps/results_steps.hpp"

#include "menu/standings/standings_screens.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/standings/championship_table.hpp"
#include "screens/standings/duel_results.hpp"
#include "screens/standings/player_result_panels.hpp"
#include "screens/standings/players_results.hpp"
#include "screens/standings/players_overall_results.hpp"
#include "screens/standings/results_table.hpp"
#include "screens/steps/best_times_context.hpp"

namespace zelk::screens {
namespace {

// Both fixed texts go through here, so they share typeface 40 and the place x 410, y 280; moving
// the one moves the other. Only the text id varies.
Status draw_fixed_result_text(Owners& owners, std::uint32_t id) {
    return with_best_times_context(owners, [&](DrawContext& context) { return print_id_in(context, 40, id, 410, 280); });
}

}  // namespace

Status draw_text_509_step(Owners& owners) {
    return draw_fixed_result_text(owners, 509);
}

Status draw_text_508_step(Owners& owners) {
    return draw_fixed_result_text(owners, 508);
}

Status set_rows_caption_step(Owners& owners) {
    return menu::champ_store::standings_caption(owners);
}

}  // namespace zelk::screens

namespace zelk::screens {

// The two championship pages each have a drawer of their own, unlike the four stage and rally
// pages below, so a change to one table's layout has to be looked at in the other as well.
Status draw_class_championship_table_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) { return draw_class_championship_table(context, owners); });
}

Status draw_championship_table_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) { return draw_championship_table(context, owners); });
}

}  // namespace zelk::screens

namespace zelk::screens {

// The four stage and rally results pages share draw_results_table. The choice object is all that
// tells them apart, so an edit in that drawer reaches all four.
Status draw_class_stage_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_results_table(context, owners, class_stage_results_choice);
    });
}

Status draw_overall_stage_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_results_table(context, owners, overall_stage_results_choice);
    });
}

Status draw_class_rally_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_results_table(context, owners, class_rally_results_choice);
    });
}

Status draw_overall_rally_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_results_table(context, owners, overall_rally_results_choice);
    });
}

}  // namespace zelk::screens

namespace zelk::screens {

Status draw_players_overall_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) { return draw_players_overall_results(context, owners); });
}

}  // namespace zelk::screens

namespace zelk::screens {

// The stage's and the time trial's player results share draw_players_results and differ in the
// choice passed. The overall results above use a separate drawer.
Status draw_players_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_players_results(context, owners, stage_players_results);
    });
}

Status draw_time_trial_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_players_results(context, owners, time_trial_players_results);
    });
}

Status draw_two_player_result_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) { return draw_two_player_results(context, owners); });
}

Status draw_stage_result_panel_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) { return draw_stage_result_panel(context, owners); });
}

Status draw_arcade_results_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) { return draw_arcade_results(context, owners); });
}

}  // namespace zelk::screens

// STAND-IN until the results and standings screens, the winner's
// finish, the service and inspection rounds, the best class scores, the
// computer drivers' times, the championship's players steps and the picture screen land: the
// least of each that the flow steps need, under their final names. Each gives Ok and does
// nothing, except where said:
// - `menu::picture_screen`: shows what the picture buffer holds; Ok with the mark clear.
// - `results::champ_standings`: no standings entries (so step 39 finds no player).
#pragma once

#include <cstdint>
#include <vector>

#include "menu/flow/flow_context.hpp"

namespace zelk::menu {

Result<std::uint8_t> picture_screen(LoopContext& context, bool second);

namespace standings_steps {
Status class_championship_standings(flow::FlowContext& flow);
Status championship_standings(flow::FlowContext& flow);
Status section_winner_finish(flow::FlowContext& flow);
Status class_rally_results(flow::FlowContext& flow);
Status overall_rally_results(flow::FlowContext& flow);
Status class_stage_results(flow::FlowContext& flow);
Status inspection_round(flow::FlowContext& flow);
Status leader_finish(flow::FlowContext& flow);
Status clear_best_marks(flow::FlowContext& flow);
Status class_best_scores(flow::FlowContext& flow);
Status service_round(flow::FlowContext& flow);
}  // namespace standings_steps

}  // namespace zelk::menu

namespace zelk::results {
// The standings entries of the championship history, 160 bytes each.
std::vector<std::uint8_t> champ_standings(Owners& owners);
}  // namespace zelk::results

namespace zelk::players_store {
Status prepare_championship(Owners& owners);
Status stage_step(Owners& owners);
Status names_into_records(Owners& owners);
Status closing_screens(menu::flow::FlowContext& flow);
}  // namespace zelk::players_store

namespace zelk::drivers_store {
Status clear_stage_figures(Owners& owners);
Status new_a8_event(Owners& owners);
}  // namespace zelk::drivers_store

namespace zelk::cars_store {
Status players_cars(menu::flow::FlowContext& flow);
}

namespace zelk::cheats_store {
Status players_best_times(Owners& owners);
Status insert_best_time(Owners& owners);
}  // namespace zelk::cheats_store

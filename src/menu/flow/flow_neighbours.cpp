// STAND-IN: see flow_neighbours.hpp.
#include "menu/flow/flow_neighbours.hpp"

namespace zelk::menu {

Result<std::uint8_t> picture_screen(LoopContext&, bool) { return std::uint8_t{0}; }

Status standings_steps::class_championship_standings(flow::FlowContext&) { return ok(); }
Status standings_steps::championship_standings(flow::FlowContext&) { return ok(); }
Status standings_steps::section_winner_finish(flow::FlowContext&) { return ok(); }
Status standings_steps::class_rally_results(flow::FlowContext&) { return ok(); }
Status standings_steps::overall_rally_results(flow::FlowContext&) { return ok(); }
Status standings_steps::class_stage_results(flow::FlowContext&) { return ok(); }
Status standings_steps::inspection_round(flow::FlowContext&) { return ok(); }
Status standings_steps::leader_finish(flow::FlowContext&) { return ok(); }
Status standings_steps::clear_best_marks(flow::FlowContext&) { return ok(); }
Status standings_steps::class_best_scores(flow::FlowContext&) { return ok(); }
Status standings_steps::service_round(flow::FlowContext&) { return ok(); }


}  // namespace zelk::menu

namespace zelk::results {
std::vector<std::uint8_t> champ_standings(Owners&) { return {}; }
}  // namespace zelk::results

namespace zelk::players_store {
Status prepare_championship(Owners&) { return ok(); }
Status stage_step(Owners&) { return ok(); }
Status names_into_records(Owners&) { return ok(); }
Status closing_screens(menu::flow::FlowContext&) { return ok(); }
}  // namespace zelk::players_store

namespace zelk::drivers_store {
Status clear_stage_figures(Owners&) { return ok(); }
Status new_a8_event(Owners&) { return ok(); }
}  // namespace zelk::drivers_store

namespace zelk::cars_store {
Status players_cars(menu::flow::FlowContext&) { return ok(); }
}  // namespace zelk::cars_store

namespace zelk::cheats_store {
Status players_best_times(Owners&) { return ok(); }
Status insert_best_time(Owners&) { return ok(); }
}  // namespace zelk::cheats_store

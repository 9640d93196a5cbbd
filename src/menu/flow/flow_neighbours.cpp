// STAND-IN: see flow_neighbours.hpp.
#include "menu/flow/flow_neighbours.hpp"

namespace zelk::menu {

Result<std::uint8_t> picture_screen(LoopContext&, bool) { return std::uint8_t{0}; }

ArcadeRaceResult arcade_race_result(Owners&) { return {}; }
Status arcade_course_best_to_race(flow::FlowContext&) { return ok(); }
Status arcade_car_display(flow::FlowContext&) { return ok(); }

}  // namespace zelk::menu


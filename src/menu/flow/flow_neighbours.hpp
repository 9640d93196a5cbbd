// STAND-IN until the service and inspection rounds, the championship stage's players steps (the
// players' cars and their races) and the picture screen land: the least of each that the flow
// steps need, under their final names. Each gives Ok and does nothing, except where said:
// - `menu::picture_screen`: shows what the picture buffer holds; Ok with the mark clear.
#pragma once

#include <cstdint>

#include "menu/flow/flow_context.hpp"

namespace zelk::menu {

Result<std::uint8_t> picture_screen(LoopContext& context, bool second);

namespace standings_steps {
Status inspection_round(flow::FlowContext& flow);
Status service_round(flow::FlowContext& flow);
}  // namespace standings_steps

}  // namespace zelk::menu

namespace zelk::players_store {
Status stage_step(Owners& owners);
}  // namespace zelk::players_store

namespace zelk::cars_store {
Status players_cars(menu::flow::FlowContext& flow);
}

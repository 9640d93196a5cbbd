// The service and inspection rounds as event-flow steps (kinds 62 and 43): the rounds over the
// flow's world, the service screen's and fade frames over the game loop's window.
#pragma once

#include "menu/flow/flow_context.hpp"
#include "menu/standings/service_rounds.hpp"

namespace zelk::menu {

RoundOps round_ops(flow::FlowContext& flow);

namespace standings_steps {
Status inspection_round(flow::FlowContext& flow);
Status service_round(flow::FlowContext& flow);
}  // namespace standings_steps

}  // namespace zelk::menu

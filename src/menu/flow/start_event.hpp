// The StartEvent action's flow: a flow context built from the action's menu context, the event's
// flow run on it, and a refusal left pending after the flow in place of its result.
// STAND-IN until the single rally's and the time trial's flows of every arrangement and the
// new-championship flow land: the single rally of one player runs its flow; every other event
// and arrangement is Ok without running anything.
#pragma once

#include "menu/flow/flow_context.hpp"
#include "menu_state/menu_action.hpp"

namespace zelk::menu::flow {

inline constexpr std::string_view current_player_past_four = "a current player past the four";

Status start_event(LoopContext& context, PlayerMode mode, EventKind kind);

// The single rally of one player: a new event, the car chosen, then rounds of the stage choice,
// the race, its result and the review until the player leaves.
StepResult single_rally_one(FlowContext& flow);

}  // namespace zelk::menu::flow

// The StartEvent action's flow: a flow context built from the action's menu context, the event's
// flow run on it (the single rally and the time trial of every arrangement here, the
// championships through the new championship), and a refusal left pending after the flow in
// place of its result.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/flow/flow_context.hpp"
#include "menu_state/menu_action.hpp"

namespace zelk::menu::flow {

inline constexpr std::string_view current_player_past_four = "a current player past the four";
inline constexpr std::string_view split_outside_single_rally =
    "a split screen of three or four players outside the single rally";

Status start_event(LoopContext& context, PlayerMode mode, EventKind kind);

// The event's flow of an arrangement, on a flow context of its own.
StepResult single_rally(FlowContext& flow, PlayerMode mode);
StepResult time_trial(FlowContext& flow, PlayerMode mode);

// The rounds of the single rally of n players racing in turn (3 or 4) and on a split screen;
// the time trial's rounds of three or four in turn. Each ends Ok when the players leave.
StepResult single_rally_in_turn(FlowContext& flow, std::uint32_t n);
StepResult single_rally_split(FlowContext& flow, std::uint32_t n);
StepResult time_trial_in_turn(FlowContext& flow, std::uint32_t n, bool four);

}  // namespace zelk::menu::flow

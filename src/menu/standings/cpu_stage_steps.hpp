// The numbered steps around a championship stage (the players' races, the computer drivers'
// times, the players given up, the rally standings set up, sorted and summed up, the race's
// course words, the scene reloaded) and the players' turns at the stage, one after another.
// Also the two players' steps of the championship stage that the event flows run: the players'
// cars (flow step 17) and the players' part of the stage (flow step 37).
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/flow/flow_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t last_cpu_stage_step = 10;
inline constexpr std::string_view cpu_stage_step_past = "a stage step past 10";

// One stage step (0..10; past 10 refused). A refusal left pending in the flow is returned first.
Status cpu_stage_step(flow::FlowContext& flow, std::uint32_t step);
// Players 0 .. count-1 in turn drive the stage (stage step 1 when the next player also drives,
// else 0); a race left (car 1's `overbits` 1) gives every player up (step 3) and reloads the
// scene (step 9). A player not running is passed over. With `final`, player 4 is given up
// after the last turn; the stage-running byte ends 0.
Status cpu_stage_players(flow::FlowContext& flow, std::uint32_t player_count, bool final);

}  // namespace zelk::menu

namespace zelk::players_store {
// Flow step 37: the player count checked ("a player count of 0 or past 4"), the stage begun,
// then the players' turns.
Status stage_step(menu::flow::FlowContext& flow);
}  // namespace zelk::players_store

namespace zelk::cars_store {
// Flow step 17: every running player's car checked against the car table and its descriptions,
// then, player by player as the current player, the car figures the stage's screens show; the
// current player is then checked ("a current player past 3 or missing").
Status players_cars(menu::flow::FlowContext& flow);
}  // namespace zelk::cars_store

// The controller pages' steps: the current player's controller handed to the input thread to be
// watched, the watching stopped, and the player's control profile of its controller resolved into
// the input record.
#pragma once

#include <string_view>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view no_current_player = "no current player";
inline constexpr std::string_view sensitivity_past_three = "a controller sensitivity level past 3";

// The current player's controller (when it is one of the listed devices) set as the watched
// device with its sensitivity level, the level's step byte and the controller mode, the watched
// values cleared; then the input command 1. Controller 0 (the keyboard) posts nothing.
Status watch_player_controller(LoopContext& context);
// The input command 2: the watching ends.
void stop_watching_controller(LoopContext& context);
// The current player's profile of its controller (none without one) as the input record's
// resolved profile of that player, then the window run for 250 ms of the game clock.
void refresh_player_bindings(LoopContext& context);

}  // namespace zelk::menu

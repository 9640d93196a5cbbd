// The race's input from the input store: each player's car takes its player's state words, and
// the race's keyboard step merges the store's keyboard state into the store's key tables.
#pragma once

#include "drive/race_records.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::drive {

// The input record of the current car from the state words of its player (A accelerate, the keys
// the button word, B steering, C brake); a car no player drives gets none. While the due steps
// run behind the quit question of a network race, this machine's car gets the fixed words
// (0, 4, 0, 256). Refusals: "a current car past 7", "an input device past the table".
Status read_player_input(RaceContext& context, input::InputStore& store);
void use_player_input(RaceHooks& hooks, input::InputStore& store);

// The keyboard step over the loop handles' input store: the key tables, the race freeze and a
// screenshot while keypad 0 is held.
void use_race_keys(RaceHooks& hooks, shell::LoopHandles handles);

}  // namespace zelk::drive

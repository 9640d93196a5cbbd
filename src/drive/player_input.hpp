// The race's input from the input store: each player's car takes its player's state words.
#pragma once

#include "drive/race_records.hpp"

namespace zelk::drive {

// The steering curve of the `nonlinearsteering` setting: sign(a) * (a * a >> 8), in wrapping
// 32-bit arithmetic as (a >> 30 | 1) * (a * a >> 8); full lock (256) stays full lock.
std::int32_t nonlinear_steering(std::int32_t steering);

// The input record of the current car from the state words of its player (A accelerate, the keys
// the button word, B steering, C brake); a car no player drives gets none. While the due steps
// run behind the quit question of a network race, this machine's car gets the fixed words
// (0, 4, 0, 256). With the `nonlinearsteering` setting on, the steering word goes through
// `nonlinear_steering`. Refusals: "a current car past 7", "an input device past the table".
Status read_player_input(RaceContext& context, input::InputStore& store);
void use_player_input(RaceHooks& hooks, input::InputStore& store);

}  // namespace zelk::drive

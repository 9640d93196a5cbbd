// The start-up step that brings the game's own data into the owners: the options, the best times,
// the settings text again, the run count, the driver names, the physics patches, the secret cars,
// the players', computer's and tyre-change holder's names, and the saved-game, replay and car
// set-up slots' names with their defaults. A failing part ends the step.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system {

Status load_game_data(Owners& owners);

// The secret cars by the switch: 0 takes them out of the car lists, 1 ORs 0x1FBC into the
// unlocked-cars mask and applies the cheats, any other value does neither.
Status secret_cars_step(Owners& owners);

// The empty player names (player 1 from USER first), the computer's name (from the host name)
// and, when empty, the tyre-change record holder's name: a driver's name drawn with the
// session's random word (up to 10,000 draws passing over names beginning "andr"), its time 21000.
Status fill_names(Owners& owners);

// The slots' names: saved games 0..99 and their defaults, the automatic saved games, replays
// 0..99 and their defaults, the automatic replays, car set-ups 0..99 and their defaults.
Status read_slot_names(Owners& owners);

}  // namespace zelk::system

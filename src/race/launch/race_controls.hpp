// The race's controls in the input store: the race start hands the input thread the race's
// player count and each player's control entry (its controller, sensitivity, pedal axes, zones,
// strength and twelve keys from the race's slots) and sends the race command; the tidy sends the
// command that releases every controller. The sound owner's first race counter says whether a
// single local player races.
#pragma once

#include <array>

#include "input/store.hpp"
#include "race/launch/launch_steps.hpp"

namespace zelk::race {

// The control entries of the race's four slots.
std::array<input::PlayerControlEntry, input::player_count> race_control_entries(const RaceSlots& slots);

void create_controls(LaunchContext& context);
void destroy_controls(LaunchContext& context);

}  // namespace zelk::race

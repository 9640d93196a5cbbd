// The word the car's running top speed follows: each race step, before the car's physics, the
// car's speed in miles an hour, which the physics step's counters keep the highest of. The
// results pages read that highest as the player's top speed of the stage.
#pragma once

#include "zelk/base/memory/session.hpp"

namespace zelk::drive {

// The current car's speed (its absolute speed times the speed factor) into its top-speed source word.
void note_car_speed(Session& session);

}  // namespace zelk::drive

// The launch operations over the owners: the table a launch context is made with, each entry the
// owners' own step (the race sounds, the level load and the race's records held from the start's
// settling rounds to the race loop, the screen modes, the replay's recording, the tidy's steps,
// the recovery report). The launch road adds the command line's and the automatic replays' own.
#pragma once

#include "drive/race_records.hpp"
#include "owners/owners.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/set_up/race_init_cars.hpp"
#include "sound/launch_sounds.hpp"

namespace zelk::drive {

// The launch operations of the owners.
race::LaunchOps launch_ops(Owners& owners);

// The settling rounds' car steps over a race's records: the drive record's requests cleared, the
// shown cars, the computer's driving, the computer car's control step, the physics step, the lit
// faces and the start tables.
race::SingleCarOps settling_car_ops(RaceContext& context);

// The sound road's scene steps over a launch's operations; its race step (8) clears the launch's
// race word and runs the finish scene of the racer its cells hold.
sound::RoadSteps road_steps(race::LaunchContext& context);

}  // namespace zelk::drive

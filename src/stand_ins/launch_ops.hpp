// STAND-INS for the neighbours of the launch steps that are not built yet: the table of operations
// a launch context is made with. Where a neighbour has landed its entry calls it; each empty entry
// is filled when its subsystem lands.
#pragma once

#include <string>

#include "menu_state/recovery.hpp"
#include "owners/owners.hpp"
#include "drive/race_records.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/set_up/race_init_cars.hpp"
#include "sound/launch_sounds.hpp"


namespace zelk::race {
// The launch operations of the owners: the race sounds, the recovery report; the rest empty.
LaunchOps launch_ops(Owners& owners);

// The settling rounds' car steps over a race's records: the drive record's requests cleared, the
// shown cars, the computer's driving, the computer car's control step, the physics step, the lit
// faces and the start tables.
SingleCarOps settling_car_ops(drive::RaceContext& context);

// The sound road's scene steps over a launch's operations; its race step (8) clears the launch's
// race word and runs the finish scene of the racer its cells hold.
sound::RoadSteps road_steps(LaunchContext& context);
}  // namespace zelk::race

// The launch's automatic replay: the display option's switch, the recording's tail written as the
// replay control word, and the race's recording kept as the automatic replay the saves choose.
#pragma once

#include "owners/owners.hpp"
#include "race/launch/launch_steps.hpp"

namespace zelk::system {

void keep_automatic_replays(race::LaunchOps& ops, Owners& owners);

}  // namespace zelk::system

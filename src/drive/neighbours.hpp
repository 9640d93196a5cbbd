// STAND-IN for the replay code's step (subsystem 28) that the drive step calls and that has not
// landed: the stuck-car watch. It keeps the name the drive step calls it by and does the least
// the race needs to run end to end.
#pragma once

#include <cstdint>

#include "drive/race_records.hpp"

namespace zelk::drive {

// The stuck-car watch: no car is put back yet.
Status watch_stuck_car(RaceContext& context);

}  // namespace zelk::drive

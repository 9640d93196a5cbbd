// The car's grades from its wear: engine power, brake efficiencies, tyre grips and steering
// pull; the part failures drawn from the frame's random word; the worn gears and the broken-down
// flag; and the nine handling values from the set-up. Bots get fixed grades and no wear.
#pragma once

#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::physics {

// A drive kind above 1 is refused ("a drive kind above 1 (the pair tables hold two)") before
// anything is written.
Status reset_car_grades(CarWork& work, ImageRef<sections::car_state::size> state);

}  // namespace zelk::physics

// The function-list step of an open locked box: the box's kind chooses who handles its keys.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::steps {

// Nothing while no box is open; boxes 1, 2, 5 and 6 (gear ratio, tyre, ride height, suspension
// stiffness) step their set-up value, boxes 3 and 4 (steering, brakes) the player's value; any
// other box is Fatal "Incorrect Locked Box".
Status draw_locked_box(Owners& owners);

}  // namespace zelk::screens::steps

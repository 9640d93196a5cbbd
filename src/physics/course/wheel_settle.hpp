// The settle of a car standing on its four wheels: once every wheel is pressed into the ground,
// the car's motion vector is held to the physics record's motion limit across the ground (x and
// z); its height component is left free.
#pragma once

#include "physics/work.hpp"

namespace zelk::physics {

// When all four squeeze words of the car are non-zero (as words: -0.0 counts as pressed), its
// motion vector's x and z are each limited to at most L and then to at least -L, L being the
// record's motion limit. A NaN component or a NaN limit leaves the component as it is.
void settle_on_wheels(CarImage car, RecordImage record);

}  // namespace zelk::physics

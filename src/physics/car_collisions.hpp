// The contact test of the current car against the race's other cars: a corner of the current
// car's box (half-sizes 0.9 across, 0.8 up, 1.8 along) strictly inside another car's box puts
// the current car back, marks both touched, blends their speeds 0.4/0.6, pushes them apart and,
// for a car a view follows, cues the bump sound. Each corner inside repeats it.
#pragma once

#include "physics/step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

Status car_collisions(StepContext& context);

}  // namespace zelk::physics

// What the car felt during its step in units of gravity, and the damage share of the body
// octant its impact hit.
#pragma once

#include "physics/drive_wheels.hpp"
#include "physics/work.hpp"

namespace zelk::physics {

// The five readouts after the drive wheels' eight fields.
void sum_forces(float step_length, ImageCRef<blocks::PhysicsRecord::size> record, ReadoutsImage readouts);

// Adds the step's impact to the share of the octant hit: nothing below size 4.0.
void hit_octants(float limit, CarImage car, float divisor);

}  // namespace zelk::physics

// The drive wheels step: the two axle speeds advanced by the engine's wheel torque, the brakes
// and the handbrake; the traction each axle carries, applied back onto the wheels and into the
// body contact records; the sideways friction, the speed drag and the yaw couple spread onto
// the wheels; and the slip measures.
#pragma once

#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::physics {

using ReadoutsImage = ImageRef<sections::force_readouts::size>;

// Done, or the gear refusal of the coupling through the gear.
Status drive_wheels_step(CarWork& work, ReadoutsImage readouts);

}  // namespace zelk::physics

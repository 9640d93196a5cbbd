// The body contact records that each step loads before the contacts: the weight at the four
// corners, the downforce, the air drag and the wheel springs with the wheel forces' points.
#pragma once

#include "physics/work.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::physics {

// Records 0..3: a quarter of the weight each, turned with the car, at the corners.
void set_wheel_weights(CarWork& work, float load_factor);
// Record 4 and the downforce size, unless the car's byte 3371 says its wheels are free.
void downforce(CarWork& work);
// Record 5: the drag on each velocity component in the car's frame, against its sign.
void air_drag(CarWork& work, float divisor, float factor);
// Records 6..9 from the wheels' depths, the wheels' squeeze and rest heights, and the points of
// records 10..18.
void wheel_springs(CarWork& work, ImageCRef<sections::probe_record::size> probes, float height_reference);

}  // namespace zelk::physics

// The body contact records that each step loads before the contacts: the weight at the four
// corners, the downforce, the air drag and the wheel springs with the wheel forces' points. The
// weight pulls straight down; the springs and the downforce act along the ground's normal, so
// that on flat ground they never push the car along it, however it is tilted on its springs.
#pragma once

#include "physics/ground_normals.hpp"
#include "physics/work.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::physics {

// Records 0..3: a quarter of the weight each, turned with the car, at the corners.
void set_wheel_weights(CarWork& work, float load_factor);
// Record 4 and the downforce size, unless the car's byte 3371 says its wheels are free: the
// downforce presses the car onto the ground along the ground's normal `ground` (car frame).
void downforce(CarWork& work, const Vec3& ground);
// Record 5: the drag on each velocity component in the car's frame, against its sign.
void air_drag(CarWork& work, float divisor, float factor);
// Records 6..9 from the wheels' depths, the wheels' squeeze and rest heights, and the points of
// records 10..18. The ground answers each wheel's spring along its normal under that wheel.
void wheel_springs(CarWork& work, ImageCRef<sections::probe_record::size> probes, float height_reference,
                   const WheelNormals& ground);

}  // namespace zelk::physics

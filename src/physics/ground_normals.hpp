// The ground's normal under the car's wheels, in the car's own frame: what the ground pushes the
// car along. The wheel springs and the downforce load the car onto the ground, so the ground
// answers them along its own normal, not along the car's up axis: a car tilted on its springs
// over flat ground (nose up under the downforce at its rear, leaning in a turn) is not pushed
// across the ground by its own tilt.
#pragma once

#include <array>
#include <cstdint>

#include "physics/car_vectors.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::physics {

using WheelNormals = std::array<Vec3, 4>;

// The car's own up axis in its frame: the normal of a wheel that found no ground.
inline constexpr Vec3 car_up{0.0f, 1.0f, 0.0f};

// The normal of one half of a course face (half 0 or 1) in world axes, as the level load stores
// it in the face's words 6, 12 and 14 (the second half's in 7, 13 and 15); a face past the table
// is "a read outside the course faces or records".
Result<Vec3> face_half_normal(const SharedTable& faces, std::uint32_t face, std::uint32_t half);

// The normal under each of the four wheels, turned into the car's frame by its collision matrix:
// the half face the probe found under the wheel; a wheel with no ground under it takes car_up.
Result<WheelNormals> wheel_ground_normals(const SharedTable& faces, ImageCRef<blocks::car_size> car,
                                          ImageCRef<sections::probe_record::size> probes);

// The mean of the four, each component a quarter of their sum: the ground under the whole car.
Vec3 mean_ground_normal(const WheelNormals& normals);

}  // namespace zelk::physics

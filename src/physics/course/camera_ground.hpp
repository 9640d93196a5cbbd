// The race camera kept over and above the course: the camera placed from the car, the mode's
// offset and the camera angles; a test that it and two points beside it are over course faces;
// turning it back over the course from the checkpoints behind the car; and its pitch raised by
// bisection until it clears the ground by a whole unit.
#pragma once

#include <cstdint>

#include "physics/course/race_camera.hpp"

namespace zelk::physics {

inline constexpr std::int32_t camera_clearance = 0x10000;

// One counted ground probe for the camera at (x, z); the found face goes back into the hint.
Result<CameraGround> count_ground_probe(CameraContext& context, std::int32_t x, std::int32_t z, std::uint32_t& hint);

// Places the camera: the chase settings into records 4 to 6, the work record's offset turned by
// the offset turns and the camera angles, the anchor turned by the car's orientation.
void camera_avoid_ground(CameraContext& context, CarImage car);

// Whether the camera and the points half a unit to either side of it are over the ground.
Result<bool> camera_over_ground(CameraContext& context, CarImage car);

// Turns the camera heading toward `wanted` in shrinking steps while it stays over the ground.
Status heading_search(CameraContext& context, std::uint32_t wanted, CarImage car);

// Eases the camera angles toward their targets, places the camera, turns it back over the
// course where the mode asks for the ground test, and lifts it clear of the ground.
Status camera_clear_of_ground(CameraContext& context, CarImage car);

}  // namespace zelk::physics

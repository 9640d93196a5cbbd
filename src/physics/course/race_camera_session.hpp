// The race camera step over the Session: the camera block, the car models, the course's ground
// search and scene points and the engine sine table, with the race's camera records.
#pragma once

#include "physics/course/race_camera.hpp"
#include "physics/probe_points.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

// The skip mask of the camera's ground probes.
inline constexpr std::uint32_t camera_face_mask = 64;

Status update_camera(Session& session, RaceCamera& camera, GroundRecords& ground, CarImage car);

}  // namespace zelk::physics

// The drive step's computer driving on the race: the current car's record, the input record and
// controls record of the input owner, and the checkpoint line read from the Session's
// checkpoint tables, course faces and scene points.
#pragma once

#include "drive/computer_driving.hpp"
#include "drive/race_records.hpp"

namespace zelk::drive {

// The checkpoint line of the Session's course: checkpoint c's line face names the course face
// whose word 1 names its scene point; its direction is the checkpoint heading.
CheckpointLine session_checkpoint_line(Session& session, std::uint32_t count);

// The input step and the computer's driving of the current car (drive_computer_car above).
Status drive_computer_car(RaceContext& context);

}  // namespace zelk::drive

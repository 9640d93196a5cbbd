// The car-in-the-course parts of the physics step: the ground probes' stretch, the crash steps,
// the body's move and the speed steps of the contact passes, set into the step's parts.
#pragma once

#include "physics/step.hpp"

namespace zelk::physics {

void add_course_contact_parts(StepParts& parts);

}  // namespace zelk::physics

// The closing level-load steps, run once the course, its objects and the best line are in place:
// the crash matrix, the course faces' normals and triangle flags, then (unless the finish routine
// runs) the split list, the pace notes and the stage bar, and last the finish object's slot.
#pragma once

#include "race/level/loadlevel_init.hpp"

namespace zelk::race {

// The current car's orientation from its heading, pitch and roll.
void crash_matrix(Session& session);

// Every polygon face (kind below 16) gets its triangle flag (bit 9 of its flags) and two unit
// normals: normal 1 over corners A, B, C, normal 2 over D, C, B. A face whose corners pass the
// scene points keeps the normal before it; the first such face of a load takes the last normal
// the previous load left. "no faces, or 0x100000 or more: the original counts round" for a face
// count of 0 or past 0xFFFFF.
Status store_norms(Session& session, SceneOwner& scene);

// The steps in order, each traced; the first failure ends them with its error.
Status norms(LevelLoad& load);

}  // namespace zelk::race

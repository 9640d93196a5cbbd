// The drive step's run over the touched course objects and the flying car parts, on the race:
// the lit faces first, then the race slots, both searching the ground through the race's ground
// query and its skip mask.
#pragma once

#include "drive/race_records.hpp"

namespace zelk::drive {

Status animate_lit_faces(RaceContext& context);

}  // namespace zelk::drive

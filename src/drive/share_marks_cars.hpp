// The marks' part of the car sharing over the race's session: every car the marks settings count
// gets its record of the marks settings filled from its block, as the sharing of a view fills it
// from the car's draw item.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::drive {

// The game's step of the heat and engine levels: (v - 75) / step, so that 100 per cent is the
// top level 7.
inline constexpr float marks_level_step = 3.125f;

// Each counted car's draw item read from its block (the crash countdown counted down once) and
// written into its marks record, the car of pointer place n in record n; the running switch is
// set to 1. Without handed-over settings, or before any car is counted, nothing is shared.
Status share_race_marks(Session& session);

}  // namespace zelk::drive

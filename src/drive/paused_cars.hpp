// What the log says of each player's car while the race is paused: its clock, speed (in its
// player's units), engine revs, gear, the lines it has crossed, and its place and way on the
// course, so a paused race can be told from its log.
#pragma once

#include "zelk/base/memory/session.hpp"

namespace zelk::drive {

// One line a player's car: "drive::race_loop: paused car N: time ..., speed ..., revs ..., gear
// ..., lines crossed ..., at x ... z ... m, facing ... ...".
void log_paused_cars(Session& session);

}  // namespace zelk::drive

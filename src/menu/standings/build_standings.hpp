// The building steps of the standings tables at the start of an event: the championship history
// and the rally standings refilled from the computer drivers, and the players put in the
// entries of the drivers they replace (by class, counting down from the class's start entry).
// Every write is one short lock of its table, so a refusal keeps what the last one wrote.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

// The rally standings cleared (time and total 3,601,010) and refilled from the drivers.
Status init_standings_a(Owners& owners);
// The players checked, `init_standings_a`, then the players into their entries.
Status standings_a_from_all(Owners& owners);
// The championship history cleared, refilled from the drivers and the players put in.
Status init_standings_b(Owners& owners);

}  // namespace zelk::menu

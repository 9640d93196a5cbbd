// The tyre-change game of a race over the owners: the best time and its holder are the Session's
// tyre-change record (which the options file keeps), and the holder's name is taken from the first
// player's name record of the players store.
#pragma once

#include "drive/race_records.hpp"
#include "owners/owners.hpp"

namespace zelk::drive {

// Wraps the hooks' tyre change: each turn it runs over the owners' best time and first name.
void use_owned_tyre_change(RaceHooks& hooks, Owners& owners);

}  // namespace zelk::drive

// A race slot's results taken back into the player's record once the race is over.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race {

// Slot n's results into the player's record, through the player's rally result entry: a slot whose
// state word is 2 (its car raced) gives its time word (word 2 of the slot's race record, the race
// time the copy-out wrote) and, as the figure, its race float (the car's running highest speed)
// rounded, in tenths; any other slot gives the no-time 3,600,000 and `entry` 6 (stood down). A
// slot past the four is refused and the record left as it was.
Status player_results_back(PlayerRecord& record, const StateRecord& state, std::uint32_t slot);

}  // namespace zelk::race

// The race start's "resettimers": each of the eight cars' timers set to their start value and
// two fresh random words given to every car from the race's shared random word.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

// Timers (car words 6 and 9) 800 while the credits race word of the blocks store is set, else
// 0; word 10 and byte 3,366 cleared. Then eight steps of the shared random word (generator B),
// car n taking the (n+1)th result, a 0 given as 1, into its words 8 and 7. A car block that
// cannot be reached ends the step with its refusal.
Status reset_timers(Session& session);

}  // namespace zelk::race

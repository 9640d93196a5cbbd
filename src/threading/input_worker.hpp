// The input worker's body over the owners: the input thread runs on the owners' input store with
// the system owner's quit, window-active and tick words, the game clock, and the sound owner's
// two race counters; the race's control entries come from the store, each listed controller's
// device identity from the controller table.
#pragma once

#include "threading/workers.hpp"

namespace zelk::threading {

Status run_input_worker(const sync::WorkerStartRecord& record);

}  // namespace zelk::threading

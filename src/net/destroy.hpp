// The network's shut-down at the net store's level, on the game thread or the net receive worker.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk::net {

struct NetStore;

// Closes the session and takes the session layer out of the store, then gives back the network's
// counted bytes and its connection table. A store whose memory counters still hold a block gives
// the BadInput "a memory list holding a block" and is left with its counters and table.
Status destroy_dplay(NetStore& store);

}  // namespace zelk::net

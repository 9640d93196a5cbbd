// A change applied to a machine's copy of the session, the same on the host and on a joiner, and
// the notices it gives the game. A machine is told only of the players and groups of the others:
// it learns of its own changes from its request's result.
#pragma once

#include <cstdint>
#include <vector>

#include "net/dp_session/session_state.hpp"

namespace zelk::net::dp_session {

// Applies the change (a change past the session's limits is ignored) and gives the notices for
// the players and groups that a machine other than the local peer owns. The description's
// current players follows the player count.
std::vector<Bytes> apply_to_copy(SessionState& state, const SessionEvent& change, std::uint32_t local_peer);

}  // namespace zelk::net::dp_session

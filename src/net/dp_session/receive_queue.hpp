// What arrived for this machine's players waits in the session's receive queue until the net
// receive worker takes it. The queue holds at most 65,536 messages of at most 256 bytes; what
// does not fit is dropped, and the first drop of a session writes one line to the program log.
#pragma once

#include <optional>
#include <vector>

#include "net/dp_session/session_state.hpp"

namespace zelk::net::dp_session {

// Under the state lock: appends the message, or drops it. Gives whether it was queued.
bool queue_received(SessionState& state, ReceivedMessage message);

// Under the state lock: queues each notice as sent by 0 to the first local player.
void queue_notices(SessionState& state, std::vector<Bytes> notices);

// Under the state lock: takes the oldest message, if there is one.
std::optional<ReceivedMessage> take_received(SessionState& state);

}  // namespace zelk::net::dp_session

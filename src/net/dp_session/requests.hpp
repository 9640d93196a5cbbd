// The changes a machine asks of the session. Only the host changes it: it checks a request,
// gives out the ids, applies the change to its own copy and sends it to every joined machine,
// which applies it the same way. A joiner sends its request to the host and waits for the reply.
#pragma once

#include <cstdint>

#include "net/dp_session/error.hpp"
#include "net/dp_session/wire_records.hpp"

namespace zelk::net::dp_session {

class DpSession;

// On the host the request is handled at once; on a joiner it goes to the host, and the reply
// is awaited until the reply limit ("the host did not answer in time") or the link's end ("the
// session is lost").
SessionResult request(DpSession& session, const SessionRequest& asked);

// The host's check of a request of the peer and, when it passes, the change.
SessionResult handle_request(DpSession& session, const SessionRequest& asked, std::uint32_t peer);

// The host applies the change to its copy (its notices to its own players) and sends it to every
// joined machine.
void apply_event(DpSession& session, const SessionEvent& change);

}  // namespace zelk::net::dp_session

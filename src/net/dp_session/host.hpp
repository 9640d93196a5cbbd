// The host's side of its links: admitting a connected machine (at most 64 at once), its hello,
// password proof and welcome, then serving its requests, data and pongs until it leaves, when
// its players leave the session with it.
#pragma once

#include <memory>

#include "net/dp_session/link_stream.hpp"

namespace zelk::net::dp_session {
class DpSession;
}

namespace zelk::net::dp_session::peer {

// Admits the stream and starts its serving thread. A 65th machine is written the refusal "the
// session takes no new players", never waited on, and its stream is shut.
void start_machine(const std::shared_ptr<DpSession>& session, std::unique_ptr<LinkStream> stream);

// The serving thread's body.
void serve_machine(const std::shared_ptr<DpSession>& session, std::unique_ptr<LinkStream> stream);

}  // namespace zelk::net::dp_session::peer

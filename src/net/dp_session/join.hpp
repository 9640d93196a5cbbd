// A joiner's side of its link to the host: the handshake (hello, password proof, welcome) that
// makes its copy of the session, and the reader that follows the host until the link ends, when
// the session is lost.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "net/dp_session/error.hpp"
#include "net/dp_session/link_stream.hpp"
#include "net/dp_session/session.hpp"

namespace zelk::net::dp_session {

inline constexpr std::string_view put_out_line = "net: the host put this machine out of the session";

// Joins over a connected stream with the password's bytes (empty without one). The session's
// timing gives every wait; its ping interval and wrong-password delay are the host's business.
Result<std::shared_ptr<DpSession>, SessionError> join(std::unique_ptr<LinkStream> stream, std::uint16_t port,
                                                      std::span<const std::uint8_t> password,
                                                      const SessionTiming& timing = {});

// The joiner's link reader (its thread's body).
void follow_host(std::shared_ptr<DpSession> session, std::unique_ptr<LinkStream> stream);

}  // namespace zelk::net::dp_session

// Opening a session on the chosen connection: as host, by listening for joiners; as joiner, by
// reaching the host of a session that the search found and joining it. The TCP/IP host listens
// on every local address with an accept thread and a LAN answer and announcement thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "net/dp_session/error.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/dp_session/sockets.hpp"

namespace zelk::net::steam {

inline constexpr std::chrono::milliseconds host_ping_interval{1000};
inline constexpr std::chrono::milliseconds host_wrong_password_delay{1000};
inline constexpr std::chrono::milliseconds join_connect_limit{5000};
inline constexpr std::chrono::milliseconds answer_read_limit{300};
inline constexpr int listen_backlog = 128;

// Opens the session on the layer's connection; on success the session is in the layer's slot.
// A connection not set up gives "no connection or session yet", a filled slot "the connection
// is already set". A joiner proves the typed password; a host locks the session with the kept
// key (none: an open session).
dp_session::SessionResult open_on_connection(SessionLayer& layer, bool joining, dp_session::SessionDesc description,
                                             std::span<const std::uint8_t> join_password,
                                             const std::optional<dp_session::PasswordRecord>& host_key);

// The host's session: flag 0x400 and the kept key with its salt when there is one, else
// neither; its keep-alive thread started.
std::shared_ptr<dp_session::DpSession> start_host(dp_session::SessionDesc description, std::uint16_t port,
                                                  const std::optional<dp_session::PasswordRecord>& key,
                                                  std::chrono::milliseconds ping_interval,
                                                  std::chrono::milliseconds wrong_password_delay);

}  // namespace zelk::net::steam

namespace zelk::net {

// The TCP/IP host's accept thread: every connection from an IPv4 or IPv6 peer is handed to the
// session as a machine, until the stop flag is seen; then the listener is closed.
void accept_tcp_links(std::shared_ptr<dp_session::DpSession> session, UniqueFd listener);

}  // namespace zelk::net

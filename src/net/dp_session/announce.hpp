// The TCP/IP host's LAN answer and announcement thread: it announces the session over mDNS as
// "Oskevar xxxxxxxx" at the session's port and answers the discovery requests of searching
// machines with the session's current record, until the session is closed. Only senders of the
// local networks (loopback, private, link-local, shared 100.64/10) are answered, each at most
// four times a second, so that the host cannot be used to send its answers at a stranger.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/dp_session/found_hosts.hpp"
#include "net/dp_session/sockets.hpp"

namespace zelk::net::dp_session {
class DpSession;
}

namespace zelk::net::discovery {

inline constexpr std::size_t request_buffer_size = 64;
inline constexpr int answers_per_second_most = 4;

// Whether a sender is on a network the host answers: IPv4 loopback, 10/8, 172.16/12,
// 192.168/16, 169.254/16, 100.64/10; IPv6 loopback, fc00::/7, fe80::/10.
bool answerable_sender(const SocketAddress& sender);

// How many answers each sender had in the last second.
class AnswerBudget {
  public:
    // Whether the sender may be answered at `now` (counting the answer when it may).
    bool take(const SocketAddress& sender, TimePoint now);

  private:
    std::map<std::string, std::vector<TimePoint>> answered_;
};

// The answer to a datagram of a sender: the reply with the session's port and record when the
// datagram is a request for the session's application id, else none.
std::optional<Bytes> answer_to(std::span<const std::uint8_t> datagram, const SessionDesc& session,
                               std::uint16_t port);

// The session number of an announcement: the wall clock's nanoseconds exclusive-or the pid.
std::uint32_t new_session_number();

// The thread's body over the session and the datagram socket bound to its port (with a 300 ms
// read limit). It ends within about 300 ms of the session's close, withdrawing the service.
void announce_session(std::shared_ptr<dp_session::DpSession> session, UniqueFd socket);

}  // namespace zelk::net::discovery

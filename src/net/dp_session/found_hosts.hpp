// The two discovery datagrams (the 24-byte request, the reply with the host's port and session
// record) and the table of hosts heard that a search's receiving worker fills: at most 64
// sessions by instance id, each with the address of its first reply for its life.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "net/dp_session/sockets.hpp"
#include "net/dp_session/wire_records.hpp"

namespace zelk::net::discovery {

using dp_session::Id16;
using dp_session::SessionDesc;
using TimePoint = std::chrono::steady_clock::time_point;

inline constexpr std::size_t request_size = 24;
inline constexpr std::size_t reply_buffer_size = 1024;
inline constexpr std::size_t found_hosts_most = 64;
// An entry not heard for this many whole seconds is dropped at the next search.
inline constexpr std::chrono::seconds heard_lifetime{4};

using Request = std::array<std::uint8_t, request_size>;

// "ZELKNET6" and the application id.
Request request_datagram(const Id16& application_id);
// Whether a datagram is exactly a request for the application id.
bool is_request_for(std::span<const std::uint8_t> datagram, const Id16& application_id);

struct Reply {
    std::uint16_t port = 0;
    SessionDesc session;
};

// "ZELKNET6", the port widened to a little-endian u32, the session record.
Bytes reply_datagram(std::uint16_t port, const SessionDesc& session);
// None unless the magic, a port of 1 to 65535 and a whole record are there (bytes after it are
// not looked at).
std::optional<Reply> read_reply(std::span<const std::uint8_t> datagram);

struct FoundSession {
    SessionDesc session;
    SocketAddress host_address;
};

struct FoundHost {
    SessionDesc session;
    TimePoint last_heard;
    SocketAddress host_address;
};

class FoundHosts {
  public:
    // A reply heard at `now` from the host address (the sender's IP with the reply's port). A
    // session not held yet takes a place, the least recently heard one when 64 are held; a held
    // one is refreshed. A reply for a held session from another address is dropped (false): it
    // would send every joiner elsewhere.
    bool take_reply(const SessionDesc& session, const SocketAddress& host_address, TimePoint now);

    // Drops every entry not heard for 4 whole seconds before `now` (one heard after `now` stays),
    // then gives the sessions of the application id, least recently heard first.
    std::vector<FoundSession> listed(const Id16& application_id, TimePoint now);

    std::optional<SocketAddress> host_of(const Id16& instance_id);
    std::size_t size();

  private:
    std::mutex lock_;
    std::vector<FoundHost> entries_;  // in the order they came
};

}  // namespace zelk::net::discovery

// What the tests of finding and opening TCP/IP sessions share: a session hosted through the
// opening call, a description with set ids, a clock for the search that the test moves, a
// datagram socket of the test's own; waits are the session rig's.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "net/bonjour/bonjour.hpp"
#include "net/dp_session/close.hpp"
#include "net/dp_session/discovery.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/steam/open_session.hpp"
#include "session_rig.hpp"

namespace zelk::net::tcp_rig {

using namespace std::chrono_literals;
using dp_session::Id16;
using dp_session::SessionDesc;

using dp_session::rig::eventually;
using dp_session::rig::give_up_after;

inline Id16 id_of(std::uint8_t first) {
    Id16 id{};
    id[0] = first;
    id[15] = 0x5A;
    return id;
}

inline const Id16 application = id_of(0xA7);

inline SessionDesc description_of(std::uint8_t instance, std::string name = "Forest stage") {
    SessionDesc description;
    description.name = std::move(name);
    description.instance_id = id_of(instance);
    description.application_id = application;
    description.max_players = 8;
    description.current_players = 1;
    description.user_words = {0, 1, 0, 0};
    return description;
}

// Hosting and searching here announce nothing: the announcer is the null one.
inline void announce_nothing() {
    bonjour::testing::set_announcer_maker(
        [] { return Result<std::unique_ptr<mdns::Announcer>>(mdns::null_announcer()); });
}

inline std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A layer with a TCP/IP connection of the port, and what its open gave.
struct TcpLayer {
    SessionLayer layer;
    dp_session::SessionResult opened;

    explicit TcpLayer(std::uint16_t port, std::string_view host = "") {
        layer.set_connection(connection::TcpIp{Bytes(host.begin(), host.end()), port});
    }
    ~TcpLayer() { dp_session::close_slot(layer); }

    dp_session::SessionResult open(bool joining, SessionDesc description, std::string_view password = "") {
        // A host locks the session with a key stretched from the password, as the options keep it.
        const auto key = joining || password.empty() ? std::nullopt
                                                     : std::optional(password::fresh_record(bytes_of(password)));
        opened = steam::open_on_connection(layer, joining, std::move(description),
                                           joining ? bytes_of(password) : std::span<const std::uint8_t>{}, key);
        return opened;
    }
    std::shared_ptr<dp_session::DpSession> session() { return layer.session(); }
};

// A session hosted on the port (0: the system chooses).
struct TcpHost : TcpLayer {
    explicit TcpHost(SessionDesc description, std::uint16_t port = 0, std::string_view password = "")
        : TcpLayer(port) {
        EXPECT_TRUE(open(false, std::move(description), password).ok());
    }
    std::uint16_t port() { return session() ? session()->port() : 0; }
    void set_players(std::uint32_t current, std::uint32_t most) {
        auto hosted = session();
        std::lock_guard hold(hosted->state_lock);
        hosted->state().description.current_players = current;
        hosted->state().description.max_players = most;
    }
};

// The search's clock, which the test moves; the system's again when it goes.
class SearchClock {
  public:
    SearchClock() {
        discovery::testing::set_clock([this] { return discovery::TimePoint{} + 100s + at_.load() * 1ms; });
    }
    ~SearchClock() { discovery::testing::set_clock(nullptr); }
    void set(std::chrono::milliseconds at) { at_.store(at.count()); }

  private:
    std::atomic<std::int64_t> at_{0};
};

// A search to a target that no machine answers: it reads the table and provokes no reply.
inline std::vector<discovery::FoundSession> read_table() {
    return discovery::search("10.0.0.5:3000", 47624, application);
}

// A datagram socket of the test's own on the address.
inline UniqueFd test_socket(const char* address = "127.0.0.1") {
    auto bound = bind_udp(address, 0);
    EXPECT_TRUE(bound);
    return bound ? std::move(bound.value()) : UniqueFd();
}

inline std::uint16_t port_of(const UniqueFd& socket) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    (void)::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &size);
    return SocketAddress::from(local, size)->port();
}

struct Datagram {
    Bytes bytes;
    SocketAddress from;
};

// The next datagram within the bound, or none.
inline std::optional<Datagram> receive(const UniqueFd& socket, std::chrono::milliseconds bound = give_up_after) {
    pollfd waiting{socket.get(), POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(bound.count())) != 1) return std::nullopt;
    Datagram datagram{Bytes(2048), {}};
    sockaddr_storage from{};
    socklen_t size = sizeof from;
    const ssize_t got = ::recvfrom(socket.get(), datagram.bytes.data(), datagram.bytes.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &size);
    if (got < 0) return std::nullopt;
    datagram.bytes.resize(static_cast<std::size_t>(got));
    datagram.from = *SocketAddress::from(from, size);
    return datagram;
}

inline void send_to(const UniqueFd& socket, std::span<const std::uint8_t> bytes, const SocketAddress& to) {
    EXPECT_EQ(::sendto(socket.get(), bytes.data(), bytes.size(), 0, to.raw(), to.length),
              static_cast<ssize_t>(bytes.size()));
}

}  // namespace zelk::net::tcp_rig

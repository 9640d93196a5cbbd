/*
 * Opens a session over the connection chosen in the layer, as host or joiner, on TCP/IP or Steam,
 * and stores it in the layer once it works. The TCP/IP host takes both of its sockets before it
 * starts the session, so a port that cannot be had leaves no session to undo. After that its
 * threads share the session: one turns accepted sockets into machines, the other answers on the
 * LAN. start_host is the common beginning of both kinds of host; the Steam one passes port 0.
 */
#include "net/steam/open_session.hpp"

#include <cerrno>
#include <thread>
#include <utility>
#include <variant>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <fmt/format.h>

#include "net/dp_session/announce.hpp"
#include "net/dp_session/discovery.hpp"
#include "net/dp_session/host.hpp"
#include "net/dp_session/join.hpp"
#include "net/dp_session/keep_alive.hpp"
#include "net/dp_session/link_stream.hpp"
#include "net/dp_session/link_thread.hpp"
#include "net/remembered_host.hpp"
#include "net/steam/steam_sessions.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::net::steam {

using dp_session::DpSession;
using dp_session::SessionError;
using dp_session::SessionErrorKind;
using dp_session::SessionResult;

namespace {

SessionResult open_failure(SessionErrorKind kind) { return SessionResult::failure(SessionError{kind}); }

// Asks the system which port the socket really has; 0 stands for failure.
std::uint16_t local_port(int socket) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    const auto address = SocketAddress::from(local, size);
    return address ? address->port() : 0;
}

// A stream socket listening on "0.0.0.0" and the port, with the address reused.
Result<UniqueFd, SocketFailure> listen_on(std::uint16_t port) {
    // Holds the failure of the last address tried; it stays empty when the name gave no address at
    // all, and then the unresolved failure is returned.
    std::optional<SocketFailure> last;
    for (const auto& address : resolve_host(fmt::format("0.0.0.0:{}", port), port)) {
        UniqueFd socket(::socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int on = 1;
        // The steps stop at the first that fails, so errno still belongs to that step when it is
        // read. The address reuse must be set before the bind to have effect: it lets a host take
        // its port again while connections of an earlier session linger.
        if (!socket.valid() || ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::bind(socket.get(), address.raw(), address.length) != 0 || ::listen(socket.get(), listen_backlog) != 0) {
            last = SocketFailure::of(errno);
            continue;
        }
        return socket;
    }
    return last.value_or(SocketFailure::unresolved());
}

// A thread that cannot start is fatal and not a hosting failure, so callers need no way to undo a
// session that is already running.
void start_or_end(std::string_view name, std::function<void()> body) {
    if (!dp_session::start_link_thread(name, std::move(body))) panic("failed to spawn thread");
}

Result<std::shared_ptr<DpSession>, SessionError> host_over_tcp(const dp_session::SessionDesc& description,
                                                               std::uint16_t port,
                                                               const std::optional<dp_session::PasswordRecord>& key) {
    const auto could_not_host = [&](const SocketFailure& failure) {
        program_log::write_line(fmt::format(
            "net: the session could not be hosted on port {}: {} (is another game or program using the port?)", port,
            failure.text));
        // Only a port held by someone else is noted for the rest of the program; other failures
        // just give the log line and the error.
        if (failure.error_number == EADDRINUSE) set_port_in_use(port);
        return SessionError{SessionErrorKind::NotHosted};
    };
    auto listening = listen_on(port);
    if (!listening) return could_not_host(listening.error());
    UniqueFd listener = std::move(listening.value());
    // Port 0 lets the system choose, so the real number is read back: if it chose 40001, the UDP
    // socket and the session use 40001 too. The failure text above refers to this variable and so
    // names the new number from here on.
    port = local_port(listener.get());
    if (port == 0) return could_not_host(SocketFailure::of(errno));
    auto answering = bind_udp("0.0.0.0", port);
    if (!answering) return could_not_host(answering.error());
    UniqueFd answer_socket = std::move(answering.value());
    // 300 ms become 300000 microseconds. The seconds are fixed at 0, so the limit has to stay
    // under one second. With it a read on the answer socket returns regularly even when nothing
    // arrives.
    const timeval limit{0, static_cast<suseconds_t>(answer_read_limit.count() * 1000)};
    if (::setsockopt(answer_socket.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) {
        return could_not_host(SocketFailure::of(errno));
    }

    auto session = start_host(description, port, key, host_ping_interval, host_wrong_password_delay);
    // The accept thread blocks without a time limit and looks at the stop flag only when the call
    // returns, so the session is given the listening port as its wake address before that thread
    // starts.
    session->set_wake_address(dp_session::WakeAddress{local_port(listener.get())});
    // std::function takes only callables that can be copied, so the socket, which has a single
    // owner, travels in a shared pointer and is moved out when the thread runs.
    start_or_end("accept", [session, listener = std::make_shared<UniqueFd>(std::move(listener))] {
        accept_tcp_links(session, std::move(*listener));
    });
    start_or_end("LAN answer", [session, socket = std::make_shared<UniqueFd>(std::move(answer_socket))] {
        discovery::announce_session(session, std::move(*socket));
    });
    return session;
}

Result<std::shared_ptr<DpSession>, SessionError> join_over_tcp(const dp_session::SessionDesc& description,
                                                               std::span<const std::uint8_t> password) {
    // The instance id serves only as a key: the address comes from what the search recorded, so a
    // session has to be found before it can be joined.
    const auto host = discovery::host_of(description.instance_id);
    if (!host) {
        program_log::write_line("net: the session to join is not in the list found");
        return SessionError{SessionErrorKind::NotFound};
    }
    auto connected = connect_within(*host, join_connect_limit);
    if (!connected) return SessionError{SessionErrorKind::NoConnectionToHost};
    // The link turns Nagle's algorithm off.
    auto joined = dp_session::join(std::make_unique<dp_session::SocketLink>(connected.value().release()), host->port(),
                                   password);
    if (!joined) return std::move(joined).error();
    // Reached only after a successful join, so a failed attempt does not replace the remembered
    // host; neither does joining on this same machine.
    if (!host->loopback()) {
        const std::string text = ip_text(*host);
        remember_host(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    return std::move(joined.value());
}

}  // namespace

std::shared_ptr<DpSession> start_host(dp_session::SessionDesc description, std::uint16_t port,
                                      const std::optional<dp_session::PasswordRecord>& key,
                                      std::chrono::milliseconds ping_interval,
                                      std::chrono::milliseconds wrong_password_delay) {
    dp_session::SessionSetup setup;
    if (key) {
        description.flags |= dp_session::session_password_required;
        setup.password = key;
    } else {
        // The description may arrive with the bit set. Without a key it has to go, or joiners
        // would be asked for a password the session cannot check.
        description.flags &= ~dp_session::session_password_required;
    }
    setup.local_peer_id = dp_session::host_peer_id;
    setup.description = std::move(description);
    setup.port = port;
    setup.timing.ping_interval = ping_interval;
    setup.timing.wrong_password_delay = wrong_password_delay;
    auto session = DpSession::make(std::move(setup));
    // The session is live from here on, so a caller that fails later must close it, as the Steam
    // host does.
    if (!dp_session::start_keep_alive(session)) panic("failed to spawn thread");
    return session;
}

SessionResult open_on_connection(SessionLayer& layer, bool joining, dp_session::SessionDesc description,
                                 std::span<const std::uint8_t> join_password,
                                 const std::optional<dp_session::PasswordRecord>& host_key) {
    // Taken once, so the check and the choice below look at the same connection.
    const ChosenConnection connection = layer.connection();
    if (std::holds_alternative<std::monostate>(connection)) return open_failure(SessionErrorKind::NoSessionYet);
    // Looked at before anything is opened, so a filled slot costs no socket, lobby or join.
    if (layer.session()) return open_failure(SessionErrorKind::ConnectionSet);

    // Only a starting value; both branches assign the real outcome.
    Result<std::shared_ptr<DpSession>, SessionError> opened = SessionError{};
    if (const auto* tcp = std::get_if<connection::TcpIp>(&connection)) {
        opened = joining ? join_over_tcp(description, join_password) : host_over_tcp(description, tcp->port, host_key);
    } else {
        // The binding may be null here; both Steam functions turn that into an error themselves.
        opened = joining ? join_over_steam(::zelk::steam::api(), description, join_password)
                         : host_over_steam(::zelk::steam::api(), std::move(description), host_key);
    }
    if (!opened) return SessionResult::failure(opened.error());
    (void)layer.put_session(std::move(opened.value()));
    return SessionResult::success();
}

}  // namespace zelk::net::steam

namespace zelk::net {

void accept_tcp_links(std::shared_ptr<dp_session::DpSession> session, UniqueFd listener) {
    constexpr auto pause = std::chrono::milliseconds(50);
    while (!session->stop_signal()->is_stopped()) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        UniqueFd connection(::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC));
        if (!connection.valid()) {
            // An accept that fails for a lasting reason, such as no descriptors left, would fail
            // again at once and spin; an interrupted call is simply tried again.
            if (errno != EINTR) std::this_thread::sleep_for(pause);
            continue;
        }
        if (!SocketAddress::from(peer, size)) {
            // Closed before the pause, so the unwanted peer is not held for the 50 ms.
            connection = UniqueFd();
            std::this_thread::sleep_for(pause);
            continue;
        }
        // The stop may have come while accept was blocking. The connection that ended the wait
        // must then not become a machine; it closes as the loop is left.
        if (session->stop_signal()->is_stopped()) break;
        // The release hands the descriptor to the link, which from here on is the one to close it.
        dp_session::peer::start_machine(session, std::make_unique<dp_session::SocketLink>(connection.release()));
    }
    // The listener is closed and the session let go as they leave.
}

}  // namespace zelk::net

/*
 * Carries the session layer's bytes over a Steam connection. The connection's lock guards its
 * queue, state and closed flag, and a reader sleeps on its condition variable until one of them
 * lets it go on. Handles from second_handle share the record and the read limit, so shutting down
 * or limiting one acts on all. A state of 0 marks this side as closed, which keeps shut_down and
 * the record's destructor from closing the same Steam connection twice. On the host, accept_links
 * makes the links from connection events.
 */
#include "net/steam/steam_link.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "net/dp_session/host.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::net::steam {

namespace {

Error steam_link_broken_pipe() { return Error::bad_input(fmt::format("writing a link: {}", std::strerror(EPIPE))); }

}  // namespace

SteamLinkRecord::~SteamLinkRecord() {
    if (connection) {
        std::lock_guard hold(connection->lock);
        // No longer connected when shut_down ran first, so the handle is not closed a second time.
        if (connection->state == ::zelk::steam::PeerConnection::connected && api != nullptr) {
            ::zelk::steam::close(*api, *connection);
        }
        connection->state = 0;
        connection->received.clear();
    }
    // Ended last, after the connection is closed and its lock let go.
    if (guard) guard->end();
}

Result<std::size_t> SteamLink::read_some(std::span<std::uint8_t> out) {
    dp_session::TimeLimit limit;
    {
        // The limit is copied and its lock released before the wait, so set_read_limit does not
        // block behind a waiting reader; a new limit counts from the next read.
        std::lock_guard hold(read_limit_->lock);
        limit = read_limit_->limit;
    }
    ::zelk::steam::PeerConnection& connection = *record_->connection;
    std::unique_lock hold(connection.lock);
    const auto ready = [&] {
        return !connection.received.empty() || connection.closed ||
               connection.state != ::zelk::steam::PeerConnection::connected;
    };
    if (!limit) {
        connection.arrived.wait(hold, ready);
    } else if (!connection.arrived.wait_for(hold, *limit, ready)) {
        return Error::bad_input(std::string(dp_session::link_timed_out));
    }
    // Queued bytes are handed out even after a close; only an empty queue then gives 0, the end of
    // the stream. Message borders are not kept: with 10 bytes queued and room for 4, reads give 4,
    // 4 and 2.
    const std::size_t taken = std::min(out.size(), connection.received.size());
    std::copy_n(connection.received.begin(), taken, out.begin());
    connection.received.erase(connection.received.begin(), connection.received.begin() + static_cast<long>(taken));
    return taken;
}

Status SteamLink::write_all(std::span<const std::uint8_t> bytes) {
    if (record_->api == nullptr) return steam_link_broken_pipe();
    Status sent = ::zelk::steam::write(*record_->api, *record_->connection, bytes);
    // The binding reports a lost connection only by its text, so that text is compared and turned
    // into the broken pipe error; other errors pass unchanged.
    if (!sent && sent.error().text == ::zelk::steam::not_connected) return steam_link_broken_pipe();
    return sent;
}

Result<std::unique_ptr<dp_session::LinkStream>> SteamLink::second_handle() {
    return std::unique_ptr<dp_session::LinkStream>(std::make_unique<SteamLink>(record_, read_limit_));
}

Status SteamLink::shut_down() {
    ::zelk::steam::PeerConnection& connection = *record_->connection;
    std::lock_guard hold(connection.lock);
    // Set under the lock the reader waits with, so a reader about to sleep cannot miss the wake.
    connection.closed = true;
    connection.arrived.notify_all();
    // Remembered before the state is cleared, so a second call finds it closed and leaves the
    // Steam handle alone.
    const bool was_open = connection.state == ::zelk::steam::PeerConnection::connected;
    connection.state = 0;
    if (was_open && record_->api != nullptr) ::zelk::steam::close(*record_->api, connection);
    return ok();
}

Status SteamLink::set_read_limit(dp_session::TimeLimit limit) {
    std::lock_guard hold(read_limit_->lock);
    read_limit_->limit = limit;
    return ok();
}

Status SteamLink::set_write_limit(dp_session::TimeLimit) { return ok(); }

std::unique_ptr<SteamLink> new_link(::zelk::steam::SteamApi* api, ::zelk::steam::flat::Connection connection,
                                    std::shared_ptr<LobbyGuard> guard, ::zelk::steam::flat::SteamId lobby) {
    auto record = std::make_shared<SteamLinkRecord>();
    record->api = api;
    record->connection = std::make_shared<::zelk::steam::PeerConnection>();
    record->connection->handle = connection;
    record->connection->state = ::zelk::steam::PeerConnection::connected;
    record->guard = std::move(guard);
    record->lobby = lobby;
    // Added only once handle and state are set, because the receive work may look at it right
    // away.
    if (api != nullptr) api->connections.add(record->connection);
    return std::make_unique<SteamLink>(std::move(record), std::make_shared<SteamReadLimit>());
}

void accept_links(::zelk::steam::SteamApi* api, std::shared_ptr<::zelk::steam::ConnectionEvents> events,
                  ::zelk::steam::flat::ListenSocket socket, StopFlag stop, std::weak_ptr<dp_session::DpSession> session,
                  std::chrono::milliseconds poll) {
    while (stop->load() == 0) {
        // Waiting events are taken one after another without a pause; the thread sleeps only when
        // there are none, and so sees the stop flag within about one poll.
        const auto event = events->receive(std::chrono::milliseconds(0));
        if (!event) {
            std::this_thread::sleep_for(poll);
            continue;
        }
        if (api == nullptr) break;
        // A joiner shows up twice: this event only accepts it, and a later one for the same
        // connection makes the link below.
        if (event->state == ::zelk::steam::flat::state_connecting) {
            if (api->flat.SteamAPI_ISteamNetworkingSockets_AcceptConnection(api->sockets, event->connection) !=
                ::zelk::steam::flat::result_ok) {
                program_log::write_line("net: steam: a connection could not be accepted");
                ::zelk::steam::close(*api, event->connection);
            }
            continue;
        }
        // Made before the session is looked up, so the connection already has an owner that closes
        // it.
        auto link = new_link(api, event->connection, nullptr, 0);
        // Held only while one event is handled, so this thread does not keep the session alive
        // between joiners.
        const std::shared_ptr<dp_session::DpSession> host = session.lock();
        if (!host) break;  // the link goes with this scope, closing its connection
        dp_session::peer::start_machine(host, std::move(link));
    }
    if (api != nullptr) ::zelk::steam::stop_listening(*api, socket);
}

}  // namespace zelk::net::steam

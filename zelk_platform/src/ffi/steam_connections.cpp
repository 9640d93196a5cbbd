// Peer connections and listeners over the networking sockets interface.
#include <algorithm>
#include <limits>

#include "zelk/platform/ffi/steam.hpp"

namespace zelk::steam {

Status write(const SteamApi& api, PeerConnection& connection, std::span<const std::uint8_t> bytes) {
    // The library takes at most a 32-bit count in one message.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return Error::bad_input("a message too long for one send");
    }
    std::lock_guard guard(connection.lock);
    // The state is read under the lock that also covers the send, and poll holds it too, so the
    // two do not interleave on one connection.
    if (connection.state != PeerConnection::connected) return Error::recoverable(std::string(not_connected));
    flat::Result sent = api.flat.SteamAPI_ISteamNetworkingSockets_SendMessageToConnection(
        api.sockets, connection.handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
        flat::send_reliable_no_nagle, nullptr);
    if (sent != flat::result_ok) return Error::recoverable("Steam result " + std::to_string(sent));
    return ok();
}

// Does not wait: an empty queue gives 0, whether or not the connection has closed. With 10 bytes
// queued and room for 4, it takes 4 and leaves 6 for the next call, regardless of where messages
// began.
std::size_t read(PeerConnection& connection, std::span<std::uint8_t> out) {
    std::lock_guard guard(connection.lock);
    std::size_t taken = std::min(out.size(), connection.received.size());
    std::copy_n(connection.received.begin(), taken, out.begin());
    connection.received.erase(connection.received.begin(), connection.received.begin() + taken);
    return taken;
}

void close(const SteamApi& api, flat::Connection connection) {
    // The final true lets data already queued for sending go out before the connection ends.
    api.flat.SteamAPI_ISteamNetworkingSockets_CloseConnection(api.sockets, connection, 1000, "closed", true);
}

void close(const SteamApi& api, const PeerConnection& connection) { close(api, connection.handle); }

void stop_listening(SteamApi& api, flat::ListenSocket socket) {
    // Unlisted first, so events that arrive while the socket closes find no listener and are
    // dropped.
    api.listeners.remove(socket);
    api.flat.SteamAPI_ISteamNetworkingSockets_CloseListenSocket(api.sockets, socket);
}

Result<std::optional<ConnectionEvent>> accept(const SteamApi& api, ConnectionEvents& listener,
                                              std::chrono::milliseconds wait) {
    std::optional<ConnectionEvent> event = listener.receive(wait);
    // Running out of time gives an empty result rather than an error. Only a connecting event
    // needs accepting; a connected one passes through as it is.
    if (!event || event->state != flat::state_connecting) return event;
    flat::Result accepted =
        api.flat.SteamAPI_ISteamNetworkingSockets_AcceptConnection(api.sockets, event->connection);
    if (accepted != flat::result_ok) return Error::recoverable("a connection could not be accepted");
    return event;
}

}  // namespace zelk::steam

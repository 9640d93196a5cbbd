/*
 * Checks that this machine's player can still speak in the session, then routes the message itself
 * when it hosts or frames it for the host peer otherwise. The store's session lock is released
 * before the session's state lock is taken, and both are released before sending.
 */
#include "net/send.hpp"

#include "net/dp_session/route.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"
#include "net/store.hpp"

namespace zelk::net {

void send_to_player(NetStore& store, std::uint32_t flags, std::uint32_t target, std::span<const std::uint8_t> bytes) {
    std::shared_ptr<SessionLayer> layer;
    std::uint32_t own = 0;
    {
        auto held = store.session.lock();
        layer = *held;
        own = store.own_player_id;
    }
    if (!layer || own == 0) return;
    const auto session = layer->session();
    if (!session) return;
    {
        std::lock_guard hold(session->state_lock);
        const auto& state = session->state();
        const auto player = state.players.find(own);
        // The own id must still be listed and belong to this peer.
        if (state.lost || player == state.players.end() || player->second.owner != session->local_peer_id()) return;
    }
    // With flags 0 a target of 7 becomes 0; with flags 1 it stays 7.
    if (flags == 0) target = 0;
    Bytes message(bytes.begin(), bytes.end());
    if (session->hosts()) {
        dp_session::route_data(*session, own, target, std::move(message));
    } else {
        dp_session::send_to_peer(*session, dp_session::host_peer_id,
                                 dp_session::wire::encode_frame(dp_session::frame::DataToHost{own, target, std::move(message)}));
    }
}

}  // namespace zelk::net

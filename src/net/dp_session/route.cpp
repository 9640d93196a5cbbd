/*
 * Delivery runs in two stages. Under the state lock, the target becomes a list of receiver ids,
 * split by whether the host or another machine owns each player. The host's own receivers are then
 * queued under a second hold of that lock and their signals set after it is released, while the
 * rest go out through send_to_peer, which takes the peer lock itself.
 */
#include "net/dp_session/route.hpp"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"
#include "zelk/platform/sync/signal.hpp"

namespace zelk::net::dp_session {

namespace {

// The order of the tests decides what a target means: 0 first, then a group id, then a player id;
// an unknown id gives an empty list. A group with members 5, 6 and 7 and sender 6 gives 5 and 7.
std::vector<std::uint32_t> receivers_of(const SessionState& state, std::uint32_t sender, std::uint32_t target) {
    std::vector<std::uint32_t> receivers;
    if (target == 0) {
        for (const auto& [id, player] : state.players) {
            if (id != sender) receivers.push_back(id);
        }
    } else if (const auto group = state.groups.find(target); group != state.groups.end()) {
        std::copy_if(group->second.members.begin(), group->second.members.end(), std::back_inserter(receivers),
                     [&](std::uint32_t member) { return member != sender; });
    } else if (state.players.contains(target)) {
        // The sender is not filtered out here, so a player can address itself.
        receivers.push_back(target);
    }
    return receivers;
}

struct RemoteDelivery {
    std::uint32_t owner = 0;
    std::uint32_t receiver = 0;
};

}  // namespace

void route_data(DpSession& session, std::uint32_t sender, std::uint32_t target, Bytes bytes) {
    // Empty data would read as the end of a drain to every receiver's worker.
    if (bytes.empty() || bytes.size() > longest_message) return;
    std::vector<std::uint32_t> local;
    std::vector<RemoteDelivery> remote;
    WakeList wake;
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        for (const std::uint32_t receiver : receivers_of(state, sender, target)) {
            const auto player = state.players.find(receiver);
            // Ids taken from a group's member list are checked against the player table only here.
            if (player == state.players.end()) continue;
            if (player->second.owner != host_peer_id) {
                remote.push_back({player->second.owner, receiver});
                continue;
            }
            local.push_back(receiver);
            if (const auto own = state.local_players.find(receiver); own != state.local_players.end() && own->second)
                wake.push_back(own->second);
        }
    }
    if (!local.empty()) {
        {
            std::lock_guard hold(session.state_lock);
            for (const std::uint32_t receiver : local) queue_received(session.state(), {bytes, sender, receiver});
        }
        // The signals are set after the messages are queued, so a woken reader finds them.
        wake_all(wake);
    }
    for (const RemoteDelivery& delivery : remote) {
        send_to_peer(session, delivery.owner,
                     wire::encode_frame(frame::DataToMachine{sender, delivery.receiver, bytes}));
    }
}

}  // namespace zelk::net::dp_session

/*
 * Turns a request into a change to the session, or a refusal. On the host, request goes straight
 * to handle_request, which checks under the state lock and passes an accepted change to
 * apply_event; that updates the host's copy and queues the change for each linked machine. On a
 * joiner the request is sent to the host under a number, and the calling thread sleeps until the
 * reply with that number is stored, the session is lost or the time runs out.
 */
#include "net/dp_session/requests.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "net/dp_session/peer_link.hpp"
#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_copy.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"

namespace zelk::net::dp_session {

namespace {

SessionResult request_refused(SessionErrorKind kind) { return SessionResult::failure({kind, 0}); }

bool request_within(const std::string& name, const Bytes& data) {
    return name.size() <= longest_name && data.size() <= longest_data;
}

// The host's checks, under the state lock: the change to make, or the refusal.
struct RequestCheck {
    // The state is held by reference and the checks may advance next_id, so the object must be
    // used only while the state lock is held.
    SessionState& state;
    std::uint32_t peer;

    using Outcome = std::pair<std::optional<SessionEvent>, SessionResult>;

    static Outcome refuse(SessionErrorKind kind) { return {std::nullopt, request_refused(kind)}; }
    // The value goes back to the requester: the new id for a created player or group, otherwise 0.
    Outcome make(SessionEvent change, std::uint32_t value = 0) { return {std::move(change), SessionResult::success(value)}; }
    // Players and groups draw from one counter, so they never get the same id from it: a player
    // given 7 may be followed by a group given 8. Called only after the checks, so a refusal uses
    // up no id.
    std::uint32_t take_id() { return state.next_id++; }
    bool may_change(const SessionPlayer& player) const { return player.owner == peer || peer == host_peer_id; }

    Outcome operator()(const ask::CreatePlayer& asked) {
        const auto& description = state.description;
        // A max_players of 0 sets no limit beyond most_players. With max_players at 4, a session
        // of three players takes one more and a session of four refuses.
        const bool room = (description.flags & session_no_new_players) == 0 && state.players.size() < most_players &&
                          (description.max_players == 0 || state.players.size() < description.max_players);
        if (!room || !request_within(asked.name, asked.data)) return refuse(SessionErrorKind::NoMorePlayers);
        const std::uint32_t id = take_id();
        // The owner is the asking peer as passed in, not something the request says; later
        // ownership checks rest on this.
        return make(event::PlayerCreated{id, {asked.name, asked.data, peer}}, id);
    }
    Outcome operator()(const ask::CreateGroup& asked) {
        // Groups have their own limit; the no-new-players flag does not hold them back.
        if (state.groups.size() >= most_groups || !request_within(asked.name, asked.data))
            return refuse(SessionErrorKind::NoMorePlayers);
        const std::uint32_t id = take_id();
        return make(event::GroupCreated{id, {asked.name, asked.data, peer, {}}}, id);
    }
    // Only the player's owner or the host may put a player into a group or take it out.
    Outcome operator()(const ask::AddToGroup& asked) {
        if (!state.groups.contains(asked.group)) return refuse(SessionErrorKind::NoSuchGroup);
        const auto player = state.players.find(asked.player);
        if (player == state.players.end()) return refuse(SessionErrorKind::NoSuchPlayer);
        if (!may_change(player->second)) return refuse(SessionErrorKind::HostOnly);
        return make(event::AddedToGroup{asked.group, asked.player});
    }
    Outcome operator()(const ask::TakeOutOfGroup& asked) {
        const auto group = state.groups.find(asked.group);
        if (group == state.groups.end()) return refuse(SessionErrorKind::NoSuchGroup);
        const auto player = state.players.find(asked.player);
        if (player == state.players.end()) return refuse(SessionErrorKind::NoSuchPlayer);
        if (!may_change(player->second)) return refuse(SessionErrorKind::HostOnly);
        const auto& members = group->second.members;
        // The player exists but is not in this group, which is refused the same way as an unknown
        // player.
        if (std::find(members.begin(), members.end(), asked.player) == members.end())
            return refuse(SessionErrorKind::NoSuchPlayer);
        return make(event::TakenOutOfGroup{asked.group, asked.player});
    }
    Outcome operator()(const ask::DestroyPlayer& asked) {
        const auto player = state.players.find(asked.player);
        if (player == state.players.end()) return refuse(SessionErrorKind::NoSuchPlayer);
        // Stricter than may_change: here even the host is refused for a player it does not own.
        if (player->second.owner != peer) return refuse(SessionErrorKind::HostOnly);
        return make(event::PlayerDestroyed{asked.player});
    }
    Outcome operator()(const ask::SetPlayerData& asked) {
        if (asked.data.size() > longest_data) return refuse(SessionErrorKind::HostOnly);
        const auto player = state.players.find(asked.player);
        if (player == state.players.end()) return refuse(SessionErrorKind::NoSuchPlayer);
        // Only the owner may set a player's data, the host included.
        if (player->second.owner != peer) return refuse(SessionErrorKind::HostOnly);
        return make(event::PlayerDataSet{asked.player, asked.data});
    }
    Outcome operator()(const ask::SetDescription& asked) {
        if (peer != host_peer_id) return refuse(SessionErrorKind::HostOnly);
        SessionDesc description = asked.description;
        const SessionDesc& now = state.description;
        // The session's identity and its password flag stay as they are, whatever was asked. If
        // the flag is set now and the asked flags are 0, the result still has it; if it is clear
        // now, asking for it does not set it.
        description.instance_id = now.instance_id;
        description.application_id = now.application_id;
        description.flags = (description.flags & ~session_password_required) | (now.flags & session_password_required);
        return make(event::DescriptionSet{std::move(description)});
    }
};

SessionResult ask_the_host(DpSession& session, const SessionRequest& asked) {
    std::uint32_t number = 0;
    {
        std::lock_guard hold(session.state_lock);
        if (session.state().lost) return request_refused(SessionErrorKind::SessionLost);
        // Taken under the lock, so threads asking at the same time get different numbers and each
        // finds its own reply.
        number = session.state().next_request++;
    }
    send_to_peer(session, host_peer_id, wire::encode_frame(frame::Request{number, asked}));
    // Fixed once, before the loop, so being woken for another thread's reply does not lengthen the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + session.timing().reply_limit;
    std::unique_lock hold(session.state_lock);
    SessionState& state = session.state();
    for (;;) {
        // Looked for before the first wait, so a reply that came between the send and the lock is
        // not missed. It is also looked for before the lost flag, so an answer that arrived just
        // ahead of the loss still counts.
        if (const auto reply = state.replies.find(number); reply != state.replies.end()) {
            const SessionResult result = reply->second;
            state.replies.erase(reply);
            return result;
        }
        if (state.lost) return request_refused(SessionErrorKind::SessionLost);
        if (std::chrono::steady_clock::now() >= deadline) return request_refused(SessionErrorKind::HostTooSlow);
        // Frees the state lock while asleep, which lets the reply be stored; any wake, even a
        // spurious one, only leads to another look.
        session.reply_signal.wait_until(hold, deadline);
    }
}

}  // namespace

SessionResult request(DpSession& session, const SessionRequest& asked) {
    // The host asks as peer 1 and passes the same checks as a joined machine.
    if (session.hosts()) return handle_request(session, asked, host_peer_id);
    return ask_the_host(session, asked);
}

SessionResult handle_request(DpSession& session, const SessionRequest& asked, std::uint32_t peer) {
    RequestCheck::Outcome outcome;
    {
        std::lock_guard hold(session.state_lock);
        outcome = std::visit(RequestCheck{session.state(), peer}, asked);
    }
    // The check's lock has ended by here because apply_event takes the state lock itself. The
    // result is returned only after the change has been applied and queued, so a success never
    // runs ahead of its change.
    if (outcome.first) apply_event(session, *outcome.first);
    return outcome.second;
}

void apply_event(DpSession& session, const SessionEvent& change) {
    // Encoded once, before any lock, and the same bytes are queued for each machine.
    const Bytes notice = wire::encode_frame(frame::Change{change});
    WakeList wake;
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        // The host's own players learn of the change through the receive queue, while other
        // machines get the frame.
        queue_notices(state, apply_to_copy(state, change, host_peer_id));
        wake = state.all_local_signals();
        // Queued (never written) before the state is let go, as a welcome's snapshot is entered:
        // a machine welcomed meanwhile finds the change in its welcome or in its queue, not in
        // both, and every machine is sent the changes in the order the copy took them.
        std::lock_guard peers(session.peer_lock);
        for (auto& [peer, link] : session.peers()) peer::send_frame(*link, notice);
    }
    // Woken after both locks are released, so the threads do not wake only to wait for the state
    // lock.
    wake_all(wake);
}

}  // namespace zelk::net::dp_session

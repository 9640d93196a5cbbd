/*
 * Applies one session event to a copy of the state and collects the notices it causes. The event
 * variant is visited by CopyApplier, which has one overload for each kind of change and compares
 * owners with the local peer to decide on a notice. Nothing here takes a lock, and the notices are
 * only returned, so queueing them is left to the caller.
 */
#include "net/dp_session/session_copy.hpp"

#include <algorithm>

#include "net/dp_session/system_messages.hpp"

namespace zelk::net::dp_session {

namespace {

bool copy_within_limits(const std::string& name, const Bytes& data) {
    return name.size() <= longest_name && data.size() <= longest_data;
}

std::uint32_t copy_player_count(const SessionState& state) { return static_cast<std::uint32_t>(state.players.size()); }

// The player under the id, or none when the copy does not hold it.
const SessionPlayer* copy_player(const SessionState& state, std::uint32_t id) {
    const auto found = state.players.find(id);
    return found == state.players.end() ? nullptr : &found->second;
}

// Lives for one event: it changes the state through the reference and gathers notices in its own
// list. An event that names a missing player or group leaves the state's tables as they were.
struct CopyApplier {
    SessionState& state;
    std::uint32_t local_peer;
    std::vector<Bytes> notices;

    // False for a player the copy does not hold as well as for a local one, so neither gives a
    // notice.
    bool others(const SessionPlayer* player) const { return player && player->owner != local_peer; }

    void operator()(const event::PlayerCreated& change) {
        // At 64 players the event is dropped even if its id is already in the table.
        if (state.players.size() >= most_players || !copy_within_limits(change.record.name, change.record.data)) return;
        // Stored before the notice is built, so the count in the notice includes the new player:
        // with 2 players held, it says 3.
        state.players[change.player] = change.record;
        if (change.record.owner != local_peer)
            notices.push_back(notice::created(notice::player_kind, change.player, copy_player_count(state), change.record.data));
    }
    void operator()(const event::PlayerDestroyed& change) {
        const auto found = state.players.find(change.player);
        if (found == state.players.end()) return;
        // The owner is read before the erase, which destroys the record that found points to.
        const std::uint32_t owner = found->second.owner;
        state.players.erase(found);
        // The player leaves every group here without a separate notice for each; only the
        // destroyed notice follows.
        for (auto& [id, group] : state.groups) std::erase(group.members, change.player);
        if (owner != local_peer) notices.push_back(notice::destroyed(change.player));
    }
    void operator()(const event::GroupCreated& change) {
        if (state.groups.size() >= most_groups || !copy_within_limits(change.record.name, change.record.data)) return;
        state.groups[change.group] = change.record;
        if (change.record.owner != local_peer)
            notices.push_back(notice::created(notice::group_kind, change.group, copy_player_count(state), change.record.data));
    }
    void operator()(const event::AddedToGroup& change) {
        const auto group = state.groups.find(change.group);
        if (group == state.groups.end()) return;
        auto& members = group->second.members;
        // Membership is tested first so that a repeated event does not list the player twice.
        if (std::find(members.begin(), members.end(), change.player) == members.end() && members.size() < most_members)
            members.push_back(change.player);
        if (others(copy_player(state, change.player))) notices.push_back(notice::added(change.group, change.player));
    }
    void operator()(const event::TakenOutOfGroup& change) {
        const auto group = state.groups.find(change.group);
        if (group == state.groups.end()) return;
        std::erase(group->second.members, change.player);
        // The owner of the player decides here, not the owner of the group.
        if (others(copy_player(state, change.player))) notices.push_back(notice::taken_out(change.group, change.player));
    }
    void operator()(const event::PlayerDataSet& change) {
        const auto player = state.players.find(change.player);
        if (player == state.players.end()) return;
        player->second.data = change.data;
        if (player->second.owner != local_peer) notices.push_back(notice::data_set(change.player, change.data));
    }
    void operator()(const event::DescriptionSet& change) { state.description = change.description; }
};

}  // namespace

std::vector<Bytes> apply_to_copy(SessionState& state, const SessionEvent& change, std::uint32_t local_peer) {
    CopyApplier applier{state, local_peer, {}};
    std::visit(applier, change);
    // Runs after every event, so it also overrides the count carried by a new description: if that
    // says 5 and the copy holds 3 players, 3 stays.
    state.description.current_players = copy_player_count(state);
    return std::move(applier.notices);
}

}  // namespace zelk::net::dp_session

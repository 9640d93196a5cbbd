// What changes during a session, kept under the session's state lock: this machine's copy of the
// description, the players and the groups; the queue of what arrived for its players; its own
// players with the signals that wake their reader; the joiner's replies and the host's pings and
// latencies; the counters the host gives ids from.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "net/dp_session/error.hpp"
#include "net/dp_session/wire_records.hpp"

namespace zelk::sync {
class Signal;
}

namespace zelk::net::dp_session {

inline constexpr std::uint32_t host_peer_id = 1;
inline constexpr std::uint32_t first_joiner_peer_id = 2;
// Players and groups take their ids from one counter that starts here.
inline constexpr std::uint32_t first_player_or_group_id = 0x100001;

// The session layer's own limits.
inline constexpr std::size_t most_players = 64;
inline constexpr std::size_t most_groups = 64;
inline constexpr std::size_t most_members = 64;
inline constexpr std::size_t most_machines = 64;
inline constexpr std::size_t longest_name = 256;
inline constexpr std::size_t longest_data = 128;
inline constexpr std::size_t longest_message = 256;
inline constexpr std::size_t receive_queue_limit = 65536;
inline constexpr std::size_t outstanding_ping_limit = 8;

struct ReceivedMessage {
    Bytes bytes;
    std::uint32_t sender = 0;    // the sending player; 0 for the session layer's own notices
    std::uint32_t receiver = 0;  // the player it is for; 0 when a notice had no player to go to
    friend bool operator==(const ReceivedMessage&, const ReceivedMessage&) = default;
};

using PlayerMap = std::map<std::uint32_t, SessionPlayer>;
using GroupMap = std::map<std::uint32_t, SessionGroup>;
// In ascending id order: the first is the one the notices go to.
using LocalPlayers = std::map<std::uint32_t, std::shared_ptr<sync::Signal>>;
using WakeList = std::vector<std::shared_ptr<sync::Signal>>;

struct SessionState {
    SessionDesc description;
    PlayerMap players;
    GroupMap groups;
    std::deque<ReceivedMessage> receive_queue;
    LocalPlayers local_players;
    std::unordered_map<std::uint32_t, SessionResult> replies;       // by request number
    std::unordered_map<std::uint32_t, std::uint32_t> latency;       // peer id → milliseconds
    std::unordered_map<std::uint32_t, std::deque<std::uint32_t>> outstanding_pings;
    std::uint32_t next_request = 1;
    std::uint32_t next_id = first_player_or_group_id;
    std::uint32_t next_peer = first_joiner_peer_id;
    bool lost = false;
    bool warned_full_queue = false;
    bool warned_unsent_data = false;  // data from no player of the session came from the host

    // The first local player (0 when there is none), to whom the notices go.
    std::uint32_t first_local_player() const;
    // The signals of every local player.
    WakeList all_local_signals() const;
};

// Sets each signal; called after the state lock is released.
void wake_all(const WakeList& signals);

}  // namespace zelk::net::dp_session

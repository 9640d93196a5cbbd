// The process's list of Tailscale peers, refreshed by running `tailscale status --json` on a
// thread of its own at most once every 30 seconds of LAN searching. The game never waits for
// the program: a refresh gives it 3 seconds, then kills and reaps it.
#pragma once

#include <chrono>
#include <vector>

#include "zelk/core/net/tailscale.hpp"

namespace zelk::net::tailscale {

inline constexpr std::chrono::seconds refresh_spacing{30};
inline constexpr std::chrono::milliseconds answer_limit{3000};
// Most bytes of the program's answer that are read.
inline constexpr std::size_t answer_most = 1 << 20;

// One refresh: runs the program (looked up on the search path) and replaces the list with the
// peers of its answer, or with none when it cannot start, stays silent past the limit or names no
// peer.
void read_tailscale_peers(std::chrono::milliseconds limit = answer_limit);

// The list as it is now.
std::vector<PeerAddress> peer_list();

// For a LAN search at `now`: starts a refresh when none was started or the last start is 30
// whole seconds back, then gives the list as it is (the refresh is not waited for).
std::vector<PeerAddress> peers_refreshing_when_due(std::chrono::steady_clock::time_point now);

}  // namespace zelk::net::tailscale

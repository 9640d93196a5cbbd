// The eight player inboxes of the net store under their one lock, built the first time a thread
// needs them: the net receive worker stores into them, the drive step and the lobby take them.
#pragma once

#include <array>
#include <vector>

#include "net/store.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/net/inbox.hpp"

namespace zelk::net {

using Inboxes = std::array<PlayerInbox, player_slot_count>;

// Runs the step with the inboxes under their lock.
template <typename Fn>
auto with_inboxes(NetStore& store, Fn&& step) {
    auto held = store.inboxes.lock();
    if (!held->has_value()) held->emplace();
    return step(**held);
}

// With the lock held: per player index (the human players and the computer cars, index 0 alone
// when there are none) a copy of the used slots and their count, each inbox emptied; more than
// eight is "more than the blocks' 8 players" and changes nothing.
Result<std::vector<TakenInbox>> take_inbox(NetStore& store, Inboxes& inboxes);

}  // namespace zelk::net

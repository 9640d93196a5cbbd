/*
 * Takes the inboxes in index order, once the player count has passed its check.
 */
#include "net/inboxes.hpp"

#include <algorithm>

namespace zelk::net {

Result<std::vector<TakenInbox>> take_inbox(NetStore& store, Inboxes& inboxes) {
    // Summed in 64 bits, so two large counts cannot wrap below the limit.
    const std::uint64_t n = std::uint64_t{store::human_players(store)} + store::computer_cars(store);
    if (n > player_slot_count) return Error::bad_input("more than the blocks' 8 players");
    std::vector<TakenInbox> taken;
    for (std::size_t player = 0; player < std::max<std::uint64_t>(n, 1); ++player)
        taken.push_back(inbox::take(inboxes[player]));
    return taken;
}

}  // namespace zelk::net

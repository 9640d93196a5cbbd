// The lobby's player table, kept as a mirror of the open session's players: up to eight slots in
// ascending id order with the empty ones last, each with the player's cleaned name, its published
// record and its id; and the small readers the lobby and the race set-up ask of it.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::net {

struct NetStore;
struct PlayerSlot;

inline constexpr std::uint8_t car_numbers = 34;
inline constexpr std::uint8_t flag_numbers = 40;

// Publishes this machine's record (once its player id is known) and refreshes the table from the
// session: names and ids (unless the keep-player-list byte is set), then each slot's record,
// repaired when it names a car or flag that does not exist; then the sort and the own slot. No
// session: nothing changes. A session that cannot be read empties the table (a count of 0).
Status player_found(NetStore& store);

// Exchanges two slots' names, records and ids, one slot's lock at a time.
void swap_player_slots(PlayerSlot& a, PlayerSlot& b);

// The number of computer cars the host wants (bits 1 to 3 of its byte 5), 0 without a host.
std::uint32_t host_computer_cars(NetStore& store);
// The host's start mode (bit 4 of its byte 5: 0 grid, 1 arcade), 0 without a host.
std::uint32_t host_start_mode(NetStore& store);

// The wanted bits that every one of the first count players carries (0x80 counts as all).
std::uint8_t all_players_flagged(NetStore& store, std::uint8_t wanted, std::uint32_t count);

namespace testing {
// Lets the next repair of a record write its line again, as at the start of a run.
void forget_record_repair_line();
}  // namespace testing

}  // namespace zelk::net

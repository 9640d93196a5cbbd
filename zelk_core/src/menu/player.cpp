/*
 * Copies player records out byte for byte, or in the game's form, where the name slot number is
 * overwritten by an address.
 */
#include "zelk/core/menu/player.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::menu::player {

PlayerBytes copy_player_record(const Image<record_size>& record) {
    PlayerBytes bytes{};
    std::ranges::copy(record.all(), bytes.begin());
    return bytes;
}

PlayerBytes player_record_for_game(const Image<record_size>& record) {
    PlayerBytes bytes = copy_player_record(record);
    const std::uint32_t slot = record.u32(name_slot_at);
    // Names lie 32 bytes apart, so slot 3 gives first_name_address + 64; a slot outside 1 to 4
    // gives 0.
    const std::uint32_t address = slot >= 1 && slot <= 4 ? first_name_address + (slot - 1) * 32 : 0;
    std::memcpy(bytes.data() + name_slot_at, &address, 4);
    return bytes;
}

std::uint32_t player_word(const Image<record_size>& record, std::size_t position) {
    return record.u32(position);
}

}  // namespace zelk::menu::player

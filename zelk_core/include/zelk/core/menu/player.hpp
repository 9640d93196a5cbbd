// A player's record as the game sees its 652 bytes: for the saved game, for the game's own memory
// (the name slot turned into the address of that player's name), and one word at a position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"

namespace zelk::menu::player {

inline constexpr std::size_t record_size = 652;
inline constexpr std::size_t name_slot_at = 24;
// The four players' 32-byte names lie one after another from this address of the game's memory.
inline constexpr std::uint32_t first_name_address = 0x755784;

using PlayerBytes = std::array<std::uint8_t, record_size>;

PlayerBytes copy_player_record(const Image<record_size>& record);
// The word at byte 24 becomes the name's address for a name slot of 1..4, else 0.
PlayerBytes player_record_for_game(const Image<record_size>& record);
// The little-endian word from byte position 0..648 (unaligned allowed); a later position is a
// bounds fault of the caller.
std::uint32_t player_word(const Image<record_size>& record, std::size_t position);

}  // namespace zelk::menu::player

// The notices the session layer puts into the receive queue for the game (as sent by 0), in the
// layouts of the era's DirectPlay system messages: little-endian u32 fields, the pointer fields
// 4 bytes and always 0.
#pragma once

#include <cstdint>
#include <span>

#include "net/dp_session/wire_cursor.hpp"

namespace zelk::net::dp_session::notice {

inline constexpr std::uint32_t created_type = 3;
inline constexpr std::uint32_t destroyed_type = 5;
inline constexpr std::uint32_t added_type = 7;
inline constexpr std::uint32_t taken_out_type = 0x21;
inline constexpr std::uint32_t session_lost_type = 0x31;
inline constexpr std::uint32_t data_set_type = 0x102;

inline constexpr std::uint32_t group_kind = 0;
inline constexpr std::uint32_t player_kind = 1;

// 48 bytes, then the data block.
Bytes created(std::uint32_t kind, std::uint32_t id, std::uint32_t current_players, std::span<const std::uint8_t> data);
// 52 bytes.
Bytes destroyed(std::uint32_t id);
// 12 bytes each.
Bytes added(std::uint32_t group, std::uint32_t player);
Bytes taken_out(std::uint32_t group, std::uint32_t player);
// 20 bytes, then the data.
Bytes data_set(std::uint32_t player, std::span<const std::uint8_t> data);
// 4 bytes.
Bytes session_lost();

}  // namespace zelk::net::dp_session::notice

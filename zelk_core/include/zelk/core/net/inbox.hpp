// A player's inbox of received race messages: 64 slots of 256 bytes (the key, the length, the
// encoded message, zeros), kept in the serial order of their keys, the oldest first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::net {

inline constexpr std::size_t inbox_slot_bytes = 256;
inline constexpr std::size_t inbox_slot_count = 64;

struct PlayerInbox {
    std::array<std::uint8_t, inbox_slot_bytes * inbox_slot_count> slots{};
    std::uint32_t count = 0;       // the first count slots are in use
    std::int32_t last_time = 0;    // the game clock when the last message was stored
    std::uint8_t last_taken_key = 0;
    std::uint8_t newest_key = 0;
};

}  // namespace zelk::net

// A player's inbox of received race messages: 64 slots of 256 bytes (the key, the length, the
// encoded message, zeros), kept in the serial order of their keys, the oldest first. A key is the
// sender's sequence byte doubled; a key is older than another when their difference, as a signed
// byte, is negative.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::net {

inline constexpr std::size_t inbox_slot_bytes = 256;
inline constexpr std::size_t inbox_slot_count = 64;
inline constexpr std::size_t inbox_message_room = 254;

struct PlayerInbox {
    std::array<std::uint8_t, inbox_slot_bytes * inbox_slot_count> slots{};
    std::uint32_t count = 0;       // the first count slots are in use
    std::int32_t last_time = 0;    // the game clock when the last message was stored
    std::uint8_t last_taken_key = 0;
    std::uint8_t newest_key = 0;
};

// One inbox's taking: a copy of its used slots and their count.
struct TakenInbox {
    std::vector<std::uint8_t> bytes;
    std::uint32_t count = 0;
};

namespace inbox {

// Whether key k comes before key m in serial order.
constexpr bool older(std::uint8_t k, std::uint8_t m) { return static_cast<std::int8_t>(k - m) < 0; }

// Stores the message in key order (dropping the oldest of a full inbox); a message older than the
// last taken key is dropped without a word. Fails, changing nothing, on a count past 64 or a
// message longer than 254 bytes.
Status store_received(PlayerInbox& inbox, std::uint8_t sequence, std::int32_t time,
                      std::span<const std::uint8_t> message);

// Copies the used slots, empties the inbox and moves its last taken key up to the newest.
TakenInbox take(PlayerInbox& inbox);

}  // namespace inbox

}  // namespace zelk::net

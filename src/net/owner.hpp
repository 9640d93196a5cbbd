// Small pieces of the network code that several parts use on the net store: a player's name out
// of its locked cell and the queue of received chat lines.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "net/dp_session/wire_cursor.hpp"
#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::net {

struct NetStore;

// Under the cell's lock, the bytes before the first NUL (all 32 when there is none).
Bytes copy_locked_name(GuardedSlot<std::array<std::uint8_t, 32>>& name);

}  // namespace zelk::net

namespace zelk::net::owner {

// Queues a chat line with every byte below 0x20 taken out of its text and one NUL ending it; the
// queue keeps the 64 newest lines.
void push_chat_line(NetStore& store, std::uint32_t player, std::span<const std::uint8_t> text, std::uint32_t kind,
                    std::uint32_t value);

}  // namespace zelk::net::owner

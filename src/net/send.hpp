// A session message from this machine's player to another player, a group or everyone. Every
// failure drops the message without a word: no session, no own player yet, a lost session.
#pragma once

#include <cstdint>
#include <span>

namespace zelk::net {

struct NetStore;

// Flags 0 send to every player whatever the target; any other value to the target.
void send_to_player(NetStore& store, std::uint32_t flags, std::uint32_t target, std::span<const std::uint8_t> bytes);

}  // namespace zelk::net

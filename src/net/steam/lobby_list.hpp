// The answer to a lobby list request: the lobbies Steam found, then the friends' lobbies not
// among them, kept in the binding's lobby list for the session search.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/platform/ffi/steam.hpp"

namespace zelk::net::steam {

// Replaces the stored list with the answer's lobbies (its first word counts them; an answer
// under 4 bytes counts none) in index order, then each friends' lobby not listed yet; notes the
// answer time and clears the pending flag. Without the binding (null) it does nothing.
void take_lobby_list(zelk::steam::SteamApi* api, std::span<const zelk::steam::flat::SteamId> friends_lobbies,
                     std::span<const std::uint8_t> answer);

}  // namespace zelk::net::steam

// STAND-IN until the players store lands with the game data: the least of it that the window
// event pump calls. Replace by the real store when it lands; the pump reaches it only through
// this name.
#pragma once

#include <cstdint>

namespace zelk::players_store {

// Binds each player's controller again after the input thread saw the controllers change
// (no player has a controller yet: it only counts the calls).
void rebind_controllers();
std::uint64_t rebinds();

}  // namespace zelk::players_store

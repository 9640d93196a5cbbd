// STAND-IN until the player and controller panels land with the key bindings' apply: what
// `keep_player_keys` is handed (the input store, the player, its controller number and its record
// with the kept bindings) is applied to no control profile. A test may watch it.
#pragma once

#include <cstdint>

#include "input/store.hpp"
#include "owners/owners.hpp"

namespace zelk::menu {

void keep_player_keys(input::InputStore& store, std::uint32_t player, std::uint32_t controller,
                      const PlayerRecord& record);

using KeptKeysWatch = void (*)(std::uint32_t player, std::uint32_t controller, const PlayerRecord& record);
void watch_kept_keys(KeptKeysWatch watch);

}  // namespace zelk::menu

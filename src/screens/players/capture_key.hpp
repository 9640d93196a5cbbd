// The redefine-keys pages' capture: while a key place waits for a key, the last key the player
// pressed goes into the twelve keyboard bindings (exchanged with a binding that already had it),
// both into the menus' working copy and into the player's record, and the waiting ends (the
// capture switch and the keys' learning word, which keeps the page's own keys off meanwhile).
#pragma once

#include <string_view>

#include "input/store.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view capture_without_player = "no player";
inline constexpr std::string_view key_place_past_keys = "a key's place of 12 or more";
inline constexpr std::string_view reserved_without_end = "a reserved list without its end";
inline constexpr std::uint8_t escape_key = 1;

// Nothing while no key is awaited (bit 0 of the capture switch clear). Else refuses a missing
// record ("no player"), a key place of none or past 11 and a reserved list without its 0; takes
// the last key (0: the capture goes on); Escape ends the capture unchanged; a key (its top bit
// dropped) reserved and not bound is passed over and the capture goes on.
Status capture_key(menu::MenuOwner& menus, input::InputStore& input, Flagged<PlayerRecord>* record);

}  // namespace zelk::screens

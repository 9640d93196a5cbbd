// Keeping the key bindings a player has just defined for a controller in that controller's
// profile, so that they come back when the same device is used again.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/store.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view binding_of_unknown_form = "a key binding of an unknown form";
inline constexpr std::size_t record_bindings_at = 80;
inline constexpr std::size_t record_binding_count = 11;

// The eleven digital bindings of the record's block at 80..123, four bytes each: the form (255 a
// button, 0..3 a hat's direction, 254 unbound) and the button's or hat's number.
Result<options::document::Bindings> bindings_for_player(const options::document::Bindings& base,
                                                        const PlayerRecord& record);

// The pending device, when it is player `player`'s, has its profile (found in the player's list,
// made from defaults when missing) given the bindings built from the record. Nothing without a
// pending device or with another player's; a failed build changes no profile.
Status keep_player_keys(input::InputStore& input, std::uint32_t player, const PlayerRecord& record);

}  // namespace zelk::menu

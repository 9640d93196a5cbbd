// The redefine-keys page's column: the names of the current player's keys, one row each for key
// places 0..7, 9, 10 and 11 at x 460 from y 175, 29 apart; the row whose key is awaited shows the
// blinking prompt (text 4) instead.
#pragma once

#include "input/store.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::size_t key_name_rows = 11;

// The rows' names, all built before any is drawn: a name id of 0 gives "0x" and the code in two
// upper-case hexadecimal digits; a text the lexicon cannot give is empty. "no current player" for
// a player past 3, and the keyboard layout's refusals, end the column before anything is drawn.
Status draw_key_names(DrawContext& context, menu::MenuOwner& menus, PlayersOwner& players, input::InputStore& input);

}  // namespace zelk::screens

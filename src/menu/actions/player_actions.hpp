// The player pages' actions that decide something: beginning a player's name entry, the gearing
// and its caption, keeping the edited key bindings, the two-way captions, the two colours, the
// key to learn, the controls screen's pages and the axes page's steps.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

// The handler of the player pages' family of actions (the action says which).
Status player_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// AxisOpen's note of the axis opened.
void edit_axis(Owners& owners, std::uint8_t axis);

// Until the players' key bindings reach the control profiles: given the input store, the player,
// its controller number and its record. Tests give their own; none given does nothing.
using ApplyPlayerKeys = void (*)(input::InputStore& store, std::uint32_t player, std::uint32_t controller,
                                 const PlayerRecord& record);
void set_apply_player_keys(ApplyPlayerKeys apply);

}  // namespace zelk::menu::pages

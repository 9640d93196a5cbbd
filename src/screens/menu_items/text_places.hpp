// A screen step's text context: the stores its text places reach, handed over from the stores the
// step draws with, and the width of a player's name measured through it.
#pragma once

#include <cstdint>

#include "gfx/typefaces/typefaces_places.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

// The menus' shared text buffer, the game's text buffer and the players' names area; the other
// stores of a text place are not reached by the steps that build it.
gfx::TextContext text_places(DrawContext& context, NameStore& names);

// Name slot 1..4's name (the names area's text place at 32 x (slot - 1)) measured from x in a
// measuring typeface slot, the slot keeping its measured copy.
Result<std::uint32_t> player_name_width(DrawContext& context, NameStore& names, std::uint32_t name_slot,
                                        std::uint32_t typeface, std::int32_t x);

}  // namespace zelk::screens

// The single rally's overall results of the players on this machine: one row a player (one to
// four), each its place label, flag, name, car badge and total.
#pragma once

#include <string_view>

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view standings_row_without_name = "a standings row without its name";

Status draw_players_overall_results(DrawContext& context, Owners& owners);

}  // namespace zelk::screens

// The current player's result panels: the stage result panel after a stage (the player's car,
// name and nation, time and top speed beside the stage's record line) and the arcade results page
// (the same player's line over a grid of the results store's figures).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view no_current_player = "no current player";
// A player's time of this many hundredths stands for no time at all.
inline constexpr std::uint32_t result_no_time = 0x980000;

// The results store's figures A to G: the first player's place, time bonus, position points, top
// speed figure, stage score and the totals before and after the stage.
using ResultFigures = std::array<std::uint32_t, 7>;
ResultFigures result_figures(menu::MenuOwner& menus);

// The glyphs of a car number and a nation number in the menu glyph table (nations 24 and 25 swap).
std::uint32_t result_car_glyph(std::uint32_t car);
std::uint32_t result_nation_glyph(std::uint32_t nation);

// Opcode 57 and opcode 62.
Status draw_stage_result_panel(DrawContext& context, Owners& owners);
Status draw_arcade_results(DrawContext& context, Owners& owners);

}  // namespace zelk::screens

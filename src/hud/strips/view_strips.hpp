// The view strips of a player and the two corner strips: a player's three strips lay the three
// bands of its car's name plate side by side at its table row, placed like the HUD polygons;
// the corner strips show two further bands of the first plate (its pair texts) on a single view.
#pragma once

#include <cstdint>
#include <string_view>

#include "hud/batch/strips.hpp"
#include "hud/strips/view_strip.hpp"

namespace zelk::hud {

inline constexpr std::string_view view_past_tables = "a view past the overlay's tables";
inline constexpr std::uint32_t strip_rows = 6;

// The corner strips on the reference screen.
inline constexpr StripRect corner_strips[2] = {{2, 15, 4, 68}, {2, 15, 692, 68}};

// Draws the three strips of the table row (0..5), then the corner strips.
Status draw_view_strips(StripContext& context, std::uint32_t row);

// The corner strips, when the current view shows the stage bar and the screen shows one view.
Status draw_corner_strips(StripContext& context);

}  // namespace zelk::hud

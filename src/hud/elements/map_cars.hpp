// The HUD pieces that show the other cars: the cars on a view's round map (turned with the map
// and kept inside its circle), the cars' markers along the stage bar, the view's own marker and
// the car icon beside the main time.
#pragma once

#include <cstdint>
#include <string_view>

#include "hud/elements/pen.hpp"

namespace zelk::hud {

inline constexpr std::string_view car_icon_past = "a car icon past the eighth car";

// The cars of map row 0..3, the marker sized by 192 / the sheet scale when scaled. The pen's
// colour is put back afterwards.
Status draw_map_cars(HudDraw& draw, std::uint32_t row, bool scaled);

// The stage-bar markers of the other cars: by view in a race of several views, else of the race's
// cars without the player's own.
Status draw_marker(HudDraw& draw);
// The view's own stage-bar marker.
Status draw_own_marker(HudDraw& draw);

// The view car's icon cell (or, without a car, the block of the first four cars' cells) at (14, y).
Status draw_car_icon(HudDraw& draw, std::int32_t y);

}  // namespace zelk::hud

// The placement of HUD polygons: the HUD is designed on an 800 x 600 reference screen and placed
// onto the real screen or into a view's rectangle. The hud_box option narrows it to a 4:3, 16:9
// or 21:9 box; on screens of another shape the HUD's own marks (the stage bar, its markers,
// items at the left or right edge) are stretched or anchored so that they keep their shape.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "draw_calls/states/records.hpp"

namespace zelk::hud {

// The placement modes of the HUD record.
enum PlacementMode : std::uint32_t {
    normal = 0,         // the HUD of a view or of the whole screen
    halves = 1,         // two players beside each other: the HUD's halves to the screen's halves
    beside_divider = 2,
    above_divider = 3,  // full width
    stage_bar = 4,      // the stage bar and the time boxes
    bar_markers = 5,
    pixels = 6,         // as they are
    beside_signs = 7,   // the icons and signs of two players beside each other
};

struct Placement {
    std::uint32_t screen_width = 800, screen_height = 600;
    std::uint32_t use_rect = 0;                // bit 0: inside the view rectangle
    std::array<std::uint32_t, 4> rect{};       // x, y, width, height in pixels
    std::uint32_t mode = normal;
    std::uint32_t hud_box = 0;                 // 0 full, 1 4:3, 2 16:9, 3 21:9 (larger as 3)
    std::uint32_t view_layout = 0;             // 0 one view, 1 beside, 2 above, 3 and 4 views
    float reference_width = 800, reference_height = 600;
    float bar_start = 119, bar_length = 550;   // the stage bar, for its markers
};

// Moves every vertex's x and y from the reference onto the screen; z, rhw, colours and texels
// stay.
void place_polygon(std::span<draw_calls::ScreenVertex> vertices, const Placement& placement);

}  // namespace zelk::hud

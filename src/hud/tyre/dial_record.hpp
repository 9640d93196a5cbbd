// The tyre-change dial's record: what the tyre-change screen prepares (layouts, hub and needle
// shapes, source rectangles, text widths, the dial's rate and its two textures) and what the dial
// drawing writes back (the chosen rectangle, the hub's corner, the needle's sine, cosine and
// products).
#pragma once

#include <array>
#include <cstdint>

#include "draw_calls/fans/screen_rects.hpp"

namespace zelk::race {

struct DialRecord {
    // Per layout: dial x, y, width, height, banner x, y, panel x, y.
    std::array<std::array<std::int32_t, 8>, 6> layouts{};
    std::array<std::int32_t, 4> dial{};    // written: the chosen layout's dial rectangle
    std::array<std::int32_t, 2> centre{};  // written: the hub's top-left corner
    std::array<std::int32_t, 2> hub{};     // width, height
    std::array<float, 4> needle{};         // pivot offset h0, h1; half base width h2; length h3
    std::array<std::array<std::int32_t, 4>, 3> sources{};  // background, hub, needle (u, v, w, h)
    std::array<std::int32_t, 4> banner_panel{};             // written: banner x, y, panel x, y
    std::array<std::int32_t, 2> label_widths{};
    float rate = 0;  // needle turns per frame-clock unit
    std::int32_t dial_texture = 0;
    std::int32_t label_player = 0;
    std::array<float, 2> sine_cosine{};  // written
    std::array<float, 4> products{};     // written: h3 sin, -h3 cos, h2 cos, h2 sin
    std::int32_t text_texture = 0;
    std::int32_t banner_width = 0;
};

}  // namespace zelk::race

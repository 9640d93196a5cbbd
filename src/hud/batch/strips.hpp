// The view strips' screen rectangles, the digit split of HUD times and the view layout word: the
// strips take the same box rules as the HUD polygons, worked out in whole pixels.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::hud {

// A strip rectangle: y, height, x, width.
struct StripRect {
    std::uint32_t y = 0, h = 0, x = 0, w = 0;
    friend bool operator==(const StripRect&, const StripRect&) = default;
};
struct PlacedStrip {
    StripRect rect;
    std::uint32_t remainder = 0;  // of the width's division on an exactly 4:3 box
};

// Places a strip of the 800 x 600 reference on a W x H screen; `beside` for two players beside
// each other, k the hud_box aspect (0 full, 1 4:3, 2 16:9, 3 21:9), `single` for one view.
PlacedStrip place_strip_rect(const StripRect& reference, std::uint32_t screen_width, std::uint32_t screen_height,
                             bool beside, std::uint32_t k, bool single);

// A time in hundredths of a second, |a| mod one hour, as its six digits' large sprites (digit + 2):
// tens of minutes, minutes, tens of seconds, seconds, tenths, hundredths.
std::array<std::uint32_t, 6> split_digits(std::int32_t value);

// The view layout word: 0 for one view, the view count (at most 4) above two, else the two-view
// layout word.
std::uint32_t view_layout_of(std::uint32_t view_count, std::uint32_t two_view_layout);

}  // namespace zelk::hud

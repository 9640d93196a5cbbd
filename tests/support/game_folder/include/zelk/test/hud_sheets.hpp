// The colours of the demo folder's HUD sheets, as the race paints them: the pieces' face is a
// chequer of two shades of a colour nothing else of the stage holds (demo/hud_pictures.hpp),
// filtered texels between the two.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "zelk/demo/hud_pictures.hpp"

namespace zelk::test {

inline constexpr std::array<int, 3> rgb_of(std::uint32_t colour) {
    return {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF), static_cast<int>(colour & 0xFF)};
}
inline constexpr std::array<int, 3> hud_face_dark = rgb_of(demo::hud_face_dark), hud_face_light = rgb_of(demo::hud_face_light);

// Whether a pixel (red, green, blue) is the sheets' face: on the line between its two shades (a
// step or so off through the frame's colours).
inline bool hud_face(const std::array<int, 3>& rgb) {
    constexpr int colour_slack = 6;
    const double t = static_cast<double>(rgb[2] - hud_face_dark[2]) / (hud_face_light[2] - hud_face_dark[2]);
    if (t < -0.2 || t > 1.2) return false;
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(hud_face_dark[c] + t * (hud_face_light[c] - hud_face_dark[c]) - rgb[c]) > colour_slack) return false;
    return true;
}

// The HUD panel's pieces on the 800 x 600 screen (the HUD's reference size: placed as drawn):
// columns x0 .. x1 - 1 of rows y0 .. y1 - 1. The map's is the top of its frame's ring (inside
// the ring the map itself shows).
struct HudPiece {
    const char* piece;
    int x0, y0, x1, y1;
};
inline constexpr HudPiece hud_panel[] = {
    {"the time block", 15, 50, 95, 90},
    {"the rev dial", 40, 445, 155, 560},
    {"the gear", 10, 535, 50, 590},
    {"the map's frame", 692, 443, 718, 449},
};

}  // namespace zelk::test

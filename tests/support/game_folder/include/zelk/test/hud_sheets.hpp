// The colours of the demo folder's HUD sheets, as the race paints them: squares of two colours,
// palette entries 250 and 16 (sheet 1800) or 18 (sheet 1802), filtered texels between the two.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace zelk::test {

inline constexpr std::array<int, 3> hud_sheet_pink{250, 5, 125}, hud_sheet_green{17, 238, 8};

// How far towards the sheets' green a pixel (red, green, blue) lies on the line from their pink,
// or none when it lies off that line.
inline std::optional<double> towards_hud_green(const std::array<int, 3>& rgb) {
    constexpr int colour_slack = 6;
    const double t = static_cast<double>(hud_sheet_pink[0] - rgb[0]) / (hud_sheet_pink[0] - hud_sheet_green[0]);
    if (t < -0.05 || t > 1.05) return std::nullopt;
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(hud_sheet_pink[c] + t * (hud_sheet_green[c] - hud_sheet_pink[c]) - rgb[c]) > colour_slack)
            return std::nullopt;
    return t;
}

// A pixel of the sheets' green or nearer it than their pink (their pink alone could be a textured
// view's).
inline bool hud_sheet_ink(const std::array<int, 3>& rgb) {
    const auto t = towards_hud_green(rgb);
    return t && *t > 0.25;
}

// The HUD panel's pieces on the 800 x 600 screen (the HUD's reference size: placed as drawn):
// columns x0 .. x1 - 1 of rows y0 .. y1 - 1.
struct HudPiece {
    const char* piece;
    int x0, y0, x1, y1;
};
inline constexpr HudPiece hud_panel[] = {
    {"the time block", 15, 50, 95, 90},
    {"the rev dial", 40, 445, 155, 560},
    {"the gear", 10, 535, 50, 590},
    {"the map", 648, 445, 762, 560},
};

}  // namespace zelk::test

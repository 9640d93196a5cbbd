// The demo folder's HUD sheets, drawn when the folder is written: the pictures the race's HUD cuts
// its sprites from (the rev dial and its needle, the gear, the times' and the place's digits, the
// car icons, the map's frame and markers, the stage bar's marker, the pace-note signs), each
// sprite at the rectangle the HUD record gives it, and the countdown's plates. Plain drawn shapes
// and DejaVu's digits, light on a dark face or outline; everywhere else a sheet holds the
// textures' colour key, so that the view shows round the pieces. The same bytes on every run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelk::demo {

using Bytes = std::vector<std::uint8_t>;

// The plates the HUD draws with: the main sheet (texture slot 192: dial, map frame, markers,
// signs), the digits' sheet (slot 193: times, place, gear, car icons, needle) and the second
// dial's (slot 194); and the two name plates (slots 196 and 197) whose bands the HUD lays in the
// screen's top corners and over the cars, under the texts the race writes on them: all face.
inline constexpr std::uint32_t hud_main_plate = 1800, hud_digits_plate = 1802, hud_dial_plate = 1798;
inline constexpr std::uint32_t hud_name_plates[] = {1790, 1791};

// The pieces' face (0xRRGGBB): a dark aubergine, two shades in a chequer of single texels, a
// colour nothing else of the stage holds, so that the HUD is told from the view behind it.
inline constexpr std::uint32_t hud_face_dark = 0x3A1E46, hud_face_light = 0x4A2A5C;
// The ink of the digits, ticks and signs, and of the marks the pen's colour tints (a light grey,
// so that a white pen leaves no channel full: only the solid texel the plain quads take is white).
inline constexpr std::uint32_t hud_ink = 0xF5F5F0, hud_marker_ink = 0xF0F0F0;

// The lens flare's ten pieces and the sparks' dot, which the effects cut from the main sheet (its
// plate is texture slot 211's too) by the marks info's cells 64 to 73 and 88: each a square of
// 16 texels from its top left, in the sheet's corner that the HUD's sprites leave free. Soft
// light fading to black (the flare adds its light), keyed out round it.
struct SheetCell {
    std::uint16_t u, v;
};
inline constexpr std::uint16_t effect_cell_side = 16;
inline constexpr std::array<SheetCell, 10> flare_cells{{{160, 61}, {176, 61}, {192, 61}, {208, 61}, {224, 61},
                                                        {240, 61}, {160, 77}, {176, 77}, {192, 77}, {208, 77}}};
inline constexpr SheetCell spark_cell{224, 77};

// The countdown's plates (texture slots 220 to 225), which the HUD draws whole over each view's
// sky, one a second from 3 s into the race: "5" down to "1", then the start word as the race
// starts. Each a big numeral or the word in the middle of its 256 x 256 plate, light ink with a
// dark outline so that it reads over sky and road alike, the rest of the plate the colour key.
// The texts and colours are the project's choice.
struct CountdownPlate {
    std::uint32_t plate;
    std::string_view text;
    std::uint32_t ink;  // 0xRRGGBB
};
inline constexpr std::array<CountdownPlate, 6> countdown_plates{{
    {1804, "5", 0xFFF6E0},
    {1806, "4", 0xFFF6E0},
    {1808, "3", 0xFFF6E0},
    {1810, "2", 0xFFF6E0},
    {1812, "1", 0xFFF6E0},
    {1814, "GO", 0x9CF58C},
}};
inline constexpr std::uint32_t countdown_outline = 0x181020;

// The picture of a HUD plate (the countdown's among them), none for a plate that is not one of these.
std::optional<Bytes> hud_plate_picture(std::uint32_t plate);

}  // namespace zelk::demo

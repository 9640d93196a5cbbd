// Stage 1-3 of the demo folder, the loose stage: the sprint's straight (its marks and its finish
// 200 m past the start line) laid in three stretches of ground that the wheels throw their own
// particles off: dust under the grid and the first 25 m past the start line, then 25 m of wet
// road, then snow to the road's end. Each stretch is a face texture of its own whose texture info
// record, appended to the first texture info file past the road's, draws the course texture and
// names its ground kind and the dust and grit words of its quarters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/demo/effects_pictures.hpp"

namespace zelk::test {

// The loose stage's course number: stage 1-3's in the built-in tables.
inline constexpr std::uint32_t loose_track = 23;

// One stretch of the loose road: the face texture its quads take, the ground kind under them and
// the ground's dust word (bits 6 and up a count, the low six the particles' sprite cell) and grit
// word, and the first of the straight's 25 m quads it covers (the start line is at the start of
// quad 4, 50 m before the middle of the straight). The project's choice: the demo ground mask's
// cells of the loose dust, the spray and the snow, which no other particle of the folder draws
// with, and its stones.
struct LooseStretch {
    std::uint8_t face_texture = 0;
    std::uint8_t ground_kind = 0;
    std::uint8_t dust_word = 0, grit_word = 0;
    std::size_t first_quad = 0;
};
inline constexpr std::uint8_t dust_ground_kind = 1, wet_ground_kind = 5, snow_ground_kind = 11;
inline constexpr std::array<LooseStretch, 3> loose_stretches{{
    {2, dust_ground_kind, 0x40 | demo::loose_dust_cell, 0x40 | demo::stones_cell, 0},
    {3, wet_ground_kind, 0x40 | demo::spray_cell, 0x40 | demo::stones_cell, 5},
    {4, snow_ground_kind, 0x40 | demo::snow_cell, 0x40 | demo::stones_cell, 6},
}};
// Where each stretch begins along the straight (x, in metres; the straight runs along +x).
double loose_stretch_start_x(std::size_t stretch);
// The stretch under a place on the straight (x in metres).
std::size_t loose_stretch_at(double x);

// The loose stage's course file unpacked.
std::vector<std::uint8_t> loose_course();
// A course's preferences with the stretches' face textures naming their texture info records.
std::vector<std::uint8_t> loose_preferences(std::vector<std::uint8_t> preferences);
// The first texture info file with the stretches' records after the road's (the records before
// stay as they are).
std::vector<std::uint8_t> with_loose_infos(std::vector<std::uint8_t> infos);

}  // namespace zelk::test

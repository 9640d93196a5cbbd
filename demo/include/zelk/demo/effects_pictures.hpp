// The demo folder's particle pictures, drawn when the folder is written. The race's particles
// (dust, spray, snow, gravel, smoke) draw from the marks texture (texture slot 211): an 8 x 8 grid
// of 32-texel cells over its 256 x 256, cell c at column c & 7, row c >> 3, each cell cut again
// into 4 x 4 sub-cells of 8 texels for the gravel. Its rows 0 to 127 are the HUD's main sheet;
// rows 128 to 253 are the ground mask picture (files\m\maskNN.pcx or bmaskNN.pcx, whichever the
// race swaps in), which the marks read as alpha alone over white: the particles' shapes live
// there, in the cells of grid rows 4 to 7, and take their colour from the particle's own.
// The same bytes on every run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::demo {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t ring_cell_side = 32, ring_grid = 8, ring_subcell_side = 8;
// The mask picture's size and where it lies on the marks texture (its rows 126 and 127 are not read).
inline constexpr std::uint16_t mask_width = 256, mask_height = 128, mask_first_texture_row = 128, mask_rows_read = 126;

// How each cell the particles take is drawn.
enum class ParticleLook : std::uint8_t {
    dust,    // a soft lumpy puff, thickest in its middle
    spray,   // a fine mist with a few drops
    snow,    // a bright puff
    smoke,   // a thin round wisp
    stones,  // sixteen small stones, one a sub-cell
};
struct ParticleCell {
    std::uint8_t cell;
    ParticleLook look;
};
// The cells the demo's grounds name in their dust and grit words (the project's choice, in grid
// row 4: the gravel road's dust, the loose stage's dust, spray and snow, the stones of every
// ground's grit), and the ones the game's own emitters take (the rated rolling dust 52, the two
// twin particles 51 and 62, the exhaust smoke 63).
inline constexpr std::uint8_t gravel_dust_cell = 32, loose_dust_cell = 33, spray_cell = 34, snow_cell = 35,
                              stones_cell = 36;
inline constexpr std::array<ParticleCell, 9> particle_cells{{
    {gravel_dust_cell, ParticleLook::dust},
    {loose_dust_cell, ParticleLook::dust},
    {spray_cell, ParticleLook::spray},
    {snow_cell, ParticleLook::snow},
    {stones_cell, ParticleLook::stones},
    {51, ParticleLook::smoke},
    {52, ParticleLook::dust},
    {62, ParticleLook::smoke},
    {63, ParticleLook::smoke},
}};

// The dust the surface pictures are drawn in (0xRRGGBB): a light dry brown.
inline constexpr std::uint32_t dust_colour = 0xC8B496;

// The ground mask picture (256 x 128, grey: the grey level is the texel's alpha): the particle
// cells' shapes at their places less the first 128 texture rows, black elsewhere.
Bytes ground_mask_picture();
// The stage surface's two pictures (256 x 256, slot 212 at the level load) and the plate the
// slot names before it (1818): the same cells' shapes over the whole grid in the dust's colour;
// the surface's mask holds 255 less the alpha, as the marks read it; the plate keys out round them.
inline constexpr std::uint32_t dust_plate = 1818;
Bytes surface_data_picture();
Bytes surface_mask_picture();
Bytes dust_plate_picture();

}  // namespace zelk::demo

// The demo folder's particle pictures as the marks read them: the ground mask picture (grey, its
// grey the alpha of the marks texture's rows 128 to 253) holds each particle cell's shape inside
// its cell, fading to nothing before the cell's edge, and nothing anywhere else; the gravel's
// stones lie one a sub-cell; the stage surface's two pictures and the dust plate draw the same
// shapes in the dust's colour; the folder holds them.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo_folder.hpp"
#include "zelk/demo/effects_pictures.hpp"
#include "zelk/test/hud_sheets.hpp"
#include "zelk/test/pcx_colours.hpp"

namespace zelk::test {
namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// A texel's grey level; -1 where it is not grey.
int grey_of(std::uint32_t texel) {
    const auto [r, g, b] = rgb_of(texel & 0xFFFFFF);
    return r == g && g == b ? r : -1;
}

// The mask picture's alpha at a texel of the marks texture (its rows from 128).
struct MaskAlpha {
    Rows rows = colour_rows(demo::ground_mask_picture());
    int at(int x, int y) const { return grey_of(rows[static_cast<std::size_t>(y - demo::mask_first_texture_row)][static_cast<std::size_t>(x)]); }
};

struct CellBox {
    int u, v;
};
CellBox box_of(std::uint8_t cell) {
    return {(cell % demo::ring_grid) * demo::ring_cell_side, (cell / demo::ring_grid) * demo::ring_cell_side};
}

const demo::ParticleCell* particle_cell_at(int x, int y) {
    for (const demo::ParticleCell& cell : demo::particle_cells) {
        const CellBox b = box_of(cell.cell);
        if (x >= b.u && x < b.u + demo::ring_cell_side && y >= b.v && y < b.v + demo::ring_cell_side) return &cell;
    }
    return nullptr;
}

TEST(DemoParticlePictures, EachCellHoldsItsShapeFadingBeforeItsEdgeAndNothingElseIsDrawn) {
    const MaskAlpha mask;
    ASSERT_EQ(mask.rows.size(), demo::mask_height);
    ASSERT_EQ(mask.rows[0].size(), demo::mask_width);
    // The lightest a shape may be at its thickest: the snow and the stones stand out, the dust and
    // the smoke let the view show through.
    const auto least_peak = [](demo::ParticleLook look) {
        return look == demo::ParticleLook::stones || look == demo::ParticleLook::snow ? 200 : 100;
    };
    for (const demo::ParticleCell& cell : demo::particle_cells) {
        SCOPED_TRACE(int{cell.cell});
        const CellBox b = box_of(cell.cell);
        ASSERT_GE(b.v, demo::mask_first_texture_row) << "the cell lies on the mask's rows";
        int peak = 0;
        std::size_t drawn = 0;
        for (int y = b.v; y < b.v + demo::ring_cell_side; ++y)
            for (int x = b.u; x < b.u + demo::ring_cell_side; ++x) {
                if (y >= demo::mask_first_texture_row + demo::mask_rows_read) continue;
                const int a = mask.at(x, y);
                ASSERT_GE(a, 0) << x << ", " << y << " is grey";
                peak = std::max(peak, a);
                drawn += a > 0 ? 1 : 0;
                const bool edge = x == b.u || y == b.v || x == b.u + demo::ring_cell_side - 1 || y == b.v + demo::ring_cell_side - 1;
                if (edge && cell.look != demo::ParticleLook::stones) {
                    EXPECT_EQ(a, 0) << x << ", " << y << " on the cell's edge";
                }
            }
        EXPECT_GE(peak, least_peak(cell.look));
        EXPECT_GT(drawn, 40u) << "a shape, not a dot";
        EXPECT_LT(drawn, 32u * 30u) << "a shape, not a square";
    }
    for (int y = demo::mask_first_texture_row; y < demo::mask_first_texture_row + demo::mask_height; ++y)
        for (int x = 0; x < demo::mask_width; ++x)
            if (particle_cell_at(x, y) == nullptr || y >= demo::mask_first_texture_row + demo::mask_rows_read) {
                ASSERT_EQ(mask.at(x, y), 0) << x << ", " << y << " outside every cell";
            }
}

// The gravel's stones are drawn by sub-cell (8 texels a side, 16 a cell): each sub-cell holds
// one whole stone, solid in its middle, none of it on the sub-cell's edge.
TEST(DemoParticlePictures, TheStonesLieOneASubCell) {
    const MaskAlpha mask;
    const CellBox b = box_of(demo::stones_cell);
    constexpr int side = demo::ring_subcell_side;
    for (int s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        const int u = b.u + side * (s % 4), v = b.v + side * (s / 4);
        EXPECT_GE(mask.at(u + 4, v + 4), 200) << "solid in the middle";
        for (int k = 0; k < side; ++k)
            for (const auto& [x, y] : {std::pair{u + k, v}, {u + k, v + side - 1}, {u, v + k}, {u + side - 1, v + k}})
                EXPECT_EQ(mask.at(x, y), 0) << x << ", " << y;
    }
}

TEST(DemoParticlePictures, TheSurfaceAndTheDustPlateDrawTheSameShapesInTheDustsColour) {
    const MaskAlpha mask;
    const Rows data = colour_rows(demo::surface_data_picture()), surface_mask = colour_rows(demo::surface_mask_picture()),
               plate = colour_rows(demo::dust_plate_picture());
    ASSERT_EQ(data.size(), 256u);
    ASSERT_EQ(surface_mask.size(), 256u);
    ASSERT_EQ(plate.size(), 256u);
    const auto [dr, dg, db] = rgb_of(demo::dust_colour);
    for (int y = demo::mask_first_texture_row; y < demo::mask_first_texture_row + demo::mask_rows_read; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto ux = static_cast<std::size_t>(x), uy = static_cast<std::size_t>(y);
            const int a = mask.at(x, y);
            ASSERT_EQ(grey_of(surface_mask[uy][ux]), 255 - a) << x << ", " << y;
            const auto [r, g, b] = rgb_of(data[uy][ux] & 0xFFFFFF);
            EXPECT_LE(std::abs(r - dr) + std::abs(g - dg) + std::abs(b - db), 90) << x << ", " << y;
            const bool keyed = (plate[uy][ux] & 0xF8F8F8) == 0xF800F8;
            EXPECT_EQ(keyed, a < 64) << x << ", " << y;
        }
}

TEST(DemoParticlePictures, TheFolderHoldsThemAndTheyAreTheSameBytesEveryTime) {
    EXPECT_EQ(demo::ground_mask_picture(), demo::ground_mask_picture());
    std::size_t masks = 0, plates = 0;
    for (const FolderFile* file : demo().read_by(FolderReader::marks_picture)) {
        const std::string name = file->path.substr(file->path.rfind('/') + 1);
        if (name.starts_with("mask") || name.starts_with("bmask")) {
            EXPECT_EQ(file->bytes, demo::ground_mask_picture()) << file->path;
            ++masks;
        }
        if (name == "surfdata.pcx") {
            EXPECT_EQ(file->bytes, demo::surface_data_picture());
        }
        if (name == "surfmask.pcx") {
            EXPECT_EQ(file->bytes, demo::surface_mask_picture());
        }
    }
    EXPECT_GE(masks, 2u) << "both ground masks of the demo car's marks kind";
    for (const FolderFile* file : demo().read_by(FolderReader::texture))
        if (file->path.ends_with("1818.pcx")) {
            EXPECT_EQ(file->bytes, demo::dust_plate_picture());
            ++plates;
        }
    EXPECT_EQ(plates, 1u);
}

}  // namespace
}  // namespace zelk::test

// The overview of a synthetic stage map: the square of cells centred on the filled tiles, each
// cell the average of the texels under it with blank texels left out, and none for a map without
// filled tiles.
#include "hud/textures/overview_map.hpp"

#include "hud/elements/hud_words.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace zelk::race {
namespace {

const gfx::PixelLayout map_argb{INT32_MIN, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}};

// A map whose filled tiles (kind filled) hold texels of one colour each.
struct Map {
    std::vector<MapTile> records = std::vector<MapTile>(128 * 128);
    std::vector<std::uint8_t> pixels;
    void fill(std::uint32_t column, std::uint32_t row, std::uint32_t colour) {
        MapTile& t = records[row * 128 + column];
        t.kind = MapTileKind::Filled;
        t.offset = pixels.size();
        for (int k = 0; k < 256; ++k) {
            std::uint8_t bytes[4];
            std::memcpy(bytes, &colour, 4);
            pixels.insert(pixels.end(), bytes, bytes + 4);
        }
    }
    MapTiles tiles(std::uint32_t blank = 0xFFFFFFFF) const { return {records, pixels, 4, blank, map_argb}; }
};

TEST(OverviewMap, TheSquareOfCellsIsCentredOnTheFilledTiles) {
    Map map;
    for (std::uint32_t c = 10; c < 30; ++c)
        for (std::uint32_t r = 40; r < 50; ++r) map.fill(c, r, 0x00204060);
    map.records[0].kind = MapTileKind::Marked;  // marked but never filled: not counted
    const auto overview = overview_map(map.tiles());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->cell_size, 2.5f);
    EXPECT_EQ(overview->origin_x, 160.0f);
    EXPECT_EQ(overview->origin_y, 560.0f);
    const auto& cells = overview->cells;
    EXPECT_FALSE(cells[0].filled) << "the rows above the filled band are empty";
    EXPECT_TRUE(cells[64 * 128 + 10].filled);
    EXPECT_EQ(cells[64 * 128 + 10].colour, 0x204060u);
}

TEST(OverviewMap, BlankTexelsDoNotDarkenAndNoTilesGiveNone) {
    Map map;
    map.fill(0, 0, 0x00FF0000);
    map.fill(1, 0, 0x00000000);  // blank texels
    const auto overview = overview_map(map.tiles(0));
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->cell_size, 0.25f);
    bool red = false, blank = false;
    for (const OverviewCell& cell : overview->cells) {
        if (cell.filled && cell.colour == 0xFF0000) red = true;
        if (cell.filled && cell.colour != 0xFF0000) blank = true;
    }
    EXPECT_TRUE(red);
    EXPECT_FALSE(blank) << "a cell over blank texels only is not filled, and blanks do not darken";
    EXPECT_FALSE(overview_map(Map{}.tiles()));
}

TEST(OverviewMap, TheKeptOverviewIsWhatTheOverlayDraws) {
    Map map;
    map.fill(3, 3, 0x00123456);
    hud::MapPicture picture;
    HudStateRecord state;
    keep_overview(overview_map(map.tiles()), picture, state);
    EXPECT_EQ(picture.cells.size(), 128u * 128u);
    EXPECT_EQ(state.u32(hud::words::map_picture_present), 1u);
    EXPECT_EQ(state.f32(hud::words::map_picture_scale), 0.125f);
    keep_overview(std::nullopt, picture, state);
    EXPECT_TRUE(picture.cells.empty());
    EXPECT_EQ(state.u32(hud::words::map_picture_present), 0u);
    EXPECT_EQ(state.f32(hud::words::map_picture_scale), 0.0f);
}

}  // namespace
}  // namespace zelk::race

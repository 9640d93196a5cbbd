/*
 * Loads a stage map from files written into a test folder and checks the tiles, byte offsets and
 * colours that come back. A test supplies either a packed file or a key and a map picture, then
 * calls run(), which reads them afresh on each call. The fixture's map_kind picks the texture
 * layout, and so the bytes a tile takes. Written files stay until they are overwritten or removed,
 * so later steps in a test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level_fixture.hpp"
#include "race/level/stage_map/game_map.hpp"
#include "race/level/stage_map/packed_map.hpp"
#include "zelk/demo/files/packed_map.hpp"
#include "zelk/demo/files/pictures.hpp"

namespace zelk::race::game_map {
namespace {

constexpr std::string_view map_path = "srcmaps\\map07.pcx";
constexpr std::string_view key_path = "srcmaps\\key07.pcx";
constexpr std::uint32_t argb_kind = 0xCC000004;

// Counts from the tiles themselves, so that it can be held against the separately kept tile_count.
std::size_t filled(const StageMap& map) {
    return static_cast<std::size_t>(std::count_if(map.tiles.begin(), map.tiles.end(),
                                                  [](const MapTile& t) { return t.kind == MapTileKind::Filled; }));
}
// The position is in bytes, not pixels: with 4 bytes per pixel, the second pixel is at 4.
std::uint32_t pixel_word(const StageMap& map, std::size_t at) {
    return gfx::load_colour(&map.pixels.at(at));
}

class StageMapTest : public test::LevelTest {
  protected:
    Result<StageMap> run() { return load(*session, map_path, key_path, *store.owner, map_kind); }
    std::uint32_t map_kind = argb_kind;
    // This is where packed_map_path leads from map_path. The name must stay in step with it, or
    // run() finds no packed file.
    void write_packed(const test::PackedMapBuilder& builder) { dir.write("files/maps/map07.sq", builder.bytes()); }
    // An 8-bit picture of 32 x 32 pixels, all 0 but for the one value at (x, y).
    static test::Bytes one_pixel_picture(std::uint32_t x, std::uint32_t y, std::uint8_t value) {
        std::vector<test::Bytes> rows(32, test::Bytes(32, 0));
        rows[y][x] = value;
        return test::pcx_8bit(32, 32, rows);
    }
};

TEST_F(StageMapTest, ThePackedNameTakesTheMapPicturesPath) {
    EXPECT_EQ(packed_map_path("srcmaps\\map01.pcx"), "files\\maps\\map01.sq");
}

TEST_F(StageMapTest, APackedMapPlacesItsTilesInTheirOrder) {
    // Tile numbers index a grid in rows of 128, so 16383 is row 127, column 127 (127 * 128 + 127).
    write_packed(test::PackedMapBuilder().add_tile(5, 0x102030).add_tile(16383, 0x405060));
    const StageMap map = *run();
    EXPECT_EQ(map.tile_count, 2u);
    EXPECT_EQ(filled(map), 2u);
    EXPECT_EQ(map.tiles[5].offset, 0u);
    // Offsets follow the order of adding, not the tile number. A tile has 256 pixels, so at 4
    // bytes each the second one starts at 1024.
    EXPECT_EQ(map.tiles[16383].offset, 1024u);
    EXPECT_EQ(pixel_word(map, 0), 0xFF102030u);
    // 1020 is the last 4-byte pixel of a 1024-byte tile. The builder's colour has no alpha; the
    // loaded one has 0xFF.
    EXPECT_EQ(pixel_word(map, 1024 + 1020), 0xFF405060u);
    EXPECT_EQ(map.background, 0xFF000000u);
    EXPECT_EQ(map.has_background, 1u);
}

TEST_F(StageMapTest, APackedHeadThatIsNotTheGamesGivesNoTilesAndABadCountFails) {
    struct Case {
        const char* name;
        test::PackedMapBuilder builder;
        std::string_view error;  // empty: a map without tiles
    };
    // A foreign version or magic still loads, as a map without tiles, while a bad count or missing
    // pixels is an error. 0x10000 is the first count past the limit.
    const Case cases[] = {
        {"version", test::PackedMapBuilder().add_tile(0, 1).version(0x40000), {}},
        {"magic", test::PackedMapBuilder().add_tile(0, 1).magic("SQSL"), {}},
        {"count 0", test::PackedMapBuilder().add_tile(0, 1).count(0), packed_count_refused},
        {"count past 0xFFFF", test::PackedMapBuilder().add_tile(0, 1).count(0x10000), packed_count_refused},
        {"pixels cut", test::PackedMapBuilder().add_tile(0, 1).cut(1), packed_short_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_packed(c.builder);
        const Result<StageMap> map = run();
        if (c.error.empty()) {
            ASSERT_TRUE(map.ok());
            EXPECT_EQ(filled(*map), 0u);
        } else {
            EXPECT_EQ(map.error().text, c.error);
        }
    }
    // The last case left its cut file here; without the removal the load would fail on that
    // instead of finding nothing.
    std::filesystem::remove(dir.path() / "files/maps/map07.sq");
    const Result<StageMap> none = run();
    ASSERT_TRUE(none.ok()) << "neither the map picture nor the packed file";
    EXPECT_EQ(none->tile_count, 0u);
    EXPECT_TRUE(none->pixels.empty());
}

TEST_F(StageMapTest, SixtyFiveTilesAreReadInTwoRuns) {
    test::PackedMapBuilder builder;
    // The tile number goes into the red byte, which gives each tile its own colour: tile 64 is
    // 0x40, hence 0xFF400007 below.
    for (std::uint32_t t = 0; t < 65; ++t) builder.add_tile(t, 0x010000 * t + 7);
    write_packed(builder);
    const StageMap map = *run();
    EXPECT_EQ(map.pixels.size(), 65u * 1024);
    EXPECT_EQ(map.tiles[64].offset, 64u * 1024);
    EXPECT_EQ(pixel_word(map, 64 * 1024), 0xFF400007u) << "the second run's tile";

    // The first run holds 64 tiles, so taking away tile 64's data leaves the second run empty.
    write_packed(builder.cut(768));
    EXPECT_EQ(run().error().text, packed_short_read) << "the second run finds nothing";
}

TEST_F(StageMapTest, TheLayoutsBytesPerPixelSizeEachTile) {
    write_packed(test::PackedMapBuilder().add_tile(3, 0xFFFFFF).add_tile(4, 0));
    // Kind 0xCC000001 selects this entry. At 2 bytes per pixel, 256 pixels take 512 bytes; the
    // other entries keep 4, so going back to argb_kind gives 1024 again.
    store.owner->surface.texture_layouts[1] = {
        {static_cast<std::int32_t>(0xE0F8FBFD), {0x1F, 0x7E0, 0xF800, 0}}, 0, 2, 1};
    map_kind = 0xCC000001;
    const StageMap two = *run();
    EXPECT_EQ(two.bytes_per_pixel, 2u);
    EXPECT_EQ(two.pixels.size(), 2u * 512);
    EXPECT_EQ(two.tiles[4].offset, 512u);
    map_kind = argb_kind;
    EXPECT_EQ(run()->pixels.size(), 2u * 1024);

    map_kind = 0;
    EXPECT_EQ(run().error().text, no_pixel_kind);
}

TEST_F(StageMapTest, AKeyPixelKeepsTheTilesWithinThreeOfIt) {
    // Pixel (5, 9) falls in tile row 0, column 0. Three tiles each way, clipped at the map's edge,
    // leaves 4 x 4 = 16.
    dir.write("srcmaps/key07.pcx", one_pixel_picture(5, 9, 1));
    dir.write("srcmaps/map07.pcx", one_pixel_picture(0, 0, 200));
    // Read before the load, because the check is on the increase. Slot 3 is buffers[2], one less
    // than its number.
    const auto releases = store.owner->buffers[2].releases.load();
    const StageMap map = *run();
    EXPECT_EQ(store.owner->buffers[2].releases.load(), releases + 1) << "slot 3 freed";
    EXPECT_EQ(map.tile_count, 16u) << "rows and columns 0..3";
    EXPECT_EQ(filled(map), 16u);
    EXPECT_EQ(map.tiles[3 * 128 + 3].kind, MapTileKind::Filled);
    EXPECT_EQ(map.tiles[4].kind, MapTileKind::Empty);
    EXPECT_EQ(map.pixels.size(), 16u * 1024);
    EXPECT_EQ(map.tiles[0].offset, 0u);
    EXPECT_EQ(map.tiles[1].offset, 1024u);
    EXPECT_EQ(map.tiles[128].offset, 4u * 1024) << "row by row";
    // The test palette gives value v the colour (v, 255 - v, v / 2), so 200 becomes (200, 55, 100)
    // and 0 becomes (0, 255, 0).
    EXPECT_EQ(pixel_word(map, 0), 0xFF000000u | 200u << 16 | 55u << 8 | 100u) << "palette colour 200";
    EXPECT_EQ(pixel_word(map, 4), 0xFF000000u | 0u << 16 | 255u << 8 | 0u) << "palette colour 0";
    EXPECT_FALSE(store.owner->buffers[2].bytes) << "slot 3 given back";
    EXPECT_EQ(store.owner->largest_width, gfx::largest_picture_width);
}

TEST_F(StageMapTest, AKeyWithoutDrawnPixelsOrNotEightBit) {
    // The map picture stays in place throughout, so the key alone decides each result.
    dir.write("srcmaps/map07.pcx", one_pixel_picture(0, 0, 200));
    dir.write("srcmaps/key07.pcx", one_pixel_picture(0, 0, 0));
    const StageMap blank = *run();
    EXPECT_EQ(blank.tile_count, 0u);
    EXPECT_TRUE(blank.pixels.empty());

    std::filesystem::remove(dir.path() / "srcmaps/key07.pcx");
    EXPECT_EQ(run()->tile_count, 0u) << "no key";

    // A key of the wrong depth is a fatal error, unlike a blank or absent key, which gives a map
    // without tiles.
    dir.write("srcmaps/key07.pcx", test::pcx_24bit(4, 1, {{test::Bytes(4, 1), test::Bytes(4, 1), test::Bytes(4, 1)}}));
    const Result<StageMap> deep = run();
    EXPECT_EQ(deep.error().text, key_not_8bit);
    EXPECT_EQ(deep.error().kind, ErrorKind::Fatal);
}

}  // namespace
}  // namespace zelk::race::game_map

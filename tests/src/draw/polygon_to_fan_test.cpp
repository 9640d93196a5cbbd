// Polygons to fans: the passes of each polygon type, positions and the mirror's order, the
// on-screen test and its report, the vertex limits and the texture-number tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "logfile/game_log.hpp"
#include "zelk/test/polygon_scene.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::draw_calls::fans {
namespace {

using test::PolygonScene;

class PolygonToFanTest : public ::testing::Test {
  protected:
    PolygonScene s{16, 16};
    const std::vector<DrawRecord>& draws() { return s.scene.recorder().drawing.draws; }
    void SetUp() override { s.polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}}); }
    // depth_write starts at 1, so that a pass which turns it off and the restore afterwards both
    // show.
    void st_reset() {
        test::plain_states(s.scene.recorder());
        states::set_state(s.scene.recorder(), 1, state::depth_write);
    }
    void st_texture(std::int32_t slot) { states::set_texture(s.scene.recorder(), slot); }
};

TEST_F(PolygonToFanTest, EachTypeDrawsItsPasses) {
    struct Case {
        std::uint32_t type;
        std::uint8_t layer0_needed, layer1_present;
        std::size_t fans;
        std::vector<std::int32_t> destination_blends;  // state 20 of each fan
        std::vector<std::int32_t> depth_writes;        // state 14 of each fan
    };
    // Types 3, 4 and 5 draw one fan per layer, and in 3 and 4 the second fan leaves depth
    // unwritten. Without layer 0 the second pass is drawn alone, with its own blend but with depth
    // writes on: for type 4, blends 6, 2 become 2 and writes 1, 0 become 1. Types 1 and 7 succeed
    // without a fan.
    const Case cases[] = {
        {0, 1, 1, 1, {0}, {1}},
        {1, 1, 1, 0, {}, {}},
        {2, 1, 1, 1, {6}, {1}},
        {3, 1, 1, 2, {6, 6}, {1, 0}},
        {4, 1, 1, 2, {6, 2}, {1, 0}},
        {5, 1, 1, 2, {6, 4}, {1, 1}},
        {3, 0, 1, 1, {6}, {1}},  // becomes 8: layer 1 only
        {4, 0, 1, 1, {2}, {1}},  // 9
        {5, 0, 1, 1, {4}, {1}},  // 10
        {4, 1, 0, 1, {6}, {1}},  // no layer 1: type 2
        {6, 1, 1, 1, {6}, {1}},
        {7, 1, 1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        s.scene.recorder().drawing.draws.clear();
        st_reset();
        s.settings.type = c.type;
        s.work.layer0_needed = c.layer0_needed;
        s.work.layer1_present = c.layer1_present;
        ASSERT_TRUE(s.to_fan().ok()) << c.type;
        ASSERT_EQ(draws().size(), c.fans) << c.type;
        for (std::size_t i = 0; i < c.fans; ++i) {
            EXPECT_EQ(draws()[i].snapshot->values[state::destination_blend], c.destination_blends[i]) << c.type;
            EXPECT_EQ(draws()[i].snapshot->values[state::depth_write], c.depth_writes[i]) << c.type;
        }
        // The type changes while the polygon is drawn, 3 to 8 for instance, and the settings must
        // come back unchanged for the next polygon.
        EXPECT_EQ(s.settings.type, c.type) << "the type is put back";
        EXPECT_EQ(s.work.layer0_needed, c.layer0_needed);
        EXPECT_EQ(s.scene.recorder().states.values[state::depth_write], 1);
    }
}

TEST_F(PolygonToFanTest, PositionsDepthsAndTheMirrorsOrder) {
    s.work.x_offset = 2;
    s.work.y_offset = 1;
    ASSERT_TRUE(s.to_fan().ok());
    const auto& v = s.scene.recorder().drawing.vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].x, 11.0f);
    EXPECT_EQ(v[1].y, 2.0f);
    // A depth of 5000 becomes 5000 / 8192, about 0.61035, and rhw is a hundredth of its inverse,
    // about 0.016384.
    EXPECT_EQ(v[0].z, 5000.0f / 8192.0f);
    EXPECT_EQ(v[0].rhw, (1.0f / (5000.0f / 8192.0f)) * 0.01f);

    s.scene.recorder().drawing.vertices.clear();
    s.work.mirror = 1;
    s.work.x_offset = 0;
    s.work.y_offset = 0;
    s.work.mirror_centre = 8;
    ASSERT_TRUE(s.to_fan().ok());
    std::vector<std::uint32_t> cells;
    for (std::uint32_t i = 0; i < 4; ++i) cells.push_back(s.points->u32(scene::cell_at(i)));
    // Mirroring turns a polygon's winding round, and walking the corners as 0, 3, 2, 1 turns it
    // back. The cells themselves are reordered, not just the vertices made from them.
    EXPECT_EQ(cells, (std::vector<std::uint32_t>{0, 3, 2, 1}));
    // x' = (0 - ((x - 8) - 0)) + 8 = 16 - x, in the order 0, 3, 2, 1.
    EXPECT_EQ((std::vector<float>{v[0].x, v[1].x, v[2].x, v[3].x}), (std::vector<float>{15, 15, 7, 7}));
    EXPECT_EQ((std::vector<float>{v[0].y, v[1].y, v[2].y, v[3].y}), (std::vector<float>{1, 9, 9, 1}));
}

TEST_F(PolygonToFanTest, VertexLimits) {
    struct Case {
        std::int32_t count;
        std::optional<std::string_view> error;
    };
    // Two limits apply in turn. 0 and 257 are refused by the first, so 257 does not get the second
    // one's error; 65 passes the first and fails the limit of 64.
    for (const Case& c : {Case{0, no_or_too_many}, Case{257, no_or_too_many}, Case{65, too_many_vertices}, Case{64, {}}}) {
        std::vector<std::array<float, 2>> corners;
        for (std::int32_t i = 0; i < std::min(c.count, 256); ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(std::max(c.count, 1));
            // A circle of radius 6 round (8, 8) stays between 2 and 14, so the on-screen test
            // cannot interfere.
            corners.push_back({8 + 6 * std::cos(a), 8 + 6 * std::sin(a)});
        }
        s.polygon(corners);
        // At most 256 corners are built above; for 257 the count alone makes the claim.
        s.work.vertex_count = c.count;
        const Status made = s.to_fan();
        if (c.error) {
            EXPECT_EQ(made.error().text, *c.error) << c.count;
        } else {
            EXPECT_TRUE(made.ok()) << c.count;
            EXPECT_EQ(draws().back().vertex_count, 64u);
        }
    }
}

TEST_F(PolygonToFanTest, AFanOffTheScreenIsReportedNotNoted) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "var");
    const auto here = std::filesystem::current_path();
    // The log is opened at the relative path var/logfile.txt, so the current directory moves to a
    // temporary one that has a var folder.
    std::filesystem::current_path(dir.path());
    logfile::set_log_enabled(true);
    logfile::set_log_level(1);
    logfile::start_log();
    s.polygon({{0, 0}, {16, 0}, {16, 16}});
    ASSERT_TRUE(s.to_fan().ok());
    EXPECT_EQ(draws().size(), 1u) << "x = width is on the screen";
    // One corner at 16.001 is past the width of 16, and the whole fan is left out. to_fan still
    // reports success.
    s.polygon({{0, 0}, {16.001f, 0}, {16, 16}});
    ASSERT_TRUE(s.to_fan().ok());
    EXPECT_EQ(draws().size(), 1u);
    std::ifstream in("var/logfile.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::current_path(here);
    logfile::set_log_enabled(false);
    const std::string log = text.str();
    EXPECT_EQ(log.rfind("Error\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("videox 00000010 videoy 00000010"), std::string::npos) << log;
    EXPECT_NE(log.find("pt 0 :"), std::string::npos) << log;
    EXPECT_NE(log.find("pt 2 :"), std::string::npos) << log;
}

TEST_F(PolygonToFanTest, TextureNumbersResolveThroughTheTables) {
    s.tables->by_kind[5] = 7;
    s.tables->by_kind[6] = 40;
    s.tables->by_number[12] = 9;
    s.tables->slots_in_use = 20;
    struct Case {
        std::int32_t texture;
        std::uint8_t clamp;
        std::int32_t slot, addressing;
    };
    // The top bit picks the table: 5 goes through by_kind to slot 7, and 0x8000000C through
    // by_number at 0x0C = 12 to slot 9. Kind 6 gives 40, which is not below the 20 slots in use,
    // and so ends as -957, as do -1 and 1024. Clamp 1 gives addressing 3, and 0 gives 1.
    const Case cases[] = {{5, 0, 7, 1},       {6, 1, -957, 3},     {-1, 0, -957, 1},
                          {static_cast<std::int32_t>(0x8000000C), 0, 9, 1}, {1024, 0, -957, 1}};
    for (const Case& c : cases) {
        s.work.texture = c.texture;
        s.work.clamp = c.clamp;
        polygon_texture(s.work, s.scene.recorder(), s.context);
        EXPECT_EQ(s.work.pool_slot, c.slot) << c.texture;
        EXPECT_EQ(s.scene.recorder().states.values[state::addressing], c.addressing);
    }
}

// The switch holds back the fan alone: type 2 still leaves its destination blend of 6 in the
// recorder, and the texture set before stays.
TEST_F(PolygonToFanTest, WithTheDrawSwitchOffNothingIsNotedButTheStatesAreWritten) {
    s.context.draw_switch = 0;
    s.settings.type = 2;
    st_texture(3);
    ASSERT_TRUE(s.to_fan().ok());
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(s.scene.recorder().states.texture, 3);
    EXPECT_EQ(s.scene.recorder().states.values[state::destination_blend], 6);
}

}  // namespace
}  // namespace zelk::draw_calls::fans

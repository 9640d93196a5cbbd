// Polygon clipping: outcodes on and off the edges, a clipped triangle's new vertices and their
// pools, the depth clip's bounds, the pools and lists running out, the alpha check of the two
// layers and the polygon entry view of a slot.
#include <gtest/gtest.h>

#include <cmath>

#include "zelk/base/error.hpp"
#include "zelk/test/clip_scene.hpp"

namespace zelk::scene {
namespace {

namespace at = layout;

struct ClipTest : ::testing::Test {
    test::ClipScene s;
    // A triangle with its first vertex left of the rectangle, built through the clipper.
    Status left_triangle() {
        s.vertex(0, -20.0f, 50.0f);
        s.vertex(1, 80.0f, 20.0f);
        s.vertex(2, 80.0f, 80.0f);
        s.polygon({0, 1, 2});
        return build_polygon(*s.points, s.work, s.view());
    }
};

TEST_F(ClipTest, ATriangleWithOneVertexLeftBecomesAQuadFromTheExtraRecords) {
    ASSERT_TRUE(left_triangle().ok());

    ASSERT_EQ(s.work.vertex_count, 4);
    EXPECT_EQ(s.work.outcodes, outcode_left);
    EXPECT_EQ(s.work.outcodes_done, 1);
    // Walk: 0 out, edge 0-1 makes slot 3; 1 in; 2 in, edge 2-0 makes slot 4.
    EXPECT_EQ(s.cell(0), 3u);
    EXPECT_EQ(s.cell(1), 1u);
    EXPECT_EQ(s.cell(2), 2u);
    EXPECT_EQ(s.cell(3), 4u);
    EXPECT_EQ(s.reference(3), 0x2005u);
    EXPECT_EQ(s.reference(4), 0x2006u);
    EXPECT_EQ(s.work.next_clip_vertex, 0x2007u);
    EXPECT_EQ(s.work.polygon_vertices, 5u);

    for (std::uint32_t slot : {3u, 4u}) {
        const PointRecord r = s.record_of(slot);
        const auto screen = project_to_screen({r.rotated_x, r.rotated_y, r.depth}, s.place, false, 0);
        EXPECT_EQ(r.screen_x, screen[0]) << "the screen place is the projection of the view point";
        EXPECT_EQ(r.screen_y, screen[1]);
        EXPECT_NEAR(r.screen_x, 0.0f, 1e-3f) << "on the left edge";
        // Halfway from x = -20 to x = 80 lies x = 0 at a fifth of the way: u = -0.2 + 0.2.
        EXPECT_NEAR(s.points->f32(entry_at(slot) + at::uv0), 0.0f, 1e-5f);
        EXPECT_EQ(s.points->u8(entry_at(slot) + at::colour + 3), 0xAB) << "the fourth colour byte is kept";
        EXPECT_EQ(s.points->u8(entry_at(slot) + at::shade), 16) << "0 + 0.2 x 80, rounded";
    }
    EXPECT_NEAR(s.record_of(3).screen_y, 44.0f, 1e-3f);
    EXPECT_NEAR(s.record_of(4).screen_y, 56.0f, 1e-3f);
}

TEST_F(ClipTest, MadeVerticesAreKeptInsideTheRectangleTheirProjectionMissesByARoundingStep) {
    ASSERT_TRUE(left_triangle().ok());
    // A made vertex a hair left of the edge and one a hair below it; a record of the table is
    // left as it is.
    const auto nudge = [&](std::uint32_t slot, float x, float y) {
        const std::size_t at = extra_record_at(s.reference(slot) - first_extra_index);
        PointRecord r = read_record(*s.points, at);
        r.screen_x = x;
        r.screen_y = y;
        write_record(*s.points, at, r);
    };
    nudge(3, -6.5e-6f, 44.0f);
    nudge(4, 0.0f, 100.00001f);
    const PointRecord table_record = s.record_of(1);
    keep_made_vertices_in_clip(*s.points, s.work, s.view());
    EXPECT_EQ(s.record_of(3).screen_x, 0.0f);
    EXPECT_EQ(s.record_of(3).screen_y, 44.0f);
    EXPECT_EQ(s.record_of(4).screen_y, 100.0f);
    EXPECT_EQ(s.record_of(1).screen_x, table_record.screen_x);
}

TEST_F(ClipTest, EdgesCountAsTheOutcodesAndPassesSay) {
    // On the left edge: no outcode, so a polygon with every other vertex inside is drawn whole.
    s.vertex(0, 0.0f, 50.0f);
    s.vertex(1, 80.0f, 20.0f);
    s.vertex(2, 80.0f, 80.0f);
    s.polygon({0, 1, 2});
    ASSERT_TRUE(build_polygon(*s.points, s.work, s.view()).ok());
    EXPECT_EQ(s.work.vertex_count, 3);
    EXPECT_EQ(s.work.outcodes, 0u);
    EXPECT_EQ(s.work.polygon_vertices, 3u);

    // With another vertex left of it, the on-edge vertex is outside for the left pass.
    s.vertex(1, -10.0f, 20.0f);
    s.polygon({0, 1, 2});
    ASSERT_TRUE(build_polygon(*s.points, s.work, s.view()).ok());
    ASSERT_EQ(s.work.vertex_count, 3);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_NE(s.cell(i), 0u) << "vertex 0 was replaced";

    // On the right edge: outcode 2, yet inside for the right pass, so nothing is clipped.
    s.vertex(0, 100.0f, 50.0f);
    s.vertex(1, 50.0f, 20.0f);
    s.polygon({0, 1, 2});
    ASSERT_TRUE(build_polygon(*s.points, s.work, s.view()).ok());
    EXPECT_EQ(s.work.outcodes, outcode_right);
    EXPECT_EQ(s.work.vertex_count, 3);
    EXPECT_EQ(s.work.polygon_vertices, 3u);
    EXPECT_EQ(s.work.next_clip_vertex, first_extra_index);
}

TEST_F(ClipTest, APolygonWhollyPastOneEdgeLeavesNothingToDraw) {
    s.vertex(0, 120.0f, 10.0f);
    s.vertex(1, 150.0f, 20.0f);
    s.vertex(2, 130.0f, 200.0f);
    s.polygon({0, 1, 2});
    ASSERT_TRUE(build_polygon(*s.points, s.work, s.view()).ok());
    EXPECT_LT(s.work.vertex_count, 3);
}

TEST_F(ClipTest, TheDepthClipKeepsTheStrictSideAboveAndTheBoundBelow) {
    s.vertex(0, 50.0f, 50.0f, 4096.0f);
    s.vertex(1, 60.0f, 50.0f, 8000.0f);
    s.vertex(2, 60.0f, 60.0f, 8000.0f);
    s.polygon({0, 1, 2});
    const SlotList list = *collect_polygon(*s.points, s.work);

    const ClipPlane near{ClipAxis::depth, 0.0f, 4096, true};
    ASSERT_EQ(*clip_polygon(*s.points, s.work, s.view(), list, near), ClipOutcome::clipped)
        << "depth 4096 is outside the near clip";
    EXPECT_EQ(s.work.depth_bound, 4096);
    ASSERT_EQ(s.work.vertex_count, 4);
    EXPECT_EQ(s.points->u32(entry_at(3) + at::point_number), 0xFFFFFFFFu);
    EXPECT_EQ(s.record_of(3).key, 1) << "a depth-clipped record keeps its first end's point";

    s.polygon({0, 1, 2});
    const ClipPlane far{ClipAxis::depth, 0.0f, 8000, false};
    EXPECT_EQ(*clip_polygon(*s.points, s.work, s.view(), list, far), ClipOutcome::unchanged)
        << "the far clip keeps a depth equal to its bound";
}

TEST_F(ClipTest, SpentPoolsAndBadListsAreRefused) {
    s.vertex(0, -20.0f, 50.0f);
    s.vertex(1, 80.0f, 20.0f);
    s.vertex(2, 80.0f, 80.0f);
    struct Case {
        const char* name;
        void (*spoil)(test::ClipScene&);
        std::string_view text;
    };
    const Case cases[] = {
        {"slots spent", [](test::ClipScene& c) { c.work.polygon_vertices = 128; }, no_new_entry},
        {"no pool", [](test::ClipScene& c) { c.work.next_clip_vertex = 0; }, no_record_pool},
        {"records spent", [](test::ClipScene& c) { c.work.next_clip_vertex = 0x2106; }, record_past_records},
        {"too long", [](test::ClipScene& c) { c.work.vertex_count = 257; }, polygon_too_long},
        {"no vertices", [](test::ClipScene& c) { c.work.vertex_count = 0; }, polygon_empty},
        {"cell past", [](test::ClipScene& c) { set_list_cell(*c.points, 1, 128); }, entry_past_table},
        {"no record", [](test::ClipScene& c) { c.points->set_u32(entry_at(2) + at::point_index, 0); },
         entry_without_record},
    };
    for (const Case& c : cases) {
        s.polygon({0, 1, 2});
        c.spoil(s);
        const Status status = build_polygon(*s.points, s.work, s.view());
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.error().text, c.text) << c.name;
        s.points->set_u32(entry_at(2) + at::point_index, 3);
    }
}

TEST_F(ClipTest, BadReferencesStopTheProgramWhileOutcodesAreWorkedOut) {
    s.vertex(0, 10.0f, 10.0f);
    s.vertex(1, 80.0f, 20.0f);
    s.vertex(2, 80.0f, 80.0f);
    s.polygon({0, 1, 2});
    s.points->set_u32(entry_at(1) + at::point_index, 0x2106);
    EXPECT_THROW((void)build_polygon(*s.points, s.work, s.view()), Panic);
    EXPECT_THROW((void)screen_position(*s.points, s.work, 0), Panic);
    EXPECT_THROW((void)list_cell_at(512), Panic);
}

TEST_F(ClipTest, ScreenPositionsRoundInTheActiveMode) {
    s.vertex(0, 10.5f, 11.5f);
    EXPECT_EQ(screen_position(*s.points, s.work, 1), (std::array<std::int32_t, 2>{10, 12})) << "ties to even";
    s.work.quad[1].screen_x = 7.75f;
    EXPECT_EQ(screen_position(*s.points, s.work, 0x2002)[0], 8);
}

TEST_F(ClipTest, TheAlphaCheckTurnsOffTheLayerThatCannotShow) {
    std::vector<std::uint8_t> infos(256 * 64, 0);
    infos[7 * 64 + 46] = 1;  // texture 7's info word has a bit in 0xFF0000
    constexpr std::uint32_t by_number = 0x80000007;
    struct Case {
        std::uint8_t a0, a1;
        std::uint32_t texture;
        std::array<std::uint8_t, 2> layers, checked;  // the work's layer bytes before and after
    };
    const Case cases[] = {
        {0, 0, 3, {1, 1}, {1, 0}},          // transparent everywhere: no second layer
        {0, 9, 3, {1, 1}, {1, 1}},          // mixed: both stay
        {255, 255, 3, {1, 1}, {0, 1}},      // opaque everywhere: the first layer is hidden
        {255, 255, 7, {1, 1}, {1, 1}},      // ... unless the texture's info asks for it
        {255, 255, by_number, {1, 1}, {1, 1}},  // ... or the texture has no kind record to ask
        {0, 0, 3, {0, 1}, {0, 1}},          // one layer only: nothing to check
        {255, 255, 3, {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        s.vertex(0, 10, 10);
        s.vertex(1, 20, 10);
        s.points->set_u8(entry_at(0) + at::second_alpha, c.a0);
        s.points->set_u8(entry_at(1) + at::second_alpha, c.a1);
        s.polygon({0, 1});
        s.work.layer0_needed = c.layers[0];
        s.work.layer1_present = c.layers[1];
        ASSERT_TRUE(check_polygon_alpha(*s.points, s.work, c.texture, infos).ok());
        EXPECT_EQ((std::array{s.work.layer0_needed, s.work.layer1_present}), c.checked)
            << int(c.a0) << " " << int(c.a1) << " " << c.texture << " layers " << int(c.layers[0]) << int(c.layers[1]);
    }
    s.work.layer0_needed = s.work.layer1_present = 1;
    EXPECT_EQ(check_polygon_alpha(*s.points, s.work, 256, infos).error().text, texture_past_records);
}

TEST_F(ClipTest, TheEntryViewReadsTheSlotInItsOwnOrder) {
    const std::size_t e = entry_at(5);
    for (std::uint32_t b = 0; b < 96; b += 4) s.points->set_u32(e + b, 0x1000 + b);
    EXPECT_EQ(polygon_entry_dword(*s.points, 5, 0), 0x1000u + 56);
    EXPECT_EQ(polygon_entry_dword(*s.points, 5, 4), 0x1000u + 60) << "the point reference";
    EXPECT_EQ(polygon_entry_dword(*s.points, 5, 32), ((0x1000u + 8) << 16) | (0x1000u + 88));
    EXPECT_EQ(polygon_entry_dword(*s.points, 5, 36), 0x1000u + 24);
    EXPECT_EQ(polygon_entry_dword(*s.points, 5, 64), 0x1000u + 52);
    EXPECT_THROW((void)polygon_entry_dword(*s.points, 5, 66), Panic);
    EXPECT_THROW((void)polygon_entry_dword(*s.points, 5, 68), Panic);
}

}  // namespace
}  // namespace zelk::scene

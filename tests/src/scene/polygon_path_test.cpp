// The polygon path from vertex entries to fans: the depth range test, texture coordinates to
// floats, fog, the near and far clips and the view clip.
#include <gtest/gtest.h>

#include "scene/drawing/polygon_path.hpp"
#include "scene/project_point.hpp"
#include "zelk/test/polygon_scene.hpp"

namespace zelk::scene {
namespace {

struct PathTest : ::testing::Test {
    test::PolygonScene s{100, 100};
    ViewPlace place;
    PointScene points_scene;
    std::array<std::uint8_t, 4096> fog_bytes{};
    FogLevels fog{fog_bytes.data(), 4096, 0};
    FarClip far{100000.0f, 7000, false, false, true};

    void SetUp() override {
        place.clip_f = {0.0f, 100.0f, 0.0f, 100.0f};
        place.g = 5000.0f;
        place.centre_x_f = 50.0f;
        place.centre_y_f = 50.0f;
        points_scene.object_points = 100;
        // Screen vertices carry depth times this scale: 8,192 becomes 0.5, and the depth range
        // test multiplies by 16,384 to get the depth back.
        s.work.depth_scale = 1.0f / 16384.0f;
        for (std::size_t i = 0; i < fog_bytes.size(); ++i) fog_bytes[i] = static_cast<std::uint8_t>(i);
    }
    // Vertex entry i names object point i + 1 at view place (x, y, z), with texture coordinates of
    // 0.5 in fixed point.
    void vertex(std::uint32_t i, float x, float y, float z) {
        const auto screen = project_to_screen({x, y, z}, place, false, 0);
        // Object point n has its record in slot 4096 + n, so entry 0 uses slot 4097. The fixture
        // sets no projection callback, so the record has to be complete before emit runs.
        write_record(*s.points, record_at(4096 + i + 1), {0, screen[0], x, y, z, screen[1]});
        namespace at = layout;
        const std::size_t e = entry_at(i);
        s.points->set_i32(e + at::point_number, -static_cast<std::int32_t>(i + 1));
        // Index 0 stands for no record, which leaves the path to find the record from the negative
        // point number.
        s.points->set_u32(e + at::point_index, 0);
        s.points->set_u32(e + at::lit_colour, 0xFFFFFF);
        // With 24 fraction bits, 0x800000 is half of 0x1000000.
        for (std::size_t uv : {at::uv0, at::uv0 + 4}) s.points->set_i32(e + uv, 0x800000);
    }
    // Takes entries 0 to n - 1, which the test must have filled with vertex(). The path is built
    // anew on each call, so changes to far, place or the settings take effect at the next emit.
    Status emit(std::int32_t n) {
        s.work.vertex_count = n;
        const ClipView view{place, false, 0};
        PolygonPath path{s.draw(), s.scene.recorder(), points_scene, fog, 0, view, far};
        return emit_polygon(path);
    }
    const std::vector<draw_calls::DrawRecord>& draws() { return s.scene.recorder().drawing.draws; }
    const std::vector<draw_calls::ScreenVertex>& vertices() { return s.scene.recorder().drawing.vertices; }
};

TEST_F(PathTest, AQuadInsideIsFannedWhole) {
    // The corners go round the outline: (-10, 10), (10, 10), (10, -10), (-10, -10).
    for (std::uint32_t i = 0; i < 4; ++i) vertex(i, i % 3 == 0 ? -10.0f : 10.0f, i < 2 ? 10.0f : -10.0f, 8192.0f);
    s.settings.type = 2;
    ASSERT_TRUE(emit(4).ok());
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].vertex_count, 4u);
    EXPECT_EQ(s.points->f32(entry_at(0) + layout::uv0), 0.5f) << "fixed point turned to a float";
    EXPECT_EQ(s.points->u8(entry_at(0) + layout::fog), 255 - 1) << "fog of depth 8,192: step 1";
    EXPECT_EQ(vertices()[0].u, 0.5f);
}

TEST_F(PathTest, WhatTheDepthRangeLeaves) {
    struct Case {
        const char* name;
        std::array<float, 4> depths;
        bool far_clip;
        std::size_t fans;
    };
    for (const Case& c : {Case{"all nearer than 4,096", {100, 200, 300, 4095}, false, 0},
                          Case{"two behind the near plane", {1000, 1000, 8000, 8000}, false, 1},
                          Case{"two past the far clip", {5000, 5000, 9000, 9000}, true, 1}}) {
        // The recorder is shared by the cases, so a fan left from the case before would spoil the
        // count.
        s.scene.recorder().drawing.draws.clear();
        s.scene.recorder().drawing.vertices.clear();
        far.requested = c.far_clip;
        far.far_depth = c.far_clip ? 7000.0f : 100000.0f;
        vertex(0, -1, 1, c.depths[0]);
        vertex(1, 1, 1, c.depths[1]);
        vertex(2, 1, -1, c.depths[2]);
        vertex(3, -1, -1, c.depths[3]);
        s.settings.type = 2;
        // A polygon wholly outside the range is a success that draws nothing, not an error.
        ASSERT_TRUE(emit(4).ok()) << c.name;
        ASSERT_EQ(draws().size(), c.fans) << c.name;
        if (c.fans == 0) continue;
        // Corners 0 and 1 share one depth and 2 and 3 another, so the plane crosses edges 1-2 and
        // 3-0. Two corners go and two crossings come in, which makes four again.
        EXPECT_EQ(draws()[0].vertex_count, 4u) << c.name;
        for (const auto& v : vertices()) {
            // The limits below leave one unit of room for rounding in the clip and in the scaling.
            const float depth = v.z * 16384.0f;
            EXPECT_GE(depth, 4095.0f) << c.name;
            if (c.far_clip) {
                EXPECT_LE(depth, 7001.0f) << c.name;
            }
        }
    }
}

TEST_F(PathTest, VertexCountsOutsideTheWorkAreRefused) {
    EXPECT_EQ(emit(0).error().text, polygon_count_bad);
    EXPECT_EQ(emit(257).error().text, polygon_count_bad);
    vertex(0, 0, 0, 5000);
    // Point 200 lies past the fixture's 100 object points, so this refusal comes from the point
    // lookup and not from the vertex count.
    s.points->set_i32(entry_at(0) + layout::point_number, -200);
    EXPECT_EQ(emit(1).error().code, object_point_code);
}

}  // namespace
}  // namespace zelk::scene

// Layout rectangles as quads: the widescreen placements, the placed rectangle's choice by x, the
// stretched kinds and the two triangles noted.
#include <gtest/gtest.h>

#include "draw_calls/fans/screen_rects.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::draw_calls::fans {
namespace {

struct QuadTest : ::testing::Test {
    test::DrawScene scene{64, 64};
    DrawRecorder& r = scene.recorder();
    std::unique_ptr<ScreenStore> store = std::make_unique<ScreenStore>();
    float scratch = 0;
    std::int32_t result = 0;
    void SetUp() override {
        test::plain_states(r);
        store->bytes.set_f32(scales_at, 1.0f / 256.0f);
        store->bytes.set_f32(scales_at + 4, 1.0f / 800.0f);
        store->bytes.set_f32(scales_at + 8, 1.0f / 600.0f);
    }
    // The noted quad's corners in q order: the first triangle's three, then the second's last.
    std::array<ScreenVertex, 4> noted() {
        const auto& v = r.drawing.vertices;
        const std::size_t n = v.size();
        return {v[n - 6], v[n - 5], v[n - 4], v[n - 1]};
    }
    float placed_left(std::int32_t x, ScreenSize screen = {1920, 1080}) {
        draw_placed_rect(result, *store, screen, r, {}, {x, 0, 100, 50}, 0xFFFFFFFF, scratch);
        EXPECT_EQ(result, -1);
        return noted()[0].x;
    }
    void set_rect(std::uint32_t kind, Rect rect) {
        static constexpr std::array<std::size_t, 8> at{96, 176, 192, 208, 112, 128, 144, 160};
        store->bytes.set_i32(at[kind], rect.x);
        store->bytes.set_i32(at[kind] + 4, rect.y);
        store->bytes.set_i32(at[kind] + 8, rect.width);
        store->bytes.set_i32(at[kind] + 12, rect.height);
    }
};

TEST_F(QuadTest, TheWideScreenPlacesQuadsByTheirX) {
    struct Case {
        std::int32_t x;
        float left;
    };
    for (const Case& c : {Case{399, 399 * 1.8f}, Case{400, 400 * 1.8f + 240}, Case{695, 695 * 1.8f + 240},
                          Case{696, 696 * 1.8f + 480}, Case{-1, -1 * 1.8f + 480}})
        EXPECT_FLOAT_EQ(placed_left(c.x), c.left) << c.x;
    EXPECT_FLOAT_EQ(scratch, 1.8f) << "the scratch cell keeps H s2 last";
    EXPECT_EQ(store->bytes.i32(placed_screen_at), -1);
    // A 4:3 screen scales plainly whatever the placement: x W / 800.
    for (std::int32_t x : {100, 500, 700}) EXPECT_FLOAT_EQ(placed_left(x, {1024, 768}), x * 1.28f) << x;
}

TEST_F(QuadTest, AQuadIsTwoTrianglesWithItsTextureCorners) {
    draw_placed_rect(result, *store, {800, 600}, r, {16, 32, 64, 128}, {10, 20, 30, 40}, 0xFF112233, scratch);
    const auto& v = r.drawing.vertices;
    ASSERT_EQ(v.size(), 6u);
    ASSERT_EQ(r.drawing.draws.size(), 2u);
    // q0 (10, 20), q1 (40, 20), q2 (10, 60), q3 (40, 60): (q0, q1, q2), then (q2, q1, q3).
    const std::array<std::array<float, 2>, 6> expected{{{10, 20}, {40, 20}, {10, 60}, {10, 60}, {40, 20}, {40, 60}}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
    }
    EXPECT_EQ(v[0].u, 16.0f / 256) << "u-left";
    EXPECT_EQ(v[5].u, 80.0f / 256) << "u-right";
    EXPECT_EQ(v[5].v, 160.0f / 256) << "v-bottom";
    EXPECT_EQ(v[0].diffuse, 0xFF112233u);
}

TEST_F(QuadTest, StretchedKindsReachBetweenTwoPlacements) {
    // Kind 7: its left edge where a centred quad's is, its right where a right-placed one's is.
    set_rect(7, {100, 0, 200, 10});
    draw_screen_rect(result, *store, 0, 0, {1920, 1080}, r, {}, 7, 0xFFFFFFFF, scratch);
    auto q = noted();
    EXPECT_FLOAT_EQ(q[0].x, 100 * 1.8f + 240);
    EXPECT_FLOAT_EQ(q[1].x, 300 * 1.8f + 480);
    // Kind 5: left-placed left edge, centred right edge.
    set_rect(5, {100, 0, 200, 10});
    draw_screen_rect(result, *store, 0, 0, {1920, 1080}, r, {}, 5, 0xFFFFFFFF, scratch);
    q = noted();
    EXPECT_FLOAT_EQ(q[0].x, 100 * 1.8f);
    EXPECT_FLOAT_EQ(q[1].x, 300 * 1.8f + 240);
    // Kind 1 with A <= N: as a centred quad.
    set_rect(1, {100, 0, 200, 10});
    draw_screen_rect(result, *store, 500, 400, {1920, 1080}, r, {}, 1, 0xFFFFFFFF, scratch);
    EXPECT_FLOAT_EQ(noted()[0].x, 100 * 1.8f + 240);
    // Kind 2 keeps its size and moves its centre along the stretch from N 0 to A 800.
    set_rect(2, {100, 0, 200, 10});
    draw_screen_rect(result, *store, 0, 800, {1920, 1080}, r, {}, 2, 0xFFFFFFFF, scratch);
    q = noted();
    EXPECT_FLOAT_EQ(q[1].x - q[0].x, 200 * 1.8f);
    EXPECT_FLOAT_EQ((q[0].x + q[1].x) / 2, 200 * 2.4f) << "the centre at 200 on the stretch of slope 1920 / 800";
    // Kind 0 scales plainly on any screen.
    set_rect(0, {100, 0, 200, 10});
    draw_screen_rect(result, *store, 0, 0, {1920, 1080}, r, {}, 0, 0xFFFFFFFF, scratch);
    EXPECT_FLOAT_EQ(noted()[0].x, 100 * 2.4f);
}

}  // namespace
}  // namespace zelk::draw_calls::fans

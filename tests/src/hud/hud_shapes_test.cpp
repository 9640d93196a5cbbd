// The HUD's shapes: the sprite quad, the turning disc and the gauge's needle, as the polygons
// they hand to the HUD batch.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hud/shapes/hud_shapes.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::hud {
namespace {

using draw_calls::ScreenVertex;

// A HUD batch that keeps every polygon and refuses the n-th (from 1), 0 never.
struct ShapeBatch {
    std::vector<std::vector<ScreenVertex>> polygons;
    std::size_t refuse_at = 0;
    AddPolygon sink() {
        return [this](std::span<const ScreenVertex> vertices) -> Status {
            if (refuse_at != 0 && polygons.size() + 1 == refuse_at) return Error::bad_input("a HUD polygon past the batch");
            polygons.emplace_back(vertices.begin(), vertices.end());
            return ok();
        };
    }
};

TEST(HudSprite, CornersColourAndTexture) {
    HudRecord record;
    record.sprite = {10, 20, 30, 50, 0x80, 0xFF123456, {{{0, 0}, {64, 0}, {64, 32}, {0, 32}}}, 2.0f, 4.0f};
    ShapeBatch batch;
    ASSERT_TRUE(add_sprite_quad(record, batch.sink()).ok());
    ASSERT_EQ(batch.polygons.size(), 1u);
    const auto& v = batch.polygons[0];
    ASSERT_EQ(v.size(), 4u);
    const std::array<std::array<float, 4>, 4> expected{{{10, 20, 0, 0}, {30, 20, 8, 0}, {30, 50, 8, 4}, {10, 50, 0, 4}}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, expected[k][0]) << k;
        EXPECT_EQ(v[k].y, expected[k][1]) << k;
        EXPECT_EQ(v[k].u, expected[k][2]) << k;
        EXPECT_EQ(v[k].v, expected[k][3]) << k;
        EXPECT_EQ(v[k].diffuse, 0x80123456u) << k;
    }
    batch.refuse_at = 2;
    EXPECT_EQ(add_sprite_quad(record, batch.sink()).error().text, "a HUD polygon past the batch");
}

struct DiscTest : ::testing::Test {
    test::SceneTables tables;
    HudRecord record;
    ShapeBatch batch;
    void SetUp() override {
        record.sprite.alpha = 0xC0;
        record.disc.turn_a = 1.0f;
        record.disc.turn_b = 1.0f;
    }
    std::function<void(DiscFields&)> fill(float turn) {
        return [turn](DiscFields& d) {
            d.radius = 10;
            d.texture_radius = 0.5f;
            d.cx = 100;
            d.cy = 200;
            d.uc = 3;
            d.vc = 5;
            d.turn = turn;
            d.offset = 1;
            d.divisor = 2;
        };
    }
};

TEST_F(DiscTest, SixteenTrianglesFromTheCentreRoundTheRim) {
    ASSERT_TRUE(draw_disc(record, tables.sines(), fill(-256.0f), batch.sink()).ok());
    EXPECT_EQ(record.angle, 256) << "t = -(turn Ta) Tb";
    ASSERT_EQ(batch.polygons.size(), 16u);
    for (const auto& triangle : batch.polygons) {
        ASSERT_EQ(triangle.size(), 3u);
        EXPECT_EQ(triangle[0].x, 100.0f) << "entry 0 is the centre";
        EXPECT_EQ(triangle[0].y, 200.0f);
        EXPECT_EQ(triangle[0].u, 2.0f) << "(o + uc) / d";
        EXPECT_EQ(triangle[0].v, 3.0f) << "(o + vc) / d";
        EXPECT_EQ(triangle[0].diffuse, 0xC0FFFFFFu);
    }
    // Triangle 1 runs from the top of the rim (entry 1) to entry 2; triangle 16 closes on entry 1.
    EXPECT_EQ(batch.polygons[0][1].x, 100.0f);
    EXPECT_EQ(batch.polygons[0][1].y, 190.0f);
    EXPECT_EQ(batch.polygons[15][2].x, batch.polygons[0][1].x);
    EXPECT_EQ(batch.polygons[15][2].y, batch.polygons[0][1].y);
    // The texture turned by 256 steps: entry 1's texture sine is sine entry 256.
    EXPECT_EQ(record.disc.tables[2][1], engine_tables::sine_entry(tables.sines(), 256));
    EXPECT_EQ(record.disc.tables[0][0], 0.0f) << "entry 0 is never written";
}

TEST_F(DiscTest, TheFifthRefusalEndsItWithFourKept) {
    batch.refuse_at = 5;
    const Status got = draw_disc(record, tables.sines(), fill(0), batch.sink());
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, "a HUD polygon past the batch");
    EXPECT_EQ(batch.polygons.size(), 4u);
}

TEST(GaugeTableStep, AsATable) {
    struct Case {
        std::int32_t angle;
        std::uint32_t step;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0x8000, 0}, Case{0x10000, 0xFFF}, Case{-0x10000, 1},
                          Case{-0x100000, 16}, Case{0x7FFFFFFF, 0}})
        EXPECT_EQ(gauge_table_step(c.angle), c.step) << c.angle;
}

// A gauge of mode 0: below the knee 50 the angle is (u / 2 + 0) x 1 x 1; from it (u - 50) / 1 + 100.
struct GaugeTest : ::testing::Test {
    test::SceneTables tables;
    HudRecord record;
    ShapeBatch batch;
    void SetUp() override {
        GaugeFields& g = record.gauge;
        g.x0 = -1;
        g.y0 = -10;
        g.x1 = 1;
        g.y1 = 0;
        g.minimum = 10;
        g.parameters[77] = 0;
        g.parameters[78] = 100;
        g.parameters[79] = 50;
        g.parameters[81] = 1;
        g.parameters[82] = 2;
        g.parameters[83] = 90;
    }
    std::int32_t angle_for(std::int32_t value) {
        EXPECT_TRUE(draw_gauge(record, tables.sines(), {{320, 240, 2}, value, 0, false}, batch.sink()).ok());
        return record.angle;
    }
};

TEST_F(GaugeTest, TheValueClampedAndTheCurvesSegments) {
    struct Case {
        const char* name;
        std::int32_t value, angle;
    };
    const std::vector<Case> cases = {
        {"below the minimum", 4, 5},   {"the minimum", 10, 5}, {"below the knee", 40, 20},
        {"at the knee", 50, 100},      {"above it", 60, 110},  {"above the maximum", 500, 140},
    };
    for (const Case& c : cases) EXPECT_EQ(angle_for(c.value), c.angle) << c.name;
    EXPECT_EQ(record.gauge.parameters[84], 500.0f) << "the value kept as it came";
    EXPECT_EQ(record.gauge.parameters[76], 2.0f);
}

TEST_F(GaugeTest, TheNeedleTurnedScaledAndPlaced) {
    record.gauge.factor2 = 0;  // angle 0: table step 0, no turn
    ASSERT_TRUE(draw_gauge(record, tables.sines(), {{320, 240, 2}, 10, 0, false}, batch.sink()).ok());
    ASSERT_EQ(batch.polygons.size(), 1u);
    const auto& v = batch.polygons[0];
    EXPECT_EQ(v[0].x, 318.0f);
    EXPECT_EQ(v[0].y, 220.0f);
    EXPECT_EQ(v[2].x, 322.0f);
    EXPECT_EQ(v[2].y, 240.0f);
    // The flag byte: the scale from word 3 and, with the plain slot's flag word 0, cy from word 2.
    ASSERT_TRUE(draw_gauge(record, tables.sines(), {{320, 240, 100, 1}, 10, 1, false}, batch.sink()).ok());
    EXPECT_EQ(batch.polygons[1][0].x, 319.0f);
    EXPECT_EQ(batch.polygons[1][0].y, 90.0f);
    ASSERT_TRUE(draw_gauge(record, tables.sines(), {{320, 240, 100, 1}, 10, 1, true}, batch.sink()).ok());
    EXPECT_EQ(batch.polygons[2][0].y, 230.0f);
}

// The rev dial's own curve: the needle's tip (the quad's far edge) turns clockwise from straight
// up by a twelfth of a turn a thousand revs, and stays at 9,000 beyond.
TEST(RevDialCurve, TheNeedleTurnsAThousandRevsATwelfthOfATurn) {
    test::SceneTables tables;
    struct Case {
        std::int32_t revs;
        double degrees;  // clockwise from straight up
    } cases[] = {{0, 0}, {-300, 0}, {3000, 90}, {4500, 135}, {9000, 270}, {12000, 270}};
    for (const Case& c : cases) {
        HudRecord record;
        record.gauge = rev_dial_curve();
        record.gauge.x0 = 2.5f, record.gauge.y0 = 13.5f, record.gauge.x1 = -2.5f, record.gauge.y1 = -41.5f;
        ShapeBatch batch;
        ASSERT_TRUE(draw_gauge(record, tables.sines(), {{100, 100, 1}, c.revs, 0, false}, batch.sink()).ok());
        ASSERT_EQ(batch.polygons.size(), 1u);
        const auto& v = batch.polygons[0];
        // The tip's middle (corners 2 and 3) from the hub's turning point at (100, 100).
        const double tx = (v[2].x + v[3].x) / 2 - 100, ty = (v[2].y + v[3].y) / 2 - 100;
        double got = std::atan2(tx, -ty) * 180 / std::numbers::pi;
        if (got < -1) got += 360;
        EXPECT_NEAR(got, c.degrees, 0.5) << c.revs;
    }
}

}  // namespace
}  // namespace zelk::hud

// Per-vertex services of object drawing: the light level and colour of a vertex, the sphere-map
// coordinates of a shiny vertex, and the angle search between two vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "scene/drawing/vertex_light.hpp"

namespace zelk::scene {
namespace {

// Square-root tables: entry i of the first half the root of 1 + i / 256, entry e of the second
// 2^((e - 127) / 2), 0 for exponent 0 (a zero length).
std::array<float, 512> root_tables() {
    // A root is the product of one entry from each half. For 5 = 1.25 * 2^2 the fraction gives
    // entry 64, the root of 1.25, and the exponent 129 gives entry 256 + 129, which is 2; together
    // about 2.236.
    std::array<float, 512> t{};
    for (int i = 0; i < 256; ++i) {
        t[i] = static_cast<float>(std::sqrt(1.0 + i / 256.0));
        t[256 + i] = static_cast<float>(std::pow(2.0, (i - 127) / 2.0));
    }
    // This has to follow the loop, which would otherwise leave 2^-63.5 here and give a zero length
    // a small root.
    t[256] = 0;
    return t;
}

struct VertexTest : ::testing::Test {
    std::unique_ptr<PointTable> points = std::make_unique<PointTable>();
    std::array<std::uint32_t, 256> table{};
    VertexLightWork light;
    void SetUp() override {
        points->set_u8(memory::point_table_ready_at, 1);
        // Each level maps to a grey with the level in all three bytes, so level 50 reads back as
        // 0x323232 and the colour shows which entry was taken.
        for (std::uint32_t i = 0; i < 256; ++i) table[i] = 0x010101u * i;
    }
    // Object points live in records 4096 to 8191; the mask wraps the index to twelve bits so that
    // it can't leave that range.
    void object_point(std::uint32_t k, std::array<float, 3> v) {
        const std::size_t at = record_at(4096 + (k & 0xFFF));
        points->set_f32(at + layout::rotated_x, v[0]);
        points->set_f32(at + layout::rotated_y, v[1]);
        points->set_f32(at + layout::depth, v[2]);
    }
    VertexScene scene() { return {true, *points}; }
};

TEST_F(VertexTest, TheLevelIsBasePlusIntensityHeldToTheLimits) {
    object_point(3, {0, 0, 0.5f});
    light.stored = {0, 0, 1};
    struct Case {
        const char* name;
        std::int32_t strength, base, minimum, maximum;
        std::optional<std::uint32_t> level;  // none: refused
    };
    // The normal and the stored direction have a dot product of 0.5, so half the strength is added
    // to the base: 40 + 20 / 2 = 50. The last two cases widen the limits on purpose, so that 250 +
    // 10 = 260 and 40 - 100 = -60 pass the clamp and reach the check against the 256 table
    // entries.
    const std::vector<Case> cases = {
        {"unlit: the base", 0, 40, 0, 255, 40},
        {"lit", 20, 40, 0, 255, 50},
        {"raised to the minimum", 0, 5, 30, 255, 30},
        {"lowered to the maximum", 400, 40, 0, 100, 100},
        {"past the table", 20, 250, 0, 300, std::nullopt},
        {"below it", -200, 40, -500, 255, std::nullopt},
    };
    for (const Case& c : cases) {
        light.base = c.base;
        light.minimum = c.minimum;
        light.maximum = c.maximum;
        const Result<std::uint32_t> got = vertex_light_colour(scene(), 3, light, c.strength, table);
        ASSERT_EQ(got.ok(), c.level.has_value()) << c.name;
        if (got.ok()) {
            EXPECT_EQ(got.value(), 0x010101u * *c.level) << c.name;
            // The colour is left in the work record as well as returned.
            EXPECT_EQ(light.colour, got.value()) << c.name;
        } else {
            EXPECT_EQ(got.error().text, outside_light_table) << c.name;
        }
    }
    EXPECT_EQ(vertex_light_colour({false, *points}, 3, light, 0, table).error().text, "no records for the points");
    // Clearing the ready byte comes last, because the lit cases above need it set. The two
    // refusals have different texts, which shows which check stopped the call.
    points->set_u8(memory::point_table_ready_at, 0);
    EXPECT_EQ(vertex_light_colour(scene(), 3, light, 0, table).error().text, "no point records");
}

TEST(ReflectionCoord, MapsMinusOneToOneOntoTheScales) {
    struct Case {
        float c;
        std::int32_t got;
    };
    // The results fit (c + 1) * 0.5 * 64 * 4: for c = 0.5 that is 1.5 * 0.5 * 256 = 192.
    for (const Case& c : {Case{-1, 0}, Case{0, 128}, Case{1, 256}, Case{0.5f, 192}})
        EXPECT_EQ(reflection_coord(c.c, 64, 4, 0.5f), c.got) << c.c;
}

TEST_F(VertexTest, ReflectionOfAVertexSeenHeadOn) {
    const std::array<float, 512> roots = root_tables();
    ReflectionWork work;
    // An identity matrix leaves the points unturned, so the expected vectors can be read straight
    // from the coordinates below.
    for (int i = 0; i < 4; ++i) work.matrix.at(i, i) = 1.0f;
    object_point(7, {0, 0, 1});  // the normal
    object_point(9, {0, 0, 5});  // the vertex, object point -9
    const ReflectionSettings settings{0, 0.5f, 256, 1};
    const auto got = reflection_coords(scene(), roots, 7, -9, work, settings);
    ASSERT_TRUE(got.ok()) << got.error().text;
    // With a scale of 256, x = 0 gives (0 + 1) * 0.5 * 256 = 128 and z = -1 gives 0.
    EXPECT_EQ(got.value(), (std::array<std::int32_t, 2>{128, 0})) << "R = (0, 0, -1): u from x, v from z";
    // The vertex (0, 0, 5) brought to length 1 and negated: the direction from the vertex back to
    // the eye.
    EXPECT_EQ(work.view, (std::array<float, 3>{0, 0, -1}));
    // Lifted: the reflection leans toward y, which moves neither u nor v's source axis but the
    // normalisation shortens z.
    const auto lifted = reflection_coords(scene(), roots, 7, -9, work, {1, 0.5f, 256, 1});
    ASSERT_TRUE(lifted.ok());
    EXPECT_EQ(lifted.value()[0], 128);
    EXPECT_GT(lifted.value()[1], 0);
    // A vertex at the origin has no direction to normalise, so it is refused rather than divided
    // by zero.
    object_point(9, {0, 0, 0});
    EXPECT_EQ(reflection_coords(scene(), roots, 7, -9, work, settings).error().text, "a vector of no length");
}

TEST(AngleSearch, FindsTheAngleAndAddsOnNaN) {
    // The second vector has length 2, so a right angle comes out only if it is normalised before
    // the comparison.
    float a[3]{1, 0, 0}, b[3]{0, 2, 0};
    AngleSearch search{0, 1.0f, 0.5f, 0.5f};
    x87::X87Extended out;
    const double angle = vector3(out, a, b, search);
    EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-4);
    EXPECT_EQ(x87::f80_to_f64(out), angle);
    EXPECT_EQ(b[1], 1.0f) << "normalised in place";

    float n[3]{std::nanf(""), 0, 0}, m[3]{0, 1, 0};
    AngleSearch always{0, 1.0f, 0.5f, 0.5f};
    // Starting at 1 and adding every halved step gives 1 + 1/2 + 1/4 + ... + 1/65536 = 2 -
    // 1/65536: with a NaN no step is ever taken back.
    EXPECT_FLOAT_EQ(static_cast<float>(vector3(out, n, m, always)), 2.0f - 1.0f / 65536.0f);
    EXPECT_EQ(always.status, 0x500);
}

}  // namespace
}  // namespace zelk::scene

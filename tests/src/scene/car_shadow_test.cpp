// A car's shadow outline: the corner limits, the light's throw, the farthest point first, the
// pruning to a convex outline and the texture corners round the outline.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <span>
#include <string_view>
#include <vector>
#include <cmath>
#include <memory>

#include "scene/shadows/car_shadow.hpp"

namespace zelk::car_shadow {
namespace {

using race::shadow::ShadowPoint;

// The default scene is the plainest one: an identity matrix, light from straight above and level
// ground at 700, so each hull point is its corner moved by the car's place. Tests replace one part
// at a time, including the ground function.
struct ShadowTest : ::testing::Test {
    ShadowCar car;
    ShadowLight light;
    ShadowHull hull;
    std::function<Result<std::int32_t>(std::int32_t, std::int32_t)> ground = [](std::int32_t, std::int32_t) -> Result<std::int32_t> {
        return 700;
    };
    void SetUp() override {
        for (int i = 0; i < 4; ++i) car.matrix.at(i, i) = 1.0f;
        light.elevation = 64;  // straight down: cot 0, the corners fall where they are
        light.scale = 1.0f;
        light.angle_floor = -0.001f;
    }
    // The count takes the list's full size while at most 64 corners are copied, so a longer list
    // could state a bad count without writing past the arrays.
    void corners(std::vector<std::array<float, 2>> xz) {
        car.corner_count = static_cast<std::uint32_t>(xz.size());
        for (std::size_t i = 0; i < xz.size() && i < 64; ++i) {
            car.corner_x[i] = xz[i][0];
            car.corner_z[i] = xz[i][1];
        }
    }
};

TEST_F(ShadowTest, CornerLimits) {
    corners({{1, 1}, {2, 2}});
    ASSERT_TRUE(build_shadow_hull(car, light, ground, hull).ok());
    EXPECT_TRUE(hull.points.empty()) << "two corners draw nothing and report nothing";
    car.corner_count = 65;
    EXPECT_EQ(build_shadow_hull(car, light, ground, hull).error().text, corners_bad);
    car.corner_count = 3;
    ground = [](std::int32_t, std::int32_t) -> Result<std::int32_t> { return Error::bad_input("no face under the car"); };
    EXPECT_EQ(build_shadow_hull(car, light, ground, hull).error().text, "no face under the car");
}

// Elevations below 16 are treated as 16; the cotangent grows without bound towards 0 and would
// throw the shadow endlessly far. The results are compared exactly because the same elevation is
// used each time. 17 is about 23.9 degrees with a cotangent near 2.26, so it must differ.
TEST_F(ShadowTest, LowLightThrowsAsSixteen) {
    corners({{100, 0}, {0, 100}, {-100, -100}});
    light.elevation = 16;
    ASSERT_TRUE(build_shadow_hull(car, light, ground, hull).ok());
    const float x16 = hull.light_x, z16 = hull.light_z;
    EXPECT_GT(std::hypot(x16, z16), 2.0f) << "22.5 degrees: the cotangent is about 2.41";
    for (std::int32_t e : {0, 5, 15}) {
        light.elevation = e;
        ASSERT_TRUE(build_shadow_hull(car, light, ground, hull).ok());
        EXPECT_EQ(hull.light_x, x16) << e;
        EXPECT_EQ(hull.light_z, z16) << e;
    }
    light.elevation = 17;
    ASSERT_TRUE(build_shadow_hull(car, light, ground, hull).ok());
    EXPECT_NE(hull.light_x, x16);
}

TEST_F(ShadowTest, TheFarthestCornerLeadsAndTheOutlineIsConvex) {
    // A square with one corner pulled in and two corners at the greatest distance.
    car.x = 1000;
    car.z = 2000;
    // The four outer corners all lie at a squared distance of 5,000, so the tie goes to the last,
    // index 4. Corner 2 has only 200 and lies inside the square.
    corners({{-50, -50}, {50, -50}, {10, 10}, {-50, 50}, {50, 50}});
    ASSERT_TRUE(build_shadow_hull(car, light, ground, hull).ok());
    EXPECT_EQ(hull.farthest_index, 4u) << "among equal distances the later corner";
    ASSERT_EQ(hull.points.size(), 4u) << "the pulled-in corner is pruned";
    // The outline starts at the farthest corner: 1,000 + 50 and 2,000 + 50. That corner is certain
    // to be on the convex outline, so pruning can start from it and never has to drop it.
    EXPECT_EQ(hull.points[0].x, 1050);
    EXPECT_EQ(hull.points[0].z, 2050);
    for (const ShadowPoint& p : hull.points) EXPECT_EQ(p.y, 700) << "on the ground under the car";
    for (const ShadowPoint& p : hull.points) EXPECT_FALSE(p.x == 1010 && p.z == 2010);
}

// The outline pass: outcome, count and what is left at the front of the list.
TEST(ShadowPoints, TheOutlineIsMadeStrictlyConvex) {
    using race::shadow::make_outline_convex;
    using race::shadow::OutlineOutcome;
    struct Case {
        const char* what;
        std::vector<std::array<std::int32_t, 2>> xz;
        OutlineOutcome outcome;
        std::vector<std::array<std::int32_t, 2>> left;
    };
    // The turn at b in a, b, c is the cross product of b - a and c - b in x and z, and only a
    // negative turn is kept. The first case gives 0 * -10 - 10 * 10 = -100. The point at (5, 5)
    // gives 5 * 5 - 5 * -5 = 50 and goes. In the last case (10, 0) goes with +100, which leaves
    // two points, and their closing triple turns 0, so a single point remains.
    const Case cases[] = {
        {"both tested triples turn negatively", {{0, 0}, {0, 10}, {10, 0}}, OutlineOutcome::kept_all,
         {{0, 0}, {0, 10}, {10, 0}}},
        {"a point on its neighbours' line goes", {{0, 0}, {0, 10}, {0, 20}, {10, 0}}, OutlineOutcome::removed,
         {{0, 0}, {0, 20}, {10, 0}}},
        {"the second point turning positively goes", {{0, 0}, {5, 5}, {0, 10}, {10, 0}}, OutlineOutcome::removed,
         {{0, 0}, {0, 10}, {10, 0}}},
        {"two points: the closing triple turns 0", {{0, 0}, {7, 3}}, OutlineOutcome::removed, {{0, 0}}},
        {"the other winding folds away", {{0, 0}, {10, 0}, {0, 10}}, OutlineOutcome::removed, {{0, 0}}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // The list needs room past its points: n + 3 records are accepted here, while n + 2 are
        // refused as too short.
        std::vector<ShadowPoint> records(one.xz.size() + 3);
        for (std::size_t i = 0; i < one.xz.size(); ++i) records[i] = {one.xz[i][0], 7, one.xz[i][1], int(i), 0};
        const auto outline = make_outline_convex(records, static_cast<std::uint32_t>(one.xz.size()));
        EXPECT_EQ(outline.outcome, one.outcome);
        ASSERT_EQ(outline.count, one.left.size());
        for (std::size_t i = 0; i < one.left.size(); ++i) {
            EXPECT_EQ(records[i].x, one.left[i][0]) << i;
            EXPECT_EQ(records[i].z, one.left[i][1]) << i;
            EXPECT_EQ(records[i].y, 7) << "whole records move";
        }
    }
}

// The differences wrap in 32 bits before they are widened: the triangle kept above, moved so
// that its third point lies past the top of the range, is kept the same.
TEST(ShadowPoints, TheTurnsDifferencesWrapIn32Bits) {
    std::vector<ShadowPoint> records(6);
    records[0] = {INT32_MAX - 4, 0, 0};
    records[1] = {INT32_MAX - 4, 0, 10};
    // Wrapped, the x difference to the third point is +10 and the turn is -100. Widened first, it
    // would be 10 - 2^32, the turn would come out positive and the middle point would be removed.
    records[2] = {INT32_MIN + 5, 0, 0};  // INT32_MAX - 4 + 10, wrapped
    const auto outline = race::shadow::make_outline_convex(records, 3);
    EXPECT_EQ(outline.outcome, race::shadow::OutlineOutcome::kept_all);
    EXPECT_EQ(outline.count, 3u);
}

TEST(ShadowPoints, AListOutsideTheLimitsIsRefusedUntouched) {
    std::vector<ShadowPoint> records(70);
    // Each x is its own index, so a record moved or overwritten anywhere shows up.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].x = static_cast<std::int32_t>(i);
    const std::vector<ShadowPoint> before = records;
    struct Case {
        std::uint32_t n;
        std::size_t room;
        std::string_view error;
    };
    // 65 is one past the largest count and 1 is one under the smallest; two points are accepted
    // above.
    for (const Case& one : {Case{65, 70, race::shadow::point_count_bad}, Case{1, 70, race::shadow::point_count_bad},
                            Case{10, 12, race::shadow::records_short}}) {
        SCOPED_TRACE(one.n);
        const auto outline = race::shadow::make_outline_convex(std::span(records).first(one.room), one.n);
        EXPECT_EQ(outline.outcome, race::shadow::OutlineOutcome::refused);
        EXPECT_EQ(outline.error, one.error);
        for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].x, before[i].x);
    }
}

TEST(HullPoints, TextureCornersGoOnceRoundTheCircle) {
    ShadowHull hull;
    hull.points = {{10, 1, 20}, {30, 1, 40}, {50, 1, 60}};
    auto entries = std::make_unique<scene::PointTable>();
    std::vector<std::pair<std::uint32_t, std::array<std::int32_t, 3>>> written;
    const auto write = [&](std::uint32_t point, const std::array<std::int32_t, 3>& place) -> Status {
        written.push_back({point, place});
        return ok();
    };
    ASSERT_TRUE(write_hull_points(hull, 100, 0x81, write, *entries).ok());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1].first, 117u) << "hull point i is base + 16 + i";
    EXPECT_EQ(written[1].second, (std::array<std::int32_t, 3>{30, 1, 40}));
    namespace at = scene::layout;
    EXPECT_EQ(entries->u32(scene::entry_at(2) + at::point_number), 118u);
    EXPECT_EQ(entries->u8(scene::entry_at(0) + at::texture_flag), 0x40) << "darkness >> 1";
    // The texture corner depends on the point's index and the count, not on its place: point 1 of
    // 3 sits at 120 degrees and gets about (0.25, 0.933).
    for (std::uint32_t i = 0; i < 3; ++i) {
        const double theta = 2 * 3.141592653589793 * i / 3;
        EXPECT_NEAR(entries->f32(scene::entry_at(i) + at::uv1), 0.5 + 0.5 * std::cos(theta), 1e-6) << i;
        EXPECT_NEAR(entries->f32(scene::entry_at(i) + at::uv1 + 4), 0.5 + 0.5 * std::sin(theta), 1e-6) << i;
    }
    EXPECT_EQ(entries->f32(scene::entry_at(0) + at::uv1), 1.0f) << "point 0 at (1, 1/2)";
    // An empty hull is what a car with two corners leaves, so a caller has to test for it before
    // writing.
    EXPECT_EQ(write_hull_points(ShadowHull{}, 100, 0, write, *entries).error().text, hull_bad);
}

}  // namespace
}  // namespace zelk::car_shadow

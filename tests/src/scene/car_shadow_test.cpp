// A car's shadow outline: the corner limits, the light's throw, the farthest point first, the
// pruning to a convex outline and the texture corners round the outline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/shadows/car_shadow.hpp"

namespace zelk::car_shadow {
namespace {

using race::shadow::ShadowPoint;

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
    corners({{-50, -50}, {50, -50}, {10, 10}, {-50, 50}, {50, 50}});
    ASSERT_TRUE(build_shadow_hull(car, light, ground, hull).ok());
    EXPECT_EQ(hull.farthest_index, 4u) << "among equal distances the later corner";
    ASSERT_EQ(hull.points.size(), 4u) << "the pulled-in corner is pruned";
    EXPECT_EQ(hull.points[0].x, 1050);
    EXPECT_EQ(hull.points[0].z, 2050);
    for (const ShadowPoint& p : hull.points) EXPECT_EQ(p.y, 700) << "on the ground under the car";
    for (const ShadowPoint& p : hull.points) EXPECT_FALSE(p.x == 1010 && p.z == 2010);
}

TEST(ShadowPoints, PruningKeepsStrictlyConvexTurns) {
    // Three collinear points: the middle one goes.
    std::vector<ShadowPoint> line(6);
    line[0] = {0, 0, 0};
    line[1] = {5, 0, 5};
    line[2] = {10, 0, 10};
    EXPECT_EQ(*race::shadow::read_shadow_points(line, 3), 1u);
    std::vector<ShadowPoint> triangle(6);
    triangle[0] = {0, 0, 0};
    triangle[1] = {0, 0, 10};
    triangle[2] = {10, 0, 0};
    EXPECT_EQ(*race::shadow::read_shadow_points(triangle, 3), 3u) << "turns of the kept sign stay";
    std::vector<ShadowPoint> other_way = triangle;
    std::swap(other_way[1], other_way[2]);
    EXPECT_EQ(*race::shadow::read_shadow_points(other_way, 3), 1u) << "the other winding folds away";
    EXPECT_EQ(race::shadow::read_shadow_points(triangle, 1).error().text, race::shadow::point_count_bad);
    EXPECT_EQ(race::shadow::read_shadow_points(triangle, 65).error().text, race::shadow::point_count_bad);
    std::vector<ShadowPoint> short_list(5);
    EXPECT_EQ(race::shadow::read_shadow_points(short_list, 3).error().text, race::shadow::records_short);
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
    for (std::uint32_t i = 0; i < 3; ++i) {
        const double theta = 2 * 3.141592653589793 * i / 3;
        EXPECT_NEAR(entries->f32(scene::entry_at(i) + at::uv1), 0.5 + 0.5 * std::cos(theta), 1e-6) << i;
        EXPECT_NEAR(entries->f32(scene::entry_at(i) + at::uv1 + 4), 0.5 + 0.5 * std::sin(theta), 1e-6) << i;
    }
    EXPECT_EQ(entries->f32(scene::entry_at(0) + at::uv1), 1.0f) << "point 0 at (1, 1/2)";
    EXPECT_EQ(write_hull_points(ShadowHull{}, 100, 0, write, *entries).error().text, hull_bad);
}

}  // namespace
}  // namespace zelk::car_shadow

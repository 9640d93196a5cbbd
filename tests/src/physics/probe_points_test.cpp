// The probe points: where each point lands, the ground under it with the bump grid, the depths,
// the points off the course and the refusals.
#include "physics/probe_points.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "physics/layout.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::physics {
namespace {

namespace pr = sections::probe_record;

constexpr std::int32_t ground_level = 1000;
constexpr std::uint32_t kept_word = 0x5A5A5A5A;

// One car with the identity orientation at (car_x, car_y, car_z), its points given in the car's
// axes, and a flat ground at ground_level everywhere but where x is negative.
class ProbePoints : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::size_t k = 0; k < 4; ++k) car.set_f32(car::orientation + 20 * k, 1.0f);
        car.set_i32(216, car_x), car.set_i32(220, car_y), car.set_i32(224, car_z);
        car.set_f32(172, 1.0f);  // wheel depth factor
        car.set_u32(car::state_bits, 0x1E | 0x1E0);  // every wheel fitted
        std::memset(probes.data(), 0xA5, pr::size);
    }
    void set_point(std::size_t i, float x, float y, float z) {
        car.set_f32(car::wheel_x + 4 * i, x);
        car.set_f32(car::wheel_y + 4 * i, y);
        car.set_f32(car::wheel_z + 4 * i, z);
    }
    Status run(std::uint32_t count) {
        car.set_u32(car::probe_count, count);
        return probe_points(CarImage(car), ProbeImage(probes), settings, BumpGrid(grid.data(), grid.size()), lookup);
    }
    std::int32_t depth(std::size_t i) const { return probes.i32(pr::depth + 4 * i); }
    std::int32_t world_y(std::size_t i) const { return probes.i32(pr::place + 256 + 4 * i); }

    static constexpr std::int32_t car_x = 0x100000, car_y = 0x30000, car_z = 0x200000;
    Image<blocks::car_size> car;
    sections::ProbeRecord probes;
    std::array<std::uint8_t, bump_grid_bytes> grid{};
    ProbeSettings settings{0.25f, 0.5f};
    std::vector<std::uint32_t> asked_previous;
    GroundLookup lookup = [this](std::int32_t x, std::int32_t, std::uint32_t previous) -> Result<GroundHit> {
        asked_previous.push_back(previous);
        if (x < 0) return GroundHit{};
        return GroundHit{true, ground_level, 0.25f, 0.75f, 1, 40 + static_cast<std::uint32_t>(asked_previous.size())};
    };
};

TEST_F(ProbePoints, CountsFromNoneToTheListsRoom) {
    const sections::ProbeRecord before = probes;
    ASSERT_TRUE(run(0).ok());
    EXPECT_EQ(std::memcmp(probes.data(), before.data(), pr::size), 0);
    EXPECT_TRUE(asked_previous.empty());

    const auto refused = run(65);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "more than 0x40 probe points (the lists' room)");
    EXPECT_EQ(std::memcmp(probes.data(), before.data(), pr::size), 0);

    ASSERT_TRUE(run(64).ok());
    EXPECT_EQ(asked_previous.size(), 64u);
    EXPECT_EQ(probes.u32(pr::off_course_flag), 0u);
    EXPECT_EQ(probes.u32(pr::count), 64u);  // what the developer window's probe overlay reads
}

TEST_F(ProbePoints, DepthsArePointHeightsAboveTheGround) {
    set_point(6, 0.0f, 0.5f, 0.0f);  // the wheels' height point
    for (std::size_t w = 0; w < 4; ++w) set_point(w, w % 2 ? 0.75f : -0.75f, 9.0f, w < 2 ? 1.25f : -1.25f);
    set_point(4, 0.0f, -0.25f, 2.0f);
    set_point(5, 0.5f, 1.0f, 0.0f);
    car.set_u32(car::probe_words + 4 * 4, 77);
    ASSERT_TRUE(run(7).ok());

    // The body point: its own y, placed and turned by the identity.
    EXPECT_EQ(probes.f32(pr::relative + 4 * 4), 0.0f);
    EXPECT_EQ(probes.f32(pr::relative + 256 + 4 * 4), -0.25f);
    EXPECT_EQ(probes.f32(pr::relative + 512 + 4 * 4), 2.0f);
    EXPECT_EQ(world_y(4), car_y - 0x4000);
    EXPECT_EQ(probes.i32(pr::place + 4 * 4), car_x);
    EXPECT_EQ(probes.i32(pr::place + 512 + 4 * 4), car_z + 0x20000);
    EXPECT_EQ(depth(4), car_y - 0x4000 - ground_level);
    EXPECT_EQ(asked_previous[4], 77u);
    EXPECT_EQ(car.u32(car::probe_words + 4 * 4), 45u);  // the face found replaces the word
    EXPECT_EQ(probes.u8(pr::on_ground + 4), 1);
    EXPECT_EQ(probes.u8(pr::second_half + 4), 1);
    EXPECT_EQ(probes.f32(pr::weight_b + 4 * 4), 0.25f);
    EXPECT_EQ(probes.f32(pr::weight_c + 4 * 4), 0.75f);
    EXPECT_EQ(probes.i32(pr::ground_height + 4 * 4), ground_level);

    // The wheels hang at point 6's y less the rest offset and half the travel: 0.5 - 0.25 - 0.25.
    for (std::size_t w = 0; w < 4; ++w) {
        EXPECT_EQ(probes.f32(pr::relative + 256 + 4 * w), 0.0f) << w;
        EXPECT_EQ(depth(w), car_y - ground_level) << w;
        EXPECT_EQ(car.i32(3156 + 4 * w), probes.i32(pr::place + 4 * w)) << w;
        EXPECT_EQ(car.i32(3172 + 4 * w), ground_level) << w;
        EXPECT_EQ(car.i32(3188 + 4 * w), probes.i32(pr::place + 512 + 4 * w)) << w;
    }
}

TEST_F(ProbePoints, WheelsUnfittedOrScaled) {
    set_point(6, 0.0f, 0.5f, 0.0f);
    car.set_u32(car::state_bits, (0x1E | 0x1E0) & ~(1u << 6));  // wheel 1 lacks its second bit
    ASSERT_TRUE(run(7).ok());
    EXPECT_EQ(probes.f32(pr::relative + 256 + 4 * 1), 0.15f);
    EXPECT_EQ(depth(1) - depth(0), static_cast<std::int32_t>(0.15f * 65536.0f + 0.5f));

    car.set_f32(172, 0.5f);
    ASSERT_TRUE(run(7).ok());
    EXPECT_EQ(depth(0), (car_y - ground_level) / 2);
    EXPECT_EQ(depth(4), world_y(4) - ground_level);  // body points keep their whole depth

    car.set_f32(172, -2.0f);
    ASSERT_TRUE(run(7).ok());
    for (std::size_t w = 0; w < 4; ++w) EXPECT_EQ(depth(w), 0) << w;
}

TEST_F(ProbePoints, PointsOffTheCourseKeepTheirLastResults) {
    set_point(5, -100.0f, 0.0f, 0.0f);  // well west of x = 0
    set_point(6, -100.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < 7; ++i) car.set_u32(car::probe_words + 4 * i, kept_word);
    ASSERT_TRUE(run(8).ok());
    EXPECT_EQ(probes.u32(pr::off_course_flag), 1u);
    EXPECT_EQ(probes.u32(pr::off_course_point), 6u);  // the last point without ground
    for (std::size_t i : {5u, 6u}) {
        EXPECT_EQ(probes.u8(pr::on_ground + i), 0) << i;
        EXPECT_EQ(probes.i32(pr::ground_height + 4 * i), 0) << i;
        EXPECT_EQ(probes.u32(pr::depth + 4 * i), 0xA5A5A5A5u) << i;
        EXPECT_EQ(probes.u32(pr::weight_b + 4 * i), 0xA5A5A5A5u) << i;
        EXPECT_EQ(probes.u32(pr::weight_c + 4 * i), 0xA5A5A5A5u) << i;
        EXPECT_EQ(car.u32(car::probe_words + 4 * i), kept_word) << i;
    }
    EXPECT_EQ(probes.u8(pr::on_ground + 7), 1);  // later points still run
    ASSERT_TRUE(run(5).ok());
    EXPECT_EQ(probes.u32(pr::off_course_flag), 0u);
}

TEST_F(ProbePoints, TheQuerysRefusalStopsAtThatPoint) {
    const GroundLookup found = lookup;
    lookup = [&](std::int32_t x, std::int32_t z, std::uint32_t previous) -> Result<GroundHit> {
        if (asked_previous.size() == 5) return Error::bad_input("a course record at or past g_courseRecordCount");
        return found(x, z, previous);
    };
    const auto refused = run(8);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a course record at or past g_courseRecordCount");
    EXPECT_EQ(probes.u8(pr::on_ground + 4), 1);
    EXPECT_EQ(probes.u8(pr::on_ground + 5), 0xA5);
    EXPECT_EQ(car.u32(3172), 0u);  // the wheel words are left as they were
}

// The bump grid in world units: a cell is 0x4000 wide in x and in z (rows 64 bytes apart).
TEST_F(ProbePoints, TheBumpGridBlendsWithinItsCellsAndWraps) {
    car.set_i32(216, 0), car.set_i32(224, 0);
    car.set_f32(76, 100.0f / 256.0f);  // the bump factor making one grid step one world unit
    grid[0] = 200;
    grid[1] = 100;
    grid[63] = 40;
    grid[63 * 64] = 60;
    grid[63 * 64 + 63] = 8;
    struct Case {
        const char* what;
        std::int32_t x, z;
        std::int32_t bump;
    };
    const Case cases[] = {
        {"a cell's corner", 0, 0, 200},
        {"the next corner", 0x4000, 0, 100},
        {"halfway along x", 0x2000, 0, 150},
        {"column 63 blends into column 0", 63 * 0x4000 + 0x2000, 0, 120},
        {"row 63 blends into row 0", 0, 63 * 0x4000 + 0x2000, 130},
        {"the far corner", 63 * 0x4000, 63 * 0x4000, 8},
    };
    for (const Case& c : cases) {
        set_point(4, static_cast<float>(c.x) / 65536.0f, 0.0f, static_cast<float>(c.z) / 65536.0f);
        ASSERT_TRUE(run(5).ok()) << c.what;
        EXPECT_EQ(probes.i32(pr::ground_height + 16), ground_level + c.bump) << c.what;
    }
}

// probe_ground over a course in the Session: a flat quad 2,000 units high.
TEST(ProbeGround, FindsTheCoursesFaceUnderEachPoint) {
    auto session = session::build_session();
    test::CourseTablesBuilder course;
    const std::uint32_t a = course.add_point(0, 2000, 0), b = course.add_point(0, 2000, 0x100000);
    const std::uint32_t c = course.add_point(0x100000, 2000, 0), d = course.add_point(0x100000, 2000, 0x100000);
    const std::uint32_t quad = course.add_face({a, b, c, d});
    course.add_cell(0, quad, quad);
    course.load(*session);
    {
        auto physics = session::physics_record_mut(*session);
        physics->set_f32(record::suspension_height, 0.0f);
        physics->set_f32(record::suspension_travel, 0.0f);
    }

    GroundRecords records;
    *records.mask.write() = 7;
    Image<blocks::car_size> car;
    for (std::size_t k = 0; k < 4; ++k) car.set_f32(car::orientation + 20 * k, 1.0f);
    car.set_i32(216, 0x80000), car.set_i32(220, 0x12000), car.set_i32(224, 0x80000);
    car.set_f32(172, 1.0f);
    car.set_u32(car::state_bits, 0x1E | 0x1E0);
    car.set_u32(car::probe_count, 5);
    car.set_f32(car::wheel_x + 16, 20.0f);  // point 4 lies off the quad
    ASSERT_TRUE(probe_ground(*session, CarImage(car), records).ok());
    EXPECT_EQ(*records.mask.read(), probe_face_mask);
    auto probes = session->probe_record.read();
    for (std::size_t w = 0; w < 4; ++w) {
        EXPECT_EQ(probes->u8(pr::on_ground + w), 1) << w;
        EXPECT_EQ(probes->i32(pr::depth + 4 * w), 0x12000 - 2000) << w;
        EXPECT_EQ(car.u32(car::probe_words + 4 * w), quad) << w;
    }
    EXPECT_EQ(probes->u32(pr::off_course_flag), 1u);
    EXPECT_EQ(probes->u32(pr::off_course_point), 4u);
}

}  // namespace
}  // namespace zelk::physics

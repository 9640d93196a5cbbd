// The settle on four pressed wheels: which cars it holds, what it limits and what it leaves, and
// that the physics step settles every car, watched by a player or not.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "physics/course/wheel_settle.hpp"
#include "physics/layout.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

constexpr std::size_t motion_x = car::motion_vector, motion_y = car::motion_vector + 4, motion_z = car::motion_vector + 8;

struct Settled {
    float x, y, z;
};

// A car whose squeeze words are `squeeze`, moving by (x, y, z), settled against `limit`.
Settled settle(std::array<float, 4> squeeze, float x, float y, float z, float limit) {
    Image<blocks::car_size> car;
    Image<blocks::PhysicsRecord::size> record;
    for (std::size_t w = 0; w < 4; ++w) car.set_f32(car::squeeze + 4 * w, squeeze[w]);
    car.set_f32(motion_x, x);
    car.set_f32(motion_y, y);
    car.set_f32(motion_z, z);
    record.set_f32(record::motion_limit, limit);
    settle_on_wheels(car, record);
    return {car.f32(motion_x), car.f32(motion_y), car.f32(motion_z)};
}

constexpr std::array<float, 4> pressed{0.5f, 0.25f, 1.0f, 0.125f};

TEST(WheelSettle, FourPressedWheelsHoldTheGroundComponents) {
    struct Case {
        const char* what;
        std::array<float, 4> squeeze;
        float x, z;
        float want_x, want_z;
    };
    const Case cases[] = {
        {"beyond on both sides", pressed, 5.0f, -7.5f, 2.0f, -2.0f},
        {"beyond the other way", pressed, -3.0f, 9.0f, -2.0f, 2.0f},
        {"within", pressed, 1.5f, -2.0f, 1.5f, -2.0f},
        {"a negative zero squeeze word is pressed", {0.5f, -0.0f, 1.0f, 1.0f}, 5.0f, -5.0f, 2.0f, -2.0f},
        {"front left free", {0.0f, 1.0f, 1.0f, 1.0f}, 5.0f, -5.0f, 5.0f, -5.0f},
        {"front right free", {1.0f, 0.0f, 1.0f, 1.0f}, 5.0f, -5.0f, 5.0f, -5.0f},
        {"rear left free", {1.0f, 1.0f, 0.0f, 1.0f}, 5.0f, -5.0f, 5.0f, -5.0f},
        {"rear right free", {1.0f, 1.0f, 1.0f, 0.0f}, 5.0f, -5.0f, 5.0f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Settled s = settle(c.squeeze, c.x, 40.0f, c.z, 2.0f);
        EXPECT_EQ(s.x, c.want_x);
        EXPECT_EQ(s.z, c.want_z);
        // The height component is never limited.
        EXPECT_EQ(s.y, 40.0f);
    }
}

TEST(WheelSettle, ZeroLimitStopsTheCarAndNaNsStay) {
    const Settled stopped = settle(pressed, 3.0f, -8.0f, -0.5f, 0.0f);
    EXPECT_EQ(stopped.x, 0.0f);
    EXPECT_EQ(stopped.z, 0.0f);
    EXPECT_EQ(stopped.y, -8.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Settled no_limit = settle(pressed, 3.0f, 0.0f, -4.0f, nan);
    EXPECT_EQ(no_limit.x, 3.0f);
    EXPECT_EQ(no_limit.z, -4.0f);

    const Settled nan_motion = settle(pressed, nan, 0.0f, 9.0f, 1.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(nan_motion.x), std::bit_cast<std::uint32_t>(nan));
    EXPECT_EQ(nan_motion.z, 1.0f);
}

// The settle runs in the step's "course and lights" sub-step, after the camera, whether or not a
// player watches the car.
TEST_F(PhysicsTest, StepSettlesACarNoPlayerWatches) {
    car([](CarImage c) {
        for (std::size_t w = 0; w < 4; ++w) c.set_f32(car::squeeze + 4 * w, 1.0f);
        c.set_f32(motion_x, 6.0f);
        c.set_f32(motion_z, -6.0f);
    });
    work([](CarWork& w) { w.record.set_f32(record::motion_limit, 0.5f); });

    CallerContext caller;  // no viewed cars, no falling parts, no light sources
    StepContext context{session(), caller};
    bool ran = false;
    for (const SubStep& s : sub_steps()) {
        if (s.name != "course and lights") continue;
        ASSERT_TRUE(s.run(context).ok());
        ran = true;
    }
    ASSERT_TRUE(ran);
    car([](CarImage c) {
        EXPECT_EQ(c.f32(motion_x), 0.5f);
        EXPECT_EQ(c.f32(motion_z), -0.5f);
    });
}

}  // namespace
}  // namespace zelk::physics::testing

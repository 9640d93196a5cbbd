// Weight, downforce, air drag and wheel springs over records built in memory.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/body_forces.hpp"
#include "physics_fixture.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::physics::testing {
namespace {

namespace pr = sections::probe_record;

class BodyForcesTest : public PhysicsTest {
  protected:
    BodyForcesTest() {
        level_car();
        work([](CarWork& w) { w.record.set_f32(record::finished_factor, 1.0f); });
    }
};

TEST_F(BodyForcesTest, WeightIsAQuarterAtEachCorner) {
    struct Case {
        float load, finished, corner;
    };
    for (Case c : {Case{0.5f, 1.0f, static_cast<float>(-0.25 * double{9.8f})},  // under 1 counts as 1
                   Case{NAN, 1.0f, static_cast<float>(-0.25 * double{9.8f})},
                   Case{1.0f, 2.5f, static_cast<float>(-0.25 * (double{9.8f} * 2.5))},
                   Case{3.0f, 1.0f, static_cast<float>(-0.25 * (1.5 * double{9.8f}))}}) {
        work([&](CarWork& w) {
            w.record.set_f32(record::finished_factor, c.finished);
            set_wheel_weights(w, c.load);
        });
        for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(body_field(n, record::force_y), c.corner) << c.load << " " << n;
    }
    EXPECT_EQ(body_field(0, record::point_x), -1.0f);
    EXPECT_EQ(body_field(0, record::point_z), 1.0f);
    EXPECT_EQ(body_field(3, record::point_x), 1.0f);
    EXPECT_EQ(body_field(3, record::point_z), -1.0f);
}

TEST_F(BodyForcesTest, WeightTurnsWithTheCar) {
    // A car on its side: the turn matrix takes y to x.
    car([](CarImage c) {
        c.fill(car::turn_matrix, 64, 0);
        c.set_f32(car::turn_matrix + 4 * 1, 1.0f);   // x -> y
        c.set_f32(car::turn_matrix + 4 * 4, 1.0f);   // y -> x
        c.set_f32(car::turn_matrix + 4 * 10, 1.0f);  // z -> z
    });
    work([](CarWork& w) { set_wheel_weights(w, 1.0f); });
    EXPECT_EQ(body_field(0, record::force_x), static_cast<float>(-0.25 * double{9.8f}));
    EXPECT_EQ(body_field(0, record::force_y), 0.0f);
    EXPECT_EQ(body_field(0, record::point_y), -1.0f);
}

TEST_F(BodyForcesTest, Downforce) {
    work([](CarWork& w) {
        w.record.set_f32(record::downforce_base, 0.1f);
        downforce(w, car_up);  // at rest: k * g
        EXPECT_EQ(w.record.f32(record::downforce_size), static_cast<float>(double{0.1f} * double{9.8f}));
        w.car.set_f32(car::forward_speed, 10.0f);
        downforce(w, car_up);
        float size = static_cast<float>((100.0 * double{0.0001f} + double{0.1f}) * double{9.8f});
        EXPECT_EQ(w.record.f32(record::downforce_size), size);
        EXPECT_EQ(w.record.f32(record::body(record::downforce_record) + record::force_y), -size);
        EXPECT_EQ(w.record.f32(record::body(record::downforce_record) + record::point_z), -1.0f);
        // With the wheels free the downforce is skipped and its size kept.
        w.car.set_u8(car::rear_wheels_free, 1);
        w.car.set_f32(car::forward_speed, 50.0f);
        downforce(w, car_up);
        EXPECT_EQ(w.record.f32(record::downforce_size), size);
    });
}

// A car sitting nose up on its springs over flat ground: the ground's normal leans back in the
// car's frame, and the downforce presses along it, so it has no part along the ground.
TEST_F(BodyForcesTest, DownforcePressesAlongTheGroundsNormal) {
    const Vec3 ground{0.0f, 0.8f, 0.6f};
    work([&](CarWork& w) {
        w.record.set_f32(record::downforce_base, 0.5f);
        downforce(w, ground);
        const float size = w.record.f32(record::downforce_size);
        const std::size_t at = record::body(record::downforce_record);
        EXPECT_EQ(w.record.f32(at + record::force_x), -0.0f);
        EXPECT_EQ(w.record.f32(at + record::force_y), static_cast<float>(-(double{size} * double{0.8f})));
        EXPECT_EQ(w.record.f32(at + record::force_z), static_cast<float>(-(double{size} * double{0.6f})));
    });
}

TEST_F(BodyForcesTest, AirDragOpposesEachComponent) {
    work([](CarWork& w) {
        w.car.set_f32(car::side_velocity, 0.0f);
        w.car.set_f32(car::up_velocity, -20.0f);
        w.car.set_f32(car::forward_speed, NAN);
        air_drag(w, 10000.0f, 5.0f);
        std::size_t at = record::body(record::air_drag_record);
        float zero = w.record.f32(at);
        EXPECT_EQ(zero, 0.0f);
        EXPECT_TRUE(std::signbit(zero));  // a zero velocity drags as -0
        EXPECT_EQ(w.record.f32(at + 4), 0.2f);
        EXPECT_TRUE(std::isnan(w.record.f32(at + 8)));
        EXPECT_FALSE(std::signbit(w.record.f32(at + 8)));
        w.car.set_f32(car::side_velocity, -0.0f);
        air_drag(w, 10000.0f, 5.0f);
        EXPECT_TRUE(std::signbit(w.record.f32(at)));
    });
}

class SpringsTest : public BodyForcesTest {
  protected:
    SpringsTest() {
        work([](CarWork& w) {
            w.record.set_f32(record::body(0) + record::force_y, -2.0f);  // the stiffness factor
            w.record.set_f32(record::suspension_travel, 0.2f);
            w.record.set_f32(record::suspension_damping, 3.0f);
            w.record.set_f32(record::rebound, 0.5f);
            w.record.set_f32(record::suspension_height, 0.4f);
            w.record.set_f32(record::side_force_height, 0.3f);
            w.record.set_f32(record::length_force_height, 0.15f);
            for (std::size_t i = 0; i < 4; ++i) {
                w.car.set_f32(car::wheel_x + 4 * i, i % 2 ? 0.7f : -0.7f);
                w.car.set_f32(car::wheel_y + 4 * i, -0.2f);
                w.car.set_f32(car::wheel_z + 4 * i, i < 2 ? 1.2f : -1.3f);
            }
        });
    }
    void springs(std::array<std::int32_t, 4> depths, const WheelNormals& ground = {car_up, car_up, car_up, car_up}) {
        {
            auto probes = session().probe_record.write();
            for (std::size_t i = 0; i < 4; ++i) probes->set_i32(pr::depth + 4 * i, depths[i]);
        }
        auto probes = session().probe_record.read();
        work([&](CarWork& w) { wheel_springs(w, ImageCRef<pr::size>(*probes), 1.0f, ground); });
    }
};

TEST_F(SpringsTest, SqueezeForceAndDamping) {
    // Wheel 0 above the ground, wheel 1 a quarter into its travel, wheel 2 past it, wheel 3 at 0.
    springs({100, -3277, -100000, 0});
    work([](CarWork& w) {
        float quarter = static_cast<float>(3277.0 / 65536.0 / double{0.2f});
        EXPECT_EQ(w.car.f32(car::squeeze), 0.0f);
        EXPECT_EQ(w.car.f32(car::squeeze + 4), quarter);
        EXPECT_EQ(w.car.f32(car::squeeze + 8), 1.0f);
        EXPECT_EQ(w.car.f32(car::squeeze + 12), 0.0f);
        EXPECT_EQ(w.record.f32(record::body(6) + record::force_y), 0.0f);
        EXPECT_EQ(w.record.f32(record::body(9) + record::force_y), 0.0f);
        float spring = static_cast<float>(-(2.0 * quarter * -2.0));
        float damping = static_cast<float>(double{quarter} * 3.0);
        EXPECT_EQ(w.record.f32(record::body(7) + record::force_y), static_cast<float>(double{spring} + damping));
        // Rest heights: (reference - height + 0.325f + (c - 0.5) * travel) * 65536.
        double rest = (1.0 - double{0.4f} + double{0.325f} + (1.0 - 0.5) * double{0.2f}) * 65536.0;
        EXPECT_EQ(w.car.i32(car::rest_heights + 8), static_cast<std::int32_t>(std::nearbyint(rest)));
        // The points of the wheel forces.
        EXPECT_EQ(w.record.f32(record::body(7) + record::point_x), 0.7f);
        EXPECT_EQ(w.record.f32(record::body(12) + record::point_y), -0.3f);
        EXPECT_EQ(w.record.f32(record::body(16) + record::point_y), -0.15f);
        EXPECT_EQ(w.record.f32(record::body(18) + record::point_z), -1.3f);
    });
    // Wheel 2 rising out of its full squeeze: the damping takes the rebound factor.
    springs({100, -3277, -65536 / 10, 0});
    work([](CarWork& w) {
        float c = static_cast<float>(6553.0 / 65536.0 / double{0.2f});
        EXPECT_EQ(w.car.f32(car::previous_squeeze + 8), 1.0f);
        float spring = static_cast<float>(-(2.0 * c * -2.0));
        float damping = static_cast<float>(static_cast<float>((double{c} - 1.0) * 3.0) * 0.5);
        EXPECT_EQ(w.record.f32(record::body(8) + record::force_y), static_cast<float>(double{spring} + damping));
    });
}

// Each wheel's spring pushes along the ground's normal under that wheel: a wheel on ground that
// leans in the car's frame is pushed back along the lean, and the push keeps its size.
TEST_F(SpringsTest, EachSpringPushesAlongTheGroundUnderItsWheel) {
    const WheelNormals ground{Vec3{0.0f, 1.0f, 0.0f}, Vec3{0.6f, 0.8f, 0.0f}, Vec3{0.0f, 0.8f, -0.6f}, car_up};
    springs({-3277, -3277, -3277, -3277}, ground);
    work([&](CarWork& w) {
        const float squeeze = w.car.f32(car::squeeze);
        const float force = static_cast<float>(double{static_cast<float>(-(2.0 * squeeze * -2.0))} + squeeze * 3.0);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(w.record.f32(record::body(6 + i) + record::force_x + 4 * k),
                          static_cast<float>(double{force} * double{ground[i][k]}));
            }
        }
    });
}

TEST(RotatePointExt, CarriesInfinityAndRotates) {
    const float identity[15] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30};
    x87::X87Extended in[3] = {x87::f64_to_f80(INFINITY), x87::f64_to_f80(2.0), x87::f64_to_f80(3.0)};
    x87::X87Extended out[3];
    scene::rotate_point_ext(out, std::span<const float, 15>(identity, 15), in);
    EXPECT_EQ(out[0].exponent(), 0x7FFF);
    EXPECT_EQ(out[0].significand(), 0x8000000000000000ull);
    float point[3] = {1.0f, 2.0f, 3.0f}, turned[3];
    scene::rotate_f32(turned, std::span<const float, 15>(identity, 15), point);
    EXPECT_EQ(turned[0], 11.0f);
    EXPECT_EQ(turned[1], 22.0f);
    EXPECT_EQ(turned[2], 33.0f);
}

TEST(Sum4Scaled, SumsInOrderThenScales) {
    EXPECT_EQ(effects::sum4_scaled(1.0f, 2.0f, 3.0f, 4.0f, 0.0025f), static_cast<float>(10.0 * double{0.0025f}));
    // The partial sums stay wide: f32 partial sums would lose both ones.
    EXPECT_EQ(effects::sum4_scaled(1.0e8f, 1.0f, 1.0f, -1.0e8f, 1.0f), 2.0f);
}

}  // namespace
}  // namespace zelk::physics::testing

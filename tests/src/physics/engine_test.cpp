// The engine: the torque curve at the revs, throttle and wheel torque, the gear coupling and the
// free spin; and the small helpers they use.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/engine.hpp"
#include "physics/helpers.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

// The helpers under test take their inputs from the car and the record and leave their results
// there, so the tests set fields, call one helper or the whole engine_step, and read the fields
// back within the same work() call.
class EngineTest : public PhysicsTest {
  protected:
    EngineTest() {
        work([](CarWork& w) {
            // Nine points at eighths of the rev limit, here 1000 revs apart: 0.8 belongs to 4000
            // revs and the peak of 1.0 to 7000.
            const float curve[9] = {0.4f, 0.44f, 0.52f, 0.64f, 0.8f, 0.92f, 0.98f, 1.0f, 0.98f};
            for (std::size_t k = 0; k < 9; ++k) w.record.set_f32(record::torque_curve + 4 * k, curve[k]);
            w.car.set_f32(car::engine_speed_max, 8000.0f);
            w.car.set_f32(car::engine_power, 1.0f);
            // Ratios grow by 0.01 a gear, so gear 2 has 0.02 and reverse -0.01, which turns the
            // wheels backwards for positive revs.
            for (int gear = -1; gear <= 7; ++gear) w.record.set_f32(record::ratio_of(gear), 0.01f * gear);
            // The loop has just written 0 for neutral; a small nonzero ratio keeps a division by
            // it finite.
            w.record.set_f32(record::ratio_of(0), 0.001f);
        });
    }
    float torque_at(float revs) {
        return work([&](CarWork& w) {
            w.car.set_f32(car::engine_speed, revs);
            engine_torque(w);
            return w.record.f32(record::engine_torque);
        });
    }
};

TEST_F(EngineTest, TorqueCurveIsReadBetweenItsBreakpoints) {
    struct Case {
        float revs;
        float torque;
    };
    // At 7999 revs the value is nearly all the way from 1.0 to 0.98, about 0.98002, yet one rev
    // more drops to 0.4. The last entry thus serves as the end of a slope and is not returned at
    // the limit itself.
    for (Case c : {Case{4500.0f, 0.86f},    // fraction 0.5625: halfway from 0.8 to 0.92
                   Case{4000.0f, 0.8f},     // on a breakpoint
                   Case{8000.0f, 0.4f},     // at the limit: the first entry, not the last
                   Case{9000.0f, 0.4f},     // past it
                   Case{-100.0f, 0.4f},     // negative revs
                   Case{7999.0f, static_cast<float>((7999.0 / 8000.0 - 0.875) / 0.125 * (double{0.98f} - double{1.0f}) + 1.0)}}) {
        EXPECT_FLOAT_EQ(torque_at(c.revs), c.torque) << c.revs;
    }
    EXPECT_EQ(torque_at(4500.0f), 0.86f);
    // Comparisons with NaN are false, so a range check that merely rejected values too low or too
    // high would let it through to the table index.
    EXPECT_EQ(torque_at(NAN), 0.4f);  // not a number reads the first entry too
}

TEST_F(EngineTest, EngineBrakeAndPowerGradeScaleTheTorque) {
    work([](CarWork& w) {
        // 4000 revs sit on the breakpoint of 0.8, so the power of 0.5 gives exactly half of it,
        // 0.4.
        w.car.set_f32(car::engine_speed, 4000.0f);
        w.car.set_f32(car::engine_power, 0.5f);
        engine_torque(w);
        EXPECT_EQ(w.record.f32(record::engine_torque), 0.4f);
        EXPECT_EQ(w.record.f32(record::engine_brake), 0.125f);
    });
}

// The throttle moves the result on a straight line from minus the engine brake at 0 to the engine
// torque at 256. At 128, with a brake of 0.2, that is (0.8 + 0.2) * 128 / 256 - 0.2 = 0.3.
TEST(EngineTorques, ThrottleAndWheelTorque) {
    EXPECT_EQ(throttle_torque(0, 256.0f, 0.8f, 0.125f), -0.125f);  // the engine brakes
    EXPECT_EQ(throttle_torque(256, 256.0f, 0.8f, 0.125f), 0.8f);   // full throttle: the engine torque
    EXPECT_EQ(throttle_torque(128, 256.0f, 0.8f, 0.2f), static_cast<float>(1.0 * 128 / 256 - double{0.2f}));
    // Comes to about 0.5 * 200 / 0.01 / 10000 = 1.0; the float 0.01f is widened first so the last
    // bits agree.
    EXPECT_EQ(wheel_torque(10000.0f, 0.5f, 200.0f, 0.01f), static_cast<float>(0.5 * 200.0 / double{0.01f} / 10000.0));
}

TEST_F(EngineTest, PowerShareFollowsGearingAndDriveKind) {
    struct Case {
        std::uint32_t drive;
        std::int32_t gearing;
        float share;
    };
    // The first two cases fit (32 - gearing) / 32, so a gearing of 4 gives 28/32 = 0.875. With
    // drive kind 1 the same gearing gives 0.5 instead.
    for (Case c : {Case{0, 0, 1.0f}, Case{0, 4, 28.0f / 32.0f}, Case{1, 4, 0.5f}}) {
        work([&](CarWork& w) {
            w.car.set_u32(car::drive_kind, c.drive);
            w.car.set_i32(car::gearing, c.gearing);
            w.car.set_f32(car::forward_speed, 0.0f);
            // Written for each case because power_factor scales the torque in place; otherwise the
            // shares would multiply up from case to case.
            w.record.set_f32(record::wheel_torque, 2.0f);
            power_factor(w);
            EXPECT_EQ(w.record.f32(record::power_share), c.share);
            EXPECT_EQ(w.record.f32(record::wheel_torque), 2.0f * c.share);
        });
    }
}

TEST_F(EngineTest, GearCouplingBothWays) {
    work([](CarWork& w) {
        // Neutral changes nothing.
        w.car.set_i32(car::gear, 0);
        w.car.set_f32(car::engine_speed, 1234.0f);
        w.car.set_f32(car::front_wheel_speed, 5.0f);
        // The coupling's two directions: through_gear sets the revs from the wheels, and
        // wheels_from_engine sets the wheels from the revs. In neutral both succeed without
        // writing either speed.
        EXPECT_TRUE(gearing::through_gear(w).ok());
        EXPECT_TRUE(gearing::wheels_from_engine(w).ok());
        EXPECT_EQ(w.car.f32(car::engine_speed), 1234.0f);
        EXPECT_EQ(w.car.f32(car::front_wheel_speed), 5.0f);

        // Front-wheel drive reads the front axle alone; four-wheel drive averages both.
        w.car.set_i32(car::gear, 2);
        // A rear speed unlike the front's tells the two drive kinds apart: 5 / 0.02 = 250 revs
        // from the front alone, against an average of 4 and so 200 revs with four-wheel drive.
        w.car.set_f32(car::rear_wheel_speed, 3.0f);
        ASSERT_TRUE(gearing::through_gear(w).ok());
        EXPECT_EQ(w.car.f32(car::engine_speed), static_cast<float>(5.0 / double{0.02f}));
        w.car.set_u32(car::drive_kind, 1);
        ASSERT_TRUE(gearing::through_gear(w).ok());
        EXPECT_EQ(w.car.f32(car::engine_speed), static_cast<float>(4.0 / double{0.02f}));
        w.car.set_f32(car::engine_speed, 1000.0f);
        ASSERT_TRUE(gearing::wheels_from_engine(w).ok());
        // Gear 2 at 1000 revs gives a wheel speed of about 20, the same on both axles.
        float wheels = static_cast<float>(double{0.02f} * 1000.0);
        EXPECT_EQ(w.car.f32(car::front_wheel_speed), wheels);
        EXPECT_EQ(w.car.f32(car::rear_wheel_speed), wheels);

        // The nearest gears outside the table on either side. The refusal must come before any
        // write, so the engine speed is still the 1000 set above.
        for (std::int32_t bad : {8, -2}) {
            w.car.set_i32(car::gear, bad);
            auto status = gearing::through_gear(w);
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error().text, "a gear outside g_gearRatios (-1 ..= 7)");
            EXPECT_EQ(w.car.f32(car::engine_speed), 1000.0f);
        }
    });
}

TEST_F(EngineTest, FreeWheelsSlowTowardZero) {
    work([](CarWork& w) {
        w.car.set_i32(car::gear, 0);
        w.car.set_u8(car::front_wheels_free, 1);
        w.car.set_u8(car::rear_wheels_free, 1);
        // Less than one step's loss of 0.01, so the speed must stop at 0 and not turn into -0.005.
        w.car.set_f32(car::front_wheel_speed, 0.005f);
        w.car.set_f32(car::rear_wheel_speed, -2.0f);
        ASSERT_TRUE(engine_from_wheels(w).ok());
        EXPECT_EQ(w.car.f32(car::front_wheel_speed), 0.0f);
        EXPECT_EQ(w.car.f32(car::rear_wheel_speed), static_cast<float>(-2.0 + double{0.01f}));
        w.car.set_i32(car::brake, 1);
        ASSERT_TRUE(engine_from_wheels(w).ok());
        // With the brake on, the step takes 1.0 in place of 0.01, not on top of it: about -1.99
        // becomes -0.99.
        EXPECT_EQ(w.car.f32(car::rear_wheel_speed), static_cast<float>(-2.0 + double{0.01f} + 1.0));
    });
}

TEST_F(EngineTest, FreeSpinNeverCrossesZero) {
    work([](CarWork& w) {
        w.car.set_i32(car::gear, 0);
        // A plain subtraction would leave -2.015.
        w.car.set_f32(car::engine_speed, 3.0f);  // less than the drag of 5.015 a step
        w.car.set_i32(car::throttle, 0);
        w.record.set_f32(record::throttle_torque, 0.0f);
        spin_engine_in_neutral(w);
        EXPECT_EQ(w.car.f32(car::engine_speed), 0.0f);

        // In gear with the wheels on the ground nothing spins.
        w.car.set_i32(car::gear, 1);
        w.car.set_f32(car::engine_speed, 3000.0f);
        EXPECT_TRUE(spin_engine_in_air(w).ok());
        EXPECT_EQ(w.car.f32(car::engine_speed), 3000.0f);
        // In the air the engine spins and the wheels follow it.
        w.car.set_u8(car::driven_wheels_free, 1);
        EXPECT_TRUE(spin_engine_in_air(w).ok());
        // The revs are read back rather than predicted, so the wheel check holds whatever the drag
        // takes: the wheels must match the new revs through gear 1's ratio of 0.01.
        float revs = w.car.f32(car::engine_speed);
        EXPECT_LT(revs, 3000.0f);
        EXPECT_EQ(w.car.f32(car::front_wheel_speed), static_cast<float>(double{0.01f} * revs));
    });
}

TEST_F(EngineTest, RevLimiterCutsTheTorqueForFiveSteps) {
    work([](CarWork& w) {
        w.car.set_i32(car::gear, 1);
        w.car.set_i32(car::throttle, 256);
        w.engine.set_f32(sections::engine_parameters::torque_scale, 206.0f);
        // The revs are exactly at the limit, which is enough to start the cut.
        w.car.set_f32(car::engine_speed, 8000.0f);
        ASSERT_TRUE(engine_step(w).ok());
        EXPECT_EQ(w.car.i32(car::rev_cut), 5);
        EXPECT_EQ(w.record.f32(record::engine_torque), 0.0f);
        // Falling below the limit doesn't bring the torque back: the count goes from 5 to 4 and
        // the cut still holds.
        w.car.set_f32(car::engine_speed, 7000.0f);
        ASSERT_TRUE(engine_step(w).ok());
        EXPECT_EQ(w.car.i32(car::rev_cut), 4);
        EXPECT_EQ(w.record.f32(record::engine_torque), 0.0f);
        // Clears the rest of the count by hand instead of running four more steps.
        w.car.set_i32(car::rev_cut, 0);
        ASSERT_TRUE(engine_step(w).ok());
        EXPECT_GT(w.record.f32(record::engine_torque), 0.0f);
        EXPECT_NE(w.record.f32(record::wheel_torque), 0.0f);
        // The second cut is checked at the wheels, where the torque must be 0 although the rev cut
        // is over.
        w.car.set_i32(car::drive_cut, 3);
        ASSERT_TRUE(engine_step(w).ok());
        EXPECT_EQ(w.record.f32(record::wheel_torque), 0.0f);
    });
}

TEST(PhysicsHelpers, TowardZeroStopsAtZero) {
    struct Case {
        float value, amount, result;
    };
    for (Case c : {Case{0.3f, 0.5f, 0.0f}, Case{-0.3f, 0.5f, 0.0f}, Case{0.0f, 7.0f, 0.0f}, Case{2.0f, 0.5f, 1.5f},
                   Case{-2.0f, 0.5f, -1.5f}}) {
        float v = c.value;
        toward_zero(v, c.amount);
        EXPECT_EQ(v, c.result) << c.value << " by " << c.amount;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit needs its own check: a positive
        // value must not end as -0.0.
        EXPECT_FALSE(std::signbit(v) && v == 0.0f && c.value > 0);
    }
    float nan = NAN;
    // NaN has to stay NaN and not be taken for a value that has reached zero.
    toward_zero(nan, 1.0f);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(PhysicsHelpers, WeightedSumsAndDragWork) {
    float acc[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    // The amount added to the four sums fits 2.0 * 3.0 * 0.5 = 3.0, taking 1 to 4 and 4 to 7.
    add_weighted_to_four(2.0f, 3.0f, 1, 0.5f, acc);
    EXPECT_EQ(acc[0], 4.0f);
    EXPECT_EQ(acc[3], 7.0f);
    add_weighted_to_four(2.0f, 3.0f, 0, 0.5f, acc);  // switched off: adds 0
    add_weighted_to_four(2.0f, 3.0f, 1, -0.5f, acc);  // a negative weight adds 0
    EXPECT_EQ(acc[0], 4.0f);
    // Switched off still means adding a product with 0, and NaN times 0 is NaN. An early return
    // for the switched-off case would change this result.
    add_weighted_to_four(NAN, 3.0f, 0, 0.5f, acc);
    EXPECT_TRUE(std::isnan(acc[2]));

    PhysicsConstants constants;
    const float a[2] = {1.0f, 2.0f};
    const float b[2] = {3.0f, 4.0f};
    // The two vectors give 1 * 3 + 2 * 4 = 11, while the factors 2.0 and 0.5 cancel, leaving -11
    // times the 0.01f constant.
    EXPECT_DOUBLE_EQ(drag_work(constants, a, b, 2.0f, 0.5), -11.0 * double{0.01f});
    // Halfway from 0.75 to 1.
    EXPECT_EQ(blend_toward_one(0.75f, 0.5f), 0.875f);
}

}  // namespace
}  // namespace zelk::physics::testing

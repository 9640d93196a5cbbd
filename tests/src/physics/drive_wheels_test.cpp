// The drive wheels step over records built in memory.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/drive_wheels.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

namespace fr = sections::force_readouts;

// The tests set fields in the session's car and record, run one step through drive(), then read
// results back from the car, the record or readouts_. State carries over from one case of a loop
// to the next, so a case must write again whatever the step has changed, above all the wheel
// speeds.
class DriveWheelsTest : public PhysicsTest {
  protected:
    // The factors set to 1.0 drop out of the products, so the expected numbers below can be worked
    // by hand. wheel_response is the exception: its 4.0 appears in the torque test as 100 * 0.01 *
    // 4.
    DriveWheelsTest() {
        work([](CarWork& w) {
            w.record.set_f32(record::wheel_response, 4.0f);
            w.record.set_f32(record::finished_factor, 1.0f);
            w.car.set_f32(car::tyre_grip, 1.0f);
            w.car.set_f32(car::tyre_grip + 4, 1.0f);
        });
    }
    Status drive() {
        // Returns the Status unasserted, so the test of a refused gear can look at the error; the
        // others go through drive_ok().
        return work([&](CarWork& w) { return drive_wheels_step(w, ReadoutsImage(readouts_)); });
    }
    // A failed ASSERT leaves just this helper, not the test that called it, so the expectations
    // after a failed step still run and may fail as well.
    void drive_ok() { ASSERT_TRUE(drive().ok()); }
    // Offsets are bytes into the car's image, which is why the second float of a pair is reached
    // with + 4. Integer fields such as the gear and the handbrake need set() instead, as the two
    // setters store different bit patterns.
    void set_f(std::size_t at, float v) {
        car([&](CarImage c) { c.set_f32(at, v); });
    }
    void set(std::size_t at, std::int32_t v) {
        car([&](CarImage c) { c.set_i32(at, v); });
    }
    float field(std::size_t at) {
        return work([&](CarWork& w) { return w.car.f32(at); });
    }
    float rec(std::size_t at) {
        return work([&](CarWork& w) { return w.record.f32(at); });
    }
    // Front tyre pair (1, 1) on wheel loads of -100 each: a traction of 2.0 before the shares.
    void grip_front() {
        // A load of -100 gives 100 * 0.01 = 1.0, so the two wheels together give 2.0. The step
        // leaves the loads in place: the slip test calls this once and gets the same traction from
        // three steps in a row.
        work([](CarWork& w) {
            w.record.set_f32(record::tyre_pairs_free, 1.0f);
            w.record.set_f32(record::tyre_pairs_free + 4, 1.0f);
            w.record.set_f32(record::body(0) + record::force_y, -100.0f);
            w.record.set_f32(record::body(1) + record::force_y, -100.0f);
        });
    }
    Image<fr::size> readouts_;
};

// The cases fit a ceiling of 20 or the forward speed, whichever is larger: 50 at a standstill
// falls to 20, 35 at a forward speed of 30 falls to 30, and 10 stays. No tyre load is set, so
// traction doesn't disturb the wheel speed.
TEST_F(DriveWheelsTest, SpinLimitAtLowSpeed) {
    struct Case {
        float forward, front, after;
    };
    for (Case c : {Case{0.0f, 50.0f, 20.0f}, Case{20.0f, 25.0f, 20.0f}, Case{30.0f, 35.0f, 30.0f}, Case{0.0f, 10.0f, 10.0f}}) {
        set_f(car::forward_speed, c.forward);
        set_f(car::front_wheel_speed, c.front);
        drive_ok();
        EXPECT_EQ(field(car::front_wheel_speed), c.after) << c.forward << " " << c.front;
    }
}

TEST_F(DriveWheelsTest, RollingCoefficientByDriveKind) {
    struct Case {
        std::uint32_t kind;
        float coefficient;
    };
    for (Case c : {Case{0, 0.0045f}, Case{1, 0.0025f}}) {
        // Gear 0 keeps engine torque out of the result. With no call to grip_front(), the traction
        // read below comes from the rolling part alone.
        car([&](CarImage image) {
            image.set_u32(car::drive_kind, c.kind);
            image.set_f32(car::front_wheel_speed, 10.0f);
            image.set_i32(car::gear, 0);
        });
        work([](CarWork& w) {
            for (std::size_t i = 0; i < 4; ++i) w.record.set_f32(record::wheel_weights + 4 * i, 1.0f);
        });
        drive_ok();
        // Kind 0 gives 4 * 0.0045 = 0.018, then 0.18 at wheel speed 10, then 0.09 after the
        // low-speed share of 0.5; kind 1 gives 0.05. The cast after the product with 10 must stay
        // for the exact comparison, because that is where bits are lost; scaling by 4 or 0.5 is
        // exact.
        float roll = static_cast<float>(4.0 * c.coefficient);
        float traction = static_cast<float>(static_cast<float>(double{roll} * 10.0 * 1.0) * 0.5);
        EXPECT_EQ(readouts_.f32(fr::front_traction), traction) << c.kind;
    }
}

TEST_F(DriveWheelsTest, TorqueReachesTheDrivenAxles) {
    struct Case {
        std::uint32_t kind;
        std::int32_t gear;
        float front, rear;
    };
    // t = 100 * 0.01 * 4 = 4; four-wheel drive halves it per axle, and in neutral gives none.
    for (Case c : {Case{0, 1, 4.0f, 0.0f}, Case{1, 1, 2.0f, 2.0f}, Case{1, 0, 0.0f, 0.0f}}) {
        // Both axles go back to 0 because the step adds to the speed it finds; without this the
        // second case would start from the first one's 4.0. The results also stay below the spin
        // limit of 20.
        car([&](CarImage image) {
            image.set_u32(car::drive_kind, c.kind);
            image.set_i32(car::gear, c.gear);
            image.set_f32(car::front_wheel_speed, 0.0f);
            image.set_f32(car::rear_wheel_speed, 0.0f);
        });
        work([](CarWork& w) {
            w.record.set_f32(record::wheel_torque, 100.0f);
            w.record.set_f32(record::ratio_of(1), 0.01f);
        });
        drive_ok();
        EXPECT_EQ(field(car::front_wheel_speed), c.front) << c.kind << " " << c.gear;
        EXPECT_EQ(field(car::rear_wheel_speed), c.rear) << c.kind << " " << c.gear;
    }
}

TEST_F(DriveWheelsTest, FullHandbrakeLocksSlowAxles) {
    struct Case {
        float front, rear;
        bool locked;
    };
    // Speeds of 0.3 and 0.2 lock and 0.7 and 0.6 don't, so the limit is known to lie between these
    // pairs, not where exactly. The second case asks only that the axles are not both at zero.
    for (Case c : {Case{0.3f, 0.2f, true}, Case{0.7f, 0.6f, false}}) {
        set_f(car::front_wheel_speed, c.front);
        set_f(car::rear_wheel_speed, c.rear);
        set(car::handbrake, 256);
        drive_ok();
        EXPECT_EQ(field(car::front_wheel_speed) == 0.0f && field(car::rear_wheel_speed) == 0.0f, c.locked) << c.front;
    }
}

TEST_F(DriveWheelsTest, LowSpeedShareScalesTheTraction) {
    struct Case {
        float forward, share;
    };
    // The shares fit 0.5 + |forward| / 40, held at 1.0: a speed of 10 gives 0.75 in either
    // direction, 20 just reaches 1.0 and 25 stays there.
    for (Case c : {Case{0.0f, 0.5f}, Case{10.0f, 0.75f}, Case{-10.0f, 0.75f}, Case{20.0f, 1.0f}, Case{25.0f, 1.0f}}) {
        set_f(car::forward_speed, c.forward);
        // Turning the front wheels at the car's own speed leaves no slip at that axle.
        set_f(car::front_wheel_speed, c.forward);
        drive_ok();
        EXPECT_EQ(rec(record::low_speed_share), c.share) << c.forward;
    }
}

TEST_F(DriveWheelsTest, SlipUnderTheTractionIsAppliedWholeALargerOneCut) {
    grip_front();  // traction 2.0 * low-speed share 0.5 = 1.0 at a standstill
    struct Case {
        float front, applied, after;
    };
    // The numbers fit a wanted push of a quarter of the slip, with the wheels losing three times
    // what is applied. A slip of 2.0 wants 0.5 and leaves 2.0 - 1.5 = 0.5; a slip of 8.0 wants
    // 2.0, is cut to the traction of 1.0 and leaves 8.0 - 3.0 = 5.0.
    for (Case c : {Case{2.0f, 0.5f, 0.5f}, Case{8.0f, 1.0f, 5.0f}, Case{-2.0f, -0.5f, -0.5f}}) {
        set_f(car::front_wheel_speed, c.front);
        drive_ok();
        EXPECT_EQ(readouts_.f32(fr::front_traction), 1.0f);
        EXPECT_EQ(readouts_.f32(fr::front_applied), c.applied) << c.front;
        EXPECT_EQ(field(car::front_wheel_speed), c.after) << c.front;
        // An applied 0.5 becomes a force of about 0.5 / 0.01 * 0.5 = 25. Widening 0.01f, rather
        // than writing 0.01, keeps the float's own error in the divisor, which the exact
        // comparison needs.
        EXPECT_EQ(rec(record::body(record::length_first) + record::force_z), static_cast<float>(c.applied / double{0.01f} * 0.5));
    }
}

TEST_F(DriveWheelsTest, ReverseWhileRollingForwardCapsTheSlips) {
    car([](CarImage c) {
        c.set_i32(car::gear, -1);
        c.set_f32(car::forward_speed, 5.0f);
        c.set_f32(car::front_wheel_speed, -10.0f);
    });
    drive_ok();
    EXPECT_EQ(readouts_.f32(fr::front_slip), 2.0f);
    // The rear wheels stand still under a car moving at 5.0, a slip of 5.0 that the reverse gear
    // caps at 2.0. The same speeds in gear 1 show the full 5.0 below.
    EXPECT_EQ(readouts_.f32(fr::rear_slip), 2.0f);
    set(car::gear, 1);
    set_f(car::front_wheel_speed, -10.0f);
    drive_ok();
    EXPECT_EQ(readouts_.f32(fr::rear_slip), 5.0f);
}

// With the driven wheels off the ground even the spin limit is skipped: 50 stays, though the limit
// at this forward speed would be 20. The slip is still measured as 50 - 5 = 45.
TEST_F(DriveWheelsTest, FreeDrivenWheelsOnlyShareAndMeasure) {
    car([](CarImage c) {
        c.set_u8(car::driven_wheels_free, 1);
        c.set_f32(car::front_wheel_speed, 50.0f);
        c.set_f32(car::forward_speed, 5.0f);
        c.set_f32(car::orientation_156, 0.5f);
    });
    // The loads are set so that an applied force of 0 below can't be put down to missing traction.
    grip_front();
    drive_ok();
    EXPECT_EQ(field(car::front_wheel_speed), 50.0f);
    EXPECT_EQ(field(car::forward_slip), 45.0f);
    // This matches the 0.5 put in orientation_156. The low-speed share at a forward speed of 5
    // would be 0.625, so the two can't be mistaken for each other.
    EXPECT_EQ(rec(record::grip_shares), 0.5f);
    EXPECT_EQ(readouts_.f32(fr::front_applied), 0.0f);
    EXPECT_EQ(readouts_.f32(fr::front_slip), 0.0f);
}

// The sideways grip takes the sliding out of the car: its force pushes against the sideways
// speed, whichever way the car slides, and the yaw couple of the turning step rides on it.
TEST_F(DriveWheelsTest, SidewaysGripAndTheYawCouple) {
    for (const float slide : {0.5f, -0.5f}) {
        SCOPED_TRACE(slide);
        // Equal wheel and forward speeds leave the front axle no lengthwise slip, and 30 is above
        // the speed where the low-speed share reaches 1.0.
        car([slide](CarImage c) {
            c.set_f32(car::side_velocity, slide);
            c.set_f32(car::forward_speed, 30.0f);
            c.set_f32(car::front_wheel_speed, 30.0f);
        });
        work([](CarWork& w) {
            w.record.set_f32(record::wheel_weights, 1.0f);
            w.record.set_f32(record::body(0) + record::force_y, -100.0f);  // R = 100 * 0.01 = 1.0
            w.record.set_f32(record::centre_height, 0.4f);
            // Set again on each pass, because the step uses the couple up and leaves 0 in its
            // place, as checked below.
            w.record.set_f32(record::body(record::front_couple) + record::force_x, 8.0f);
        });
        drive_ok();
        // The sideways speed (0.5) is under the grip: all of it is taken.
        EXPECT_EQ(readouts_.f32(fr::side_grip_used), -slide);
        // A slide of 0.5 gives about -0.5 / 0.01 * 0.25 = -12.5 for this record, and a slide of
        // -0.5 gives 12.5.
        const float side = static_cast<float>(-slide / double{0.01f} * 0.25);
        EXPECT_EQ(body_field(record::side_first + 2, record::force_x), side);
        // Half of the couple of 8.0 is added with the same sign whichever way the car slides:
        // -12.5 + 4 = -8.5 in one pass, 12.5 + 4 = 16.5 in the other.
        EXPECT_EQ(body_field(record::side_first, record::force_x), static_cast<float>(side + 4.0));
        EXPECT_EQ(body_field(record::front_couple, record::force_x), 0.0f);
        EXPECT_EQ(rec(record::side_force_height), 0.4f);
        EXPECT_EQ(rec(record::rolling_copy), 1.0f);
        EXPECT_EQ(field(car::side_velocity), slide) << "the step leaves the sideways speed to the contacts";
    }
}

TEST_F(DriveWheelsTest, StartHoldStopsTheAxles) {
    set(car::start_clock, 500);
    set_f(car::front_wheel_speed, 5.0f);
    drive_ok();
    EXPECT_EQ(field(car::front_wheel_speed), 0.0f);
    // The test doesn't touch the start clock again, so the changed game mode is what lets the
    // axles turn.
    set_game_mode(mode_simulation);
    set_f(car::front_wheel_speed, 5.0f);
    drive_ok();
    EXPECT_NE(field(car::front_wheel_speed), 0.0f);
}

TEST_F(DriveWheelsTest, GearOutsideTheTableEndsTheStep) {
    set(car::gear, 8);
    auto status = drive();
    // The step must have failed before error() is read, hence an ASSERT and not an EXPECT.
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a gear outside g_gearRatios (-1 ..= 7)");
}

TEST_F(DriveWheelsTest, DirectedRoundingChangesTheLastBits) {
    grip_front();
    // Each run writes the same three speeds first, since the step before it has changed the wheel
    // speed. The values have no exact binary form, which gives the rounding mode low bits to act
    // on.
    auto run = [&](int mode) {
        set_mode(mode);
        car([](CarImage c) {
            c.set_f32(car::forward_speed, 3.3f);
            c.set_f32(car::front_wheel_speed, 7.7f);
            c.set_f32(car::side_velocity, 0.37f);
        });
        // EXPECT is required here: ASSERT returns without a value, which a lambda that returns an
        // array can't do.
        EXPECT_TRUE(drive().ok());
        return std::array<float, 2>{field(car::front_wheel_speed), field(car::skid_amount)};
    };
    auto down = run(1);
    auto up = run(2);
    // The wheel speed may come out equal in both modes; the arrays must still differ somewhere, be
    // it in the skid amount.
    EXPECT_LE(down[0], up[0]);
    EXPECT_NE(down, up);
}

}  // namespace
}  // namespace zelk::physics::testing

// The turning step over a car record built in memory.
#include <gtest/gtest.h>

#include "physics/turn_rate.hpp"
#include "physics_fixture.hpp"
#include "scene/engine_tables_fill.hpp"

namespace zelk::physics::testing {
namespace {

// Runs turn_rate on a car record whose factors are mostly 1, so that the expected terms can be
// worked out by hand. A test sets speeds and a steering angle, calls turn() and reads the terms,
// the yaw spin and the forces of the front and rear couple. The record and remainder_ carry over
// between turns, so a test that turns twice sees the first turn's results unless it writes the
// fields again. Expected values repeat the double arithmetic and the rounding to float step by
// step, because most comparisons are exact.
class TurnRateTest : public PhysicsTest {
  protected:
    TurnRateTest() {
        // Has to come before the first turn, which looks up the steering angle's sine in these
        // tables.
        scene::build_engine_tables(session());
        work([](CarWork& w) {
            // Differs from the 2.5 between the wheels set below, so a term divided by the wrong
            // length would not match.
            w.record.set_f32(record::wheelbase, 2.4f);
            w.record.set_f32(record::slide_gain, 1.0f);
            w.record.set_f32(record::grip_limit_factor, 1.0f);
            w.record.set_f32(record::grip_factors, 1.0f);
            w.car.set_u32(car::drive_kind, 2);  // neither throttle term
            w.car.set_f32(car::wheel_z, 1.2f);
            // Twelve bytes on is the fourth wheel, a rear one. The unequal distances keep a mix-up
            // of front and rear from passing unseen.
            w.car.set_f32(car::wheel_z + 12, -1.3f);
        });
    }
    void turn() {
        // The handle stays open for the whole call, since the payload is made from its data
        // pointer.
        auto tables = session::read(session().engine_tables);
        work([&](CarWork& w) { turn_rate(w, engine_tables::Payload(tables->data(), engine_tables::payload_size), remainder_); });
    }
    float field(std::size_t at) {
        return work([&](CarWork& w) { return w.car.f32(at); });
    }
    // A steering angle whose sine entry is positive.
    void steer(std::uint32_t angle = 0x04000000u) {
        car([&](CarImage c) { c.set_u32(car::steer_trimmed, angle); });
    }
    // What is left of the way to the wanted spin. The turn reads and writes it, and without
    // contact it stays as it was.
    float remainder_ = 0.0f;
};

TEST_F(TurnRateTest, SteeringTermNeedsSpeedAndTurningFrontWheels) {
    steer();
    // A marker: at speed 0 the turn must leave the limit unwritten, so 7.0 has to survive.
    work([](CarWork& w) { w.record.set_f32(record::yaw_grip_limit, 7.0f); });
    turn();
    EXPECT_EQ(field(car::steering_term), 0.0f);  // at speed 0: no term and no grip limit
    EXPECT_EQ(work([](CarWork& w) { return w.record.f32(record::yaw_grip_limit); }), 7.0f);

    car([](CarImage c) {
        c.set_f32(car::forward_speed, 5.0f);
        // The car moves but its front wheels are nearly stopped, as when locked, and that alone
        // keeps the term at 0.
        c.set_f32(car::front_wheel_speed, 0.5f);
    });
    turn();
    EXPECT_EQ(field(car::steering_term), 0.0f);  // the front wheels hardly turn
    car([](CarImage c) { c.set_f32(car::front_wheel_speed, 5.0f); });
    turn();
    // Entry 64 is the angle's top twelve bits: 0x04000000 >> 20 = 64, or 1/64 of a turn.
    float sine = engine_tables::sine_entry(
        engine_tables::Payload(session::read(session().engine_tables)->data(), engine_tables::payload_size), 64);
    EXPECT_EQ(field(car::steering_term), static_cast<float>(5.0 * sine / double{2.4f}));
}

TEST_F(TurnRateTest, YawSpinMovesATenthTowardTheWantedSpin) {
    // Slide term alone: -(128 / 256 * -40) * 0.05 * 1 = 1.0.
    car([](CarImage c) { c.set_f32(car::side_speed, -40.0f); });
    turn();
    EXPECT_EQ(field(car::wanted_yaw_spin), static_cast<float>(20.0 * double{0.05f}));
    float wanted = field(car::wanted_yaw_spin);
    // The spin starts at 0 and 1.0 is wanted, so the rest is -1.0; moved 0.1 toward zero it is
    // -0.9, and the new spin is -0.9 + 1.0 = 0.1.
    float rest = static_cast<float>(0.0 - wanted);
    rest = static_cast<float>(rest + double{0.1f});
    EXPECT_EQ(remainder_, rest);
    EXPECT_NEAR(remainder_, -0.9f, 1e-6);
    float spin = static_cast<float>(double{rest} + wanted);
    EXPECT_EQ(field(car::yaw_spin), spin);
    // 0.1 / 0.01 * 0.5 / 0.75 is about 6.67. Divided by each axle's distance it gives about 5.56
    // in front and -5.13 behind, opposite forces that turn the car.
    float couple = static_cast<float>(double{spin} / double{0.01f} * 0.5 / double{0.75f});
    EXPECT_EQ(body_field(record::front_couple, record::force_x), static_cast<float>(couple / double{1.2f}));
    EXPECT_EQ(body_field(record::rear_couple, record::force_x), static_cast<float>(couple / double{-1.3f}));
    EXPECT_EQ(body_field(record::rear_couple, record::point_z), -1.3f);
}

TEST_F(TurnRateTest, SlideTermHalvesOnlyAgainstTheSteering) {
    steer();
    car([](CarImage c) {
        c.set_f32(car::forward_speed, 10.0f);
        c.set_f32(car::front_wheel_speed, 10.0f);
        c.set_f32(car::side_speed, 4.0f);  // slide term negative, steering positive
    });
    turn();
    // -(0.5 * 4) * 0.05 = -0.1, against the positive steering term, so half of it, -0.05, is left.
    // With the side speed reversed both terms are positive and the full 0.1 stays.
    float full = static_cast<float>(-(128.0 / 256.0 * 4.0) * double{0.05f});
    EXPECT_EQ(field(car::slide_term), static_cast<float>(full * 0.5));
    car([](CarImage c) { c.set_f32(car::side_speed, -4.0f); });
    turn();
    EXPECT_EQ(field(car::slide_term), -full);
}

TEST_F(TurnRateTest, HandlingModesScaleTheTerms) {
    struct Case {
        std::uint32_t kind;
        std::uint8_t mode;
        std::size_t term;
        float factor;
    };
    for (Case c : {Case{0, 1, car::steering_term, 0.4f}, Case{1, 1, car::steering_term, 0.5f},
                   Case{0, 2, car::slide_term, 1.6f}, Case{1, 2, car::slide_term, 2.4f}}) {
        steer();
        car([&](CarImage image) {
            image.set_u32(car::drive_kind, c.kind);
            image.set_f32(car::forward_speed, 10.0f);
            image.set_f32(car::front_wheel_speed, 10.0f);
            // Gives a slide term of the same sign as the steering, so the halving against the
            // steering stays out of the measured factor.
            image.set_f32(car::side_speed, -4.0f);
            // Put back to 0 because the case before leaves its mode in the record; the plain turn
            // is the measure for the scaled one.
            image.set_u8(car::handling_mode, 0);
        });
        turn();
        float plain = field(c.term);
        car([&](CarImage image) { image.set_u8(car::handling_mode, c.mode); });
        turn();
        EXPECT_EQ(field(c.term), static_cast<float>(double{plain} * c.factor)) << c.kind << " " << int{c.mode};
    }
}

TEST_F(TurnRateTest, NoContactKeepsTheSpinAndTheCouplePoints) {
    car([](CarImage c) {
        c.set_f32(car::side_speed, -40.0f);
        c.set_u8(car::no_contact, 1);
        c.set_f32(car::yaw_spin, 0.25f);
    });
    work([](CarWork& w) {
        w.record.set_f32(record::body(record::front_couple) + record::force_x, 3.0f);
        // Markers for the two fates of a couple without contact: the force is cleared to 0 while
        // its point keeps 9.0.
        w.record.set_f32(record::body(record::front_couple) + record::point_z, 9.0f);
    });
    remainder_ = 0.5f;
    turn();
    EXPECT_EQ(field(car::yaw_spin), 0.25f);
    EXPECT_EQ(remainder_, 0.5f);
    EXPECT_EQ(body_field(record::front_couple, record::force_x), 0.0f);
    EXPECT_EQ(body_field(record::front_couple, record::point_z), 9.0f);
}

TEST_F(TurnRateTest, SteeringAssistScalesTheSteeringAngle) {
    // 22.5 degrees at speed 30 would give about 30 * 0.38 / 2.4 = 4.8, enough to run into the grip
    // limit, which is where the assist acts.
    steer(0x10000000u);  // a large steer
    car([](CarImage c) {
        c.set_f32(car::forward_speed, 30.0f);
        c.set_f32(car::front_wheel_speed, 30.0f);
        c.set_i32(car::steer_angle, 1000000);
        c.set_u8(car::assist_byte, 0x10);
    });
    turn();
    work([](CarWork& w) {
        float q = w.record.f32(record::yaw_grip_limit);
        EXPECT_EQ(w.car.f32(car::steering_term), q);  // clamped to the grip limit
        std::int32_t angle = w.car.i32(car::steer_angle);
        EXPECT_GT(angle, 0);
        EXPECT_LT(angle, 1000000);
    });
    // Without the assist bit the angle stays.
    car([](CarImage c) {
        // Written again because the assisted turn has already made it smaller.
        c.set_i32(car::steer_angle, 1000000);
        c.set_u8(car::assist_byte, 0);
    });
    turn();
    EXPECT_EQ(work([](CarWork& w) { return w.car.i32(car::steer_angle); }), 1000000);
}

}  // namespace
}  // namespace zelk::physics::testing

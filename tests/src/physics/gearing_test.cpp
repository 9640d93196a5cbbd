// The gearbox, driven step by step the way the physics step drives it.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/gearing.hpp"
#include "physics/car_figures.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

// The specs must be loaded before the ratios are filled, because the gearing number and the
// highest engine speed are read from the car. Most tests then set one state and run single steps;
// inputs_ stays as set, so a request counts as held from step to step.
class GearboxTest : public PhysicsTest {
  protected:
    GearboxTest() {
        work([&](CarWork& w) {
            EXPECT_TRUE(load_car_specs(SpecTable(session().tables.car_list), w).ok());
            EXPECT_TRUE(fill_gear_ratios(w.car.i32(car::gearing), w, w.car.f32(car::engine_speed_max)).ok());
        });
    }
    Status shift() {
        return work([](CarWork& w) { return gearing::shift_step(w); });
    }
    // ASSERT leaves only this helper, so after a failure the test itself carries on.
    void shift_ok() { ASSERT_TRUE(shift().ok()); }
    std::int32_t gear() {
        return work([](CarWork& w) { return w.car.i32(car::gear); });
    }
    void set(std::size_t at, std::int32_t value) {
        car([&](CarImage c) { c.set_i32(at, value); });
    }
    void set_f(std::size_t at, float value) {
        car([&](CarImage c) { c.set_f32(at, value); });
    }
    void set_byte(std::size_t at, std::uint8_t value) {
        car([&](CarImage c) { c.set_u8(at, value); });
    }
    float read_f(std::size_t at) {
        return work([&](CarWork& w) { return w.car.f32(at); });
    }
    std::int32_t read(std::size_t at) {
        return work([&](CarWork& w) { return w.car.i32(at); });
    }
    // A ratio is wheel speed per engine speed: speed / ratio(g) gives the revs in gear g. Tests
    // multiply by it to get the speed that stands for chosen revs.
    float ratio(int g) {
        return work([&](CarWork& w) { return w.record.f32(record::ratio_of(g)); });
    }
};

TEST_F(GearboxTest, HeldBeforeTheStartDecaysTheEngine) {
    set(car::start_clock, 799);
    set_f(car::engine_speed, 5000.0f);
    inputs_.gear_up = 1;
    shift_ok();
    EXPECT_EQ(gear(), 0);
    // The factor is a float widened to double and the product is rounded once, which an exact
    // comparison depends on.
    EXPECT_EQ(read_f(car::engine_speed), static_cast<float>(5000.0 * double{0.95f}));
    // The simulation mode has no start hold.
    set_game_mode(mode_simulation);
    // The clock and the held request are unchanged, so the mode alone lets the shift through.
    shift_ok();
    EXPECT_EQ(gear(), 1);
}

TEST_F(GearboxTest, ManualGearDownGoesToNeutralThenReverse) {
    set(car::gear, 1);
    inputs_.gear_down = 1;
    shift_ok();
    EXPECT_EQ(gear(), 0);
    EXPECT_EQ(read(car::shift_delay), 20);
    EXPECT_EQ(read(car::drive_cut), 5);
    // The step that brings the delay from 1 to 0 does not shift yet; the request, still held, is
    // taken on the 21st step.
    for (int step = 0; step < 20; ++step) {
        shift_ok();
        ASSERT_EQ(gear(), 0) << step;  // the request waits out the delay
    }
    EXPECT_EQ(read(car::shift_delay), 0);
    shift_ok();
    EXPECT_EQ(gear(), -1);
}

TEST_F(GearboxTest, RequestsUpShiftSkipsUnusableGears) {
    set(car::gear, 2);
    set(car::gear_bits, 1 << 4);  // gear 3
    inputs_.gear_up = 1;
    shift_ok();
    // The bit of a gear is gear + 1, so bit 4 marks gear 3 and the shift from 2 lands in 4.
    EXPECT_EQ(gear(), 4);
    // After a shift by request the engine takes its speed from the wheels through the new gear.
    EXPECT_EQ(read_f(car::engine_speed), static_cast<float>(double{read_f(car::front_wheel_speed)} / ratio(4)));
}

TEST_F(GearboxTest, DownShiftPastTheHighestRevs) {
    struct Case {
        std::uint8_t kind;
        std::int32_t gear_after;
        std::uint8_t clutch;
    };
    // The requests mode goes back up and stays in gear; the pedal mode ends in neutral.
    for (Case c : {Case{0, 3, 1}, Case{2, 0, 0}}) {
        // Gear, delay and drive cut are set again in each round, because the first round leaves a
        // delay of 20 that would swallow the second shift.
        set_byte(car::gearbox_kind, c.kind);
        set(car::gear, 3);
        set(car::shift_delay, 0);
        set(car::drive_cut, 0);
        set_f(car::forward_speed, 0.0f);
        // 3500 is under the limit of 4000 set below, so it is the change down that goes past it.
        set_f(car::engine_speed, 3500.0f);
        work([](CarWork& w) { w.record.set_f32(record::highest_revs, 4000.0f); });
        // The pedal mode needs no request: it chooses the down shift itself.
        inputs_.gear_down = c.kind == 0 ? 1 : 0;
        shift_ok();
        EXPECT_EQ(gear(), c.gear_after) << int{c.kind};
        EXPECT_EQ(read(car::shift_delay), 20) << int{c.kind};
        EXPECT_EQ(work([](CarWork& w) { return w.car.u8(car::clutch); }), c.clutch) << int{c.kind};
        EXPECT_EQ(read(car::drive_cut), c.kind == 0 ? 0 : 5) << int{c.kind};
    }
}

TEST_F(GearboxTest, PedalModeEngagesOnlyAboveNinetyFivePercent) {
    set_byte(car::gearbox_kind, 2);
    // The limit is 0.95 * 8500 = 8075, so 8070 stays in neutral and 8100 below engages first.
    set_f(car::engine_speed, 8070.0f);  // under 0.95 * 8500
    shift_ok();
    EXPECT_EQ(gear(), 0);
    set_f(car::engine_speed, 8100.0f);
    set_byte(car::clutch, 2);
    shift_ok();
    EXPECT_EQ(gear(), 1);
    // Braking at a standstill in first takes reverse.
    set(car::shift_delay, 0);
    set(car::brake, 1);
    set_f(car::engine_speed, 4000.0f);
    set_f(car::forward_speed, 0.0f);
    // One step goes from first straight to reverse, without the stop in neutral that a manual gear
    // down makes. The delay left by engaging first had to be cleared for it.
    shift_ok();
    EXPECT_EQ(gear(), -1);
}

TEST_F(GearboxTest, PedalUpShiftDoesNotSkipUnusableGears) {
    set_byte(car::gearbox_kind, 2);
    set(car::gear, 2);
    set(car::gear_bits, 1 << 4);
    set_f(car::engine_speed, 8000.0f);
    // Through gear 2 this speed gives 8400 revs, and 8400 / 8500 is about 0.988.
    set_f(car::forward_speed, 8400.0f * ratio(2));  // revs fraction through gear 2 above 0.95
    shift_ok();
    // Gear 3 is taken although its bit is set, where a shift by request would go on to 4.
    EXPECT_EQ(gear(), 3);
}

TEST_F(GearboxTest, EngageForwardNeverChoosesSeventh) {
    set_f(car::engine_speed, 2000.0f);
    set_f(car::forward_speed, 1.0e6f);  // every gear over-revs
    work([](CarWork& w) {
        // ASSERT returns from the lambda only, which is enough here because all the checks that
        // follow are inside it.
        ASSERT_TRUE(gearing::engage_forward(w, 100.0f, 0.95f).ok());
        EXPECT_EQ(w.car.i32(car::gear), 6);
        // The last gear tried takes the blended engine speed and the change settles.
        float e = static_cast<float>(1.0e6 / double{w.record.f32(record::ratio_of(6))});
        // The engine keeps 99 parts in 100 of its old speed and takes one from the gear's. e is
        // rounded to float first, and the exact comparison needs that same rounding.
        EXPECT_EQ(w.car.f32(car::engine_speed), static_cast<float>(e + double{0.99f} * (2000.0 - e)));
        EXPECT_EQ(w.car.i32(car::shift_delay), 20);
        // The record holds the engine speed from before the blend.
        EXPECT_EQ(w.record.f32(record::engage_revs), 2000.0f);
        EXPECT_EQ(w.record.f32(record::engage_full), 100.0f);
    });
}

TEST_F(GearboxTest, EngageForwardPicksTheFirstGearUnderTheUpShift) {
    set_f(car::engine_speed, 1000.0f);
    float first = ratio(1);
    // First gear would turn at 8400 of 8500 revs, about 0.988 and over the 0.95 passed in, so the
    // search moves on to second.
    set_f(car::forward_speed, 8400.0f * first);  // first gear is over the up-shift fraction
    work([](CarWork& w) {
        ASSERT_TRUE(gearing::engage_forward(w, 100.0f, 0.95f).ok());
        EXPECT_EQ(w.car.i32(car::gear), 2);
    });
}

TEST_F(GearboxTest, DelayIgnoresRequestsAndCountsDown) {
    set(car::gear, 2);
    set(car::shift_delay, 3);
    inputs_.gear_up = 1;
    shift_ok();
    EXPECT_EQ(gear(), 2);
    // The step still counts the delay down, from 3 to 2, while the held request has no effect.
    EXPECT_EQ(read(car::shift_delay), 2);
}

TEST_F(GearboxTest, AutomaticChoiceJudgesUpOnSpeedAndDownOnRevs) {
    set_byte(car::gearbox_kind, 1);
    set(car::gear, 3);
    // 8200 / 8500 is about 0.965, enough for an up shift. Calling auto_choice directly leaves gear
    // and delay alone, so the three choices can follow one another.
    set_f(car::forward_speed, 8200.0f * ratio(3));
    set_f(car::engine_speed, 1000.0f);  // low revs, but the speed through gear 3 is high
    EXPECT_EQ(work([](CarWork& w) { return *gearing::auto_choice(w, 0, 0); }), gearing::Decision::Up);
    set_f(car::forward_speed, 0.0f);
    set_f(car::engine_speed, 3000.0f);
    EXPECT_EQ(work([](CarWork& w) { return *gearing::auto_choice(w, 0, 0); }), gearing::Decision::Down);
    // The values that just gave Down are kept, so the change to Keep is due to the missing contact
    // alone.
    set_byte(car::no_contact, 1);
    EXPECT_EQ(work([](CarWork& w) { return *gearing::auto_choice(w, 0, 0); }), gearing::Decision::Keep);
}

TEST_F(GearboxTest, DirectSelection) {
    set(car::keys, 3 << 8);
    set_f(car::engine_speed, 2000.0f);
    shift_ok();
    EXPECT_EQ(gear(), 3);
    // Here the wheels follow the engine, the reverse of a shift by request, where the engine
    // follows the wheels.
    EXPECT_EQ(read_f(car::front_wheel_speed), static_cast<float>(double{ratio(3)} * 2000.0));
    EXPECT_EQ(read(car::shift_delay), 0);  // direct selection sets no delays
    // A fully worn engine selects neutral.
    set_f(car::engine_wear, 100.0f);
    // The keys still ask for gear 3; full wear overrides them.
    shift_ok();
    EXPECT_EQ(gear(), 0);
}

TEST_F(GearboxTest, ReverseSelectionBitPastTheWordIsRefused) {
    set(car::keys, 0xD << 8);  // -3
    set(car::gear, 2);
    // The bit for gear -3 would be -3 + 1 = -2, which no dword holds, so the step is refused
    // instead of shifting by it.
    auto status = shift();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a bit past g_carGearBits' dword (gear + 1 past 31)");
}

TEST(RevsAfterShift, NanCountsAsBelow) {
    EXPECT_TRUE(gearing::revs_after_shift(0.5f, 0.02f, 0.01f, 1.5f).below);
    EXPECT_FALSE(gearing::revs_after_shift(0.5f, 0.02f, 0.01f, 0.9f).below);
    // An ordered comparison with NaN is false, so turning the comparison round in revs_after_shift
    // would change these two results while the two above still passed.
    EXPECT_TRUE(gearing::revs_after_shift(NAN, 0.02f, 0.01f, 0.9f).below);
    EXPECT_TRUE(gearing::revs_after_shift(0.5f, 0.02f, 0.01f, NAN).below);
}

}  // namespace
}  // namespace zelk::physics::testing

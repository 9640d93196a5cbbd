// The dyno's drive at one speed, and the page's measurement of a car over its gears, on a session
// whose current car, gear ratios, torque curve and engine parameters the test writes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <stdexcept>

#include "dev_window/pages/dyno.hpp"
#include "dev_window/pages/dyno_page.hpp"
#include "page_frame.hpp"
#include "physics/layout.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::dev_window {
namespace {

namespace dc = physics::car;
namespace dr = physics::record;
namespace dep = sections::engine_parameters;
using dyno::DynoPoint;

// A front-wheel-drive car whose gear g has the ratio g / 2 (the engine turns at speed / ratio),
// neutral 0.75, a flat torque curve and a limit of 100.
class Dyno : public ::testing::Test {
  protected:
    // Each record is written through its own handle, and all are released before the test body
    // runs. A test that sets no gear runs in gear 3, ratio 1.5, where speed 30 would turn the
    // engine at 20.
    void SetUp() override {
        {
            auto car = session->current_car.write();
            car->set_f32(dc::engine_speed_max, 100.0f);
            car->set_f32(dc::engine_power, 2.0f);
            car->set_i32(dc::gear, 3);
            car->set_i32(dc::gearing, 2);
        }
        {
            auto record = session::physics_record_mut(*session);
            // The ratio table runs from gear -1, reverse with a negative ratio, to gear 7. Gears
            // -2 and 8 are the first ones outside it.
            record->set_f32(dr::ratio_of(-1), -0.25f);
            for (int g = 0; g <= 7; ++g) record->set_f32(dr::ratio_of(g), g == 0 ? 0.75f : 0.5f * static_cast<float>(g));
            // With the same torque at every point, a change of drive in a test cannot come from
            // another place on the curve.
            for (std::size_t k = 0; k < dr::torque_points; ++k) record->set_f32(dr::torque_curve + 4 * k, 0.8f);
            record->set_u32(dr::gear_count, 5);
        }
        auto engine = session->engine_parameters.write();
        engine->set_f32(dep::torque_scale, 3.0f);
        engine->set_f32(dep::upshift, 0.9f);
        engine->set_f32(dep::downshift_revs, 0.5f);
        engine->set_f32(dep::downshift_braking, 0.3f);
    }
    // The handle ends with the statement, so drive_at can take the car straight afterwards.
    void set_gear(std::int32_t gear) { session->current_car.write()->set_i32(dc::gear, gear); }
    // This is not a pure query: drive_at leaves its throttle and speeds in the session. Tests that
    // need the old words back wrap it in KeptWords.
    DynoPoint at(float v) { return dyno::drive_at(*session, v); }

    // The words a measurement may change, as bits.
    std::vector<std::uint32_t> kept_words() {
        // Floats are compared as bits, so a restored word must be exact and not merely close.
        std::vector<std::uint32_t> words;
        {
            auto car = session->current_car.read();
            for (std::size_t at : {dc::gear, dc::throttle, dc::forward_speed, dc::front_wheel_speed, dc::rear_wheel_speed,
                                   dc::engine_speed})
                words.push_back(car->u32(at));
        }
        auto record = session::physics_record_ref(*session);
        for (std::size_t k = 0; k < 5; ++k) words.push_back(record->u32(dr::throttle_torque + 4 * k));
        return words;
    }
    // Gives every kept word except the gear a value of its own, so that a word left unrestored or
    // put back in the wrong place shows up. The gear stays as SetUp or the test left it.
    void unsettle() {
        auto car = session->current_car.write();
        car->set_i32(dc::throttle, 17);
        car->set_f32(dc::forward_speed, 1.5f);
        car->set_f32(dc::front_wheel_speed, 2.5f);
        car->set_f32(dc::rear_wheel_speed, 3.5f);
        car->set_f32(dc::engine_speed, 12.0f);
        auto record = session::physics_record_mut(*session);
        for (std::size_t k = 0; k < 5; ++k) record->set_f32(dr::throttle_torque + 4 * k, 9.0f + static_cast<float>(k));
    }

    std::unique_ptr<Session> session = session::build_session();
};

TEST_F(Dyno, AGearOutsideTheTableGivesNone) {
    for (const std::int32_t gear : {8, -2, 100}) {
        set_gear(gear);
        EXPECT_EQ(at(10.0f).valid, 0u) << gear;
        // The wheel speed is written before the gear is rejected, so even an invalid point changes
        // the car.
        EXPECT_EQ(session->current_car.read()->f32(dc::front_wheel_speed), 10.0f) << "the speeds are still set";
    }
}

TEST_F(Dyno, TheLimitItselfGivesNoneAndJustBelowAFractionJustBelowOne) {
    set_gear(1);  // ratio 0.5: speed 50 is exactly 100
    EXPECT_EQ(at(50.0f).valid, 0u);
    // The largest float below 50. Dividing by 0.5 is exact, so the engine speed stays just under
    // 100 instead of rounding up to it.
    const DynoPoint below = at(std::nextafter(50.0f, 0.0f));
    ASSERT_EQ(below.valid, 1u);
    EXPECT_LT(below.fraction, 1.0f);
    EXPECT_GT(below.fraction, 0.9999f);
    EXPECT_GT(below.drive, 0.0f);
}

TEST_F(Dyno, ADriveCutGivesAValidDriveOfNothing) {
    // With the drive cut the point is still valid and its drive is zero, unlike a speed over the
    // limit, which gives no valid point.
    session->current_car.write()->set_i32(dc::drive_cut, 3);
    const DynoPoint p = at(5.0f);
    EXPECT_EQ(p.valid, 1u);
    EXPECT_EQ(p.drive, 0.0f);
}

TEST_F(Dyno, SpeedNaughtInAForwardGearIsTheFractionNaught) {
    const DynoPoint p = at(0.0f);
    EXPECT_EQ(p.valid, 1u);
    EXPECT_EQ(p.fraction, 0.0f);
    // SetUp writes no throttle, so the 256 comes from drive_at itself.
    EXPECT_EQ(session->current_car.read()->i32(dc::throttle), 256) << "full throttle";
}

TEST_F(Dyno, NeutralKeepsTheEngineSpeedAndTakesTheNeutralSlot) {
    set_gear(0);
    session->current_car.write()->set_f32(dc::engine_speed, 40.0f);
    const DynoPoint first = at(20.0f);
    ASSERT_EQ(first.valid, 1u);
    // In neutral the fraction is the engine's own speed over the limit, 40 / 100. Road speed 20
    // over ratio 0.75 would give about 0.27.
    EXPECT_EQ(first.fraction, 0.4f);
    EXPECT_EQ(session->current_car.read()->f32(dc::engine_speed), 40.0f);
    // Only the neutral slot (word 445) moves the drive.
    session::physics_record_mut(*session)->set_f32(dr::ratio_of(1), 9.0f);
    EXPECT_EQ(at(20.0f).drive, first.drive);
    // The drive goes with the inverse of the ratio: from 0.75 to 1.5 is twice the ratio and half
    // the drive.
    session::physics_record_mut(*session)->set_f32(dr::ratio_of(0), 1.5f);
    EXPECT_FLOAT_EQ(at(20.0f).drive, first.drive / 2);
}

TEST_F(Dyno, TwoCallsWithTheWordsPutBackBetweenThemAgree) {
    unsettle();
    const std::vector<std::uint32_t> before = kept_words();
    DynoPoint first, second;
    {
        // The block ends the guard's life, which puts the words back, so the second call starts
        // from the same state as the first.
        const dyno::KeptWords kept(*session);
        first = at(12.0f);
    }
    EXPECT_EQ(kept_words(), before);
    {
        const dyno::KeptWords kept(*session);
        second = at(12.0f);
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(first.drive), std::bit_cast<std::uint32_t>(second.drive));
    EXPECT_EQ(first.fraction, second.fraction);
}

TEST_F(Dyno, TheKeptWordsComeBackWhenTheMeasurementIsLeftByAFault) {
    unsettle();
    const std::vector<std::uint32_t> before = kept_words();
    // The gear is changed inside the guard too, so both set_gear and drive_at have left their
    // marks when the exception unwinds the block and the guard's destructor restores the words.
    EXPECT_THROW(
        {
            const dyno::KeptWords kept(*session);
            set_gear(6);
            (void)at(30.0f);
            throw std::runtime_error("left");
        },
        std::runtime_error);
    EXPECT_EQ(kept_words(), before);
}

TEST_F(Dyno, AMeasurementTakesAtMostSevenGearsAndLeavesEveryWordAsItWas) {
    // A gear count of 9 is more than the table's seven forward gears, so the measurement has to
    // stop at 7.
    session::physics_record_mut(*session)->set_u32(dr::gear_count, 9);
    unsettle();
    const std::vector<std::uint32_t> before = kept_words();
    const std::optional<DynoMeasurement> m = measure_car(*session);
    ASSERT_TRUE(m);
    EXPECT_EQ(kept_words(), before);
    ASSERT_EQ(m->curves.size(), 7u);
    ASSERT_EQ(m->drag.size(), dyno_speed_count);
    // The order is the limit, then the shift-up, clutch and shift-down fractions.
    EXPECT_EQ(m->figures, (std::array<float, 4>{100.0f, 0.9f, 0.5f, 0.3f}));
    // Gear 1 (ratio 0.5) reaches the limit at speed 50: the speeds i / 400 * 71 below it.
    std::size_t below_limit = 0;
    // Index 281 is speed 49.88, which turns the engine at 99.8, and index 282 is speed 50.06,
    // which turns it at 100.1. The curve of gear 1 therefore ends at index 281.
    for (std::size_t i = 0; i < dyno_speed_count; ++i)
        if (static_cast<float>(i) / 400.0f * 71.0f / 0.5f < 100.0f) ++below_limit;
    EXPECT_EQ(m->curves[0].size(), below_limit);
    // Its ratio is 3.5, so speed 71 turns the engine at only about 20.3.
    EXPECT_EQ(m->curves[6].size(), dyno_speed_count) << "gear 7 never reaches the limit under 71";
    // The drag: v^2 * 5 / 10000 + 0.75.
    EXPECT_EQ(m->drag[0].value, 0.75f);
    // Index 200 is speed 200 / 400 * 71 = 35.5, and the drag there is about 0.630 + 0.75 = 1.380.
    EXPECT_FLOAT_EQ(m->drag[200].value, 35.5f * 35.5f * 5.0f / 10000.0f + 0.75f);
    // Gear 7 has a point at every speed, so there is a best drive at each of them.
    EXPECT_EQ(m->best_less_drag.size(), dyno_speed_count);
    for (const DynoCurvePoint& p : m->curves[0])
        EXPECT_EQ(p.zone, dyno_zone(p.speed / 0.5f / 100.0f, 0.9f, 0.5f, 0.3f)) << p.speed;
}

TEST(DynoZones, TheFractionsPartTheZones) {
    struct Case {
        float fraction;
        DynoZone zone;
    };
    // A zone includes its lower bound: 0.9 is already OverShiftUp and 0.5 is still Normal. The gap
    // from 0.3 up to 0.5 is Clutch, and anything below 0.3 is ShiftDown.
    for (const Case c : {Case{0.95f, DynoZone::OverShiftUp}, Case{0.9f, DynoZone::OverShiftUp},
                         Case{0.7f, DynoZone::Normal}, Case{0.5f, DynoZone::Normal}, Case{0.4f, DynoZone::Clutch},
                         Case{0.29f, DynoZone::ShiftDown}, Case{0.0f, DynoZone::ShiftDown}})
        EXPECT_EQ(dyno_zone(c.fraction, 0.9f, 0.5f, 0.3f), c.zone) << c.fraction;
}

TEST_F(Dyno, WithoutACarThePageAsksForARaceAndMeasuresAgainEachFrame) {
    // A limit of 0 is what the page takes as no car.
    session->current_car.write()->set_f32(dc::engine_speed_max, 0.0f);
    DynoState state;
    PageFrame page;
    ASSERT_TRUE(page.made());
    const std::string text = page.frame([&] { draw_dyno_page(*session, state); });
    EXPECT_NE(text.find("No car loaded: open this in a race."), std::string::npos) << text;
    EXPECT_FALSE(state.measurement);
    session->current_car.write()->set_f32(dc::engine_speed_max, 100.0f);
    set_gear(0);
    // The same state is drawn again, so the failed attempt must not have been stored as a result,
    // or the new car would never be measured.
    const std::string after = page.frame([&] { draw_dyno_page(*session, state); });
    ASSERT_TRUE(state.measurement) << "measured as soon as there is a car";
    EXPECT_NE(after.find("5 gears, limit 100; shift up at 0.90, clutch below 0.50, down below 0.30 of it"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("Now: neutral, reverse or over the limit"), std::string::npos) << after;
}

TEST_F(Dyno, ThePresentStateIsShownInAForwardGear) {
    set_gear(2);
    // The page takes its speed from the driven wheels, which are the front ones on this car.
    session->current_car.write()->set_f32(dc::front_wheel_speed, 40.0f);
    DynoState state;
    PageFrame page;
    ASSERT_TRUE(page.made());
    // Taken after the test's own writes, so that the comparison below covers only what drawing the
    // page changes.
    const std::vector<std::uint32_t> before = kept_words();
    const std::string text = page.frame([&] { draw_dyno_page(*session, state); });
    EXPECT_EQ(kept_words(), before);
    // Gear 2's ratio 1: speed 40 turns the engine at 40, 40% of the limit.
    EXPECT_NE(text.find("Now: speed 40.0, gear 2, 40% of the limit, full throttle's drive"), std::string::npos) << text;
    // The state is fresh and no acceleration run has been made, so the page says so instead of
    // showing results.
    EXPECT_NE(text.find("The acceleration test has not run for this car."), std::string::npos) << text;
}

}  // namespace
}  // namespace zelk::dev_window

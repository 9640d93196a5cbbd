// The wear of a car's gauges over one step: a car standing idle, the corners' stiffness and ride
// height, collisions below and above the parts' floor, the gearbox total, the tyre miles of the
// surface kinds and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/contact_layout.hpp"
#include "physics/course/wear.hpp"
#include "physics_fixture.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::physics::testing {
namespace {

constexpr std::size_t stiffnesses = 912, ride_heights = 896;
constexpr float w = 0.000167f;

class Wear : public PhysicsTest {
  protected:
    Wear() {
        car([](CarImage c) {
            c.set_f32(car::engine_speed_max, 8500.0f);
            c.set_i32(60, 256);  // stiffness setting 1.0
            c.set_i32(56, 128);  // ride height setting 0.5
            c.set_i32(44, 128);  // brake balance 0.5
        });
    }
    Status step(float factor = 1.0f) {
        Status status = ok();
        car([&](CarImage c) { status = wear_step(factor, c, sources_, record_); });
        return status;
    }
    float gauge_value(std::size_t g) {
        return work([&](CarWork& wk) { return wk.car.f32(gauge::at(g)); });
    }
    void set_gauge(std::size_t g, float v) {
        car([&](CarImage c) { c.set_f32(gauge::at(g), v); });
    }
    WearSources sources_;
    WearRecord record_;
};

TEST(WearRamp, BelowOnAndBetweenItsEnds) {
    const WearRamp ramp{50, 0, 100, 100};
    EXPECT_EQ(wear_ramp(49.0f, ramp), 0.0f);
    EXPECT_EQ(wear_ramp(100.0f, ramp), 100.0f);
    EXPECT_EQ(wear_ramp(75.0f, ramp), 50.0f);
    EXPECT_EQ(wear_ramp(60.0f, WearRamp{60, 3, 60, 9}), 9.0f);  // x at x1 first
    EXPECT_EQ(wear_ramp(0.1f, WearRamp{0, 1, 0.2f, 3}), 2.0f);
}

TEST_F(Wear, AnIdleCarGainsOnlyGeneralWearAndCools) {
    car([](CarImage c) { c.set_u8(car::clutch, 2); });  // the box engaged: no gear change
    set_gauge(gauge::btmpf, 50.0f);
    ASSERT_TRUE(step().ok());
    EXPECT_FLOAT_EQ(gauge_value(gauge::engine), 0.075f * w);
    EXPECT_FLOAT_EQ(gauge_value(gauge::clutch), 0.075f * w);
    EXPECT_FLOAT_EQ(gauge_value(gauge::elect), 0.5f * w);
    EXPECT_LT(gauge_value(gauge::btmpf), 50.0f);
    for (std::size_t g : {std::size_t{gauge::bdywrk}, std::size_t{gauge::whl1}, std::size_t{gauge::tyre1},
                          std::size_t{gauge::turbo}, std::size_t{gauge::bwet}, std::size_t{gauge::ctmp}})
        EXPECT_EQ(gauge_value(g), 0.0f) << g;
    EXPECT_EQ(record_.revs, 0.0f);
    EXPECT_EQ(record_.gearch, 0);
    // A warm coolant cools, and its heat wears the engine a little.
    set_gauge(gauge::ctmp, 50.0f);
    ASSERT_TRUE(step().ok());
    EXPECT_LT(gauge_value(gauge::ctmp), 50.0f);
    EXPECT_GT(gauge_value(gauge::engine), 2 * 0.075f * w);
}

// The clutch state tells the change, whatever the gear-changed flag says (it stays 1 after the
// first change): settling after a change wears the clutch and gear a little each step, an
// over-rev correction much, an engaged box nothing beyond the general wear.
TEST_F(Wear, TheClutchStateTellsTheGearChange) {
    struct Case {
        std::uint8_t clutch;
        std::int32_t gearch;
        float clutch_wear, gear_wear;
    };
    for (const Case& k : {Case{2, 0, 0.0f, 0.0f}, Case{0, 1, 0.02f, 0.008f}, Case{1, -1, 0.2f, 0.15f}}) {
        for (std::size_t g = 0; g < gauge::count; ++g) set_gauge(g, 0.0f);
        car([&](CarImage c) {
            c.set_u8(car::clutch, k.clutch);
            c.set_u8(car::gear_changed, 1);
            c.set_i32(car::gear, 2);
        });
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(record_.gearch, k.gearch) << int{k.clutch};
        EXPECT_NEAR(gauge_value(gauge::clutch), k.clutch_wear + 0.075f * w, 1e-6f) << int{k.clutch};
        EXPECT_NEAR(gauge_value(gauge::gear1 + 1), k.gear_wear, 1e-6f) << int{k.clutch};
    }
}

TEST_F(Wear, AFullSuspensionGaugeGivesFullStiffnessAndNoRideHeight) {
    set_gauge(gauge::susp1, 100.0f);
    set_gauge(gauge::susp1 + 1, 99.9f);
    ASSERT_TRUE(step().ok());
    work([](CarWork& wk) {
        EXPECT_EQ(wk.car.f32(stiffnesses), 100.0f);
        EXPECT_EQ(wk.car.f32(ride_heights), 0.0f);
        EXPECT_NEAR(wk.car.f32(stiffnesses + 4), 100.0f - 99.8f, 1e-3f);  // the ramp's value
        EXPECT_EQ(wk.car.f32(ride_heights + 4), 50.0f);
        EXPECT_EQ(wk.car.f32(stiffnesses + 8), 100.0f);
    });
}

TEST_F(Wear, CollisionsMarkTheBodyworkAndFromTheFloorTheParts) {
    struct Case {
        float collamt, factor;
        bool parts;
    };
    for (const Case& c : {Case{0.01f, 1.0f, false}, Case{0.03f, 1.0f, true}, Case{0.03f, 0.0f, false},
                          Case{0.004f, 1.0f, false}}) {
        for (std::size_t g = 0; g < gauge::count; ++g) set_gauge(g, 0.0f);
        car([&](CarImage car) {
            car.set_f32(car::strongest_impulse, std::sqrt(c.collamt * 45.0f * 70.0f));
            car.set_f32(car::contact_point, 0.5f);      // front right
            car.set_f32(car::contact_point + 8, 1.0f);
        });
        ASSERT_TRUE(step(c.factor).ok());
        EXPECT_EQ(record_.colcrnr, 2);
        EXPECT_EQ(gauge_value(gauge::bdywrk) > 0.0f, c.collamt >= 0.005f) << c.collamt;
        EXPECT_EQ(gauge_value(gauge::lights1 + 1) > 0.01f, c.parts) << c.collamt << " " << c.factor;
        EXPECT_EQ(gauge_value(gauge::whl1 + 1) > 0.01f, c.parts);
        EXPECT_EQ(gauge_value(gauge::whl1) > 0.01f, false);
    }
}

TEST_F(Wear, TheGearboxTotalLeavesOutNeutral) {
    for (auto [neutral, others, total] : {std::tuple{100.0f, 0.0f, 0.0f}, {0.0f, 100.0f, 100.0f}}) {
        set_gauge(gauge::gear0, neutral);
        set_gauge(gauge::gearrvs, others);
        for (std::size_t k = 0; k < 7; ++k) set_gauge(gauge::gear1 + k, others);
        ASSERT_TRUE(step().ok());
        EXPECT_NEAR(gauge_value(gauge::gearbox), total, 1e-3f) << neutral;
    }
}

TEST_F(Wear, TyreMilesFollowTheSurfaceColumns) {
    car([](CarImage c) { c.set_u8(0, 1); });  // the car has a tyre kind
    struct Case {
        std::int32_t surface;
        float wetness;
        float miles;
    };
    for (const Case& c : {Case{0, 0.0f, 250}, Case{13, 1.0f, 250}, Case{14, 0.5f, 250}, Case{15, 0.0f, 250},
                          Case{1, 0.0f, 50}, Case{1, 1.0f, 100}}) {
        sources_.surface = c.surface;
        car([&](CarImage car) { car.set_f32(504, c.wetness); });
        ASSERT_TRUE(step().ok());
        EXPECT_FLOAT_EQ(record_.tyremiles, c.miles) << c.surface;
    }
}

TEST_F(Wear, RefusalsAndStops) {
    car([](CarImage c) { c.set_u8(0, 1); });
    sources_.tyre_kind = 6;
    Status refused = step();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, tyre_kind_outside);

    sources_.tyre_kind = 0;
    car([](CarImage c) { c.set_i32(car::gear, 8); });
    EXPECT_THROW((void)step(), Panic);
    car([](CarImage c) { c.set_i32(car::gear, -1); });
    EXPECT_TRUE(step().ok());
    sources_.drive_type = 2;
    EXPECT_THROW((void)step(), Panic);
}

TEST_F(Wear, AHeldOffCollisionIsDroppedAndTheCounterReset) {
    std::int32_t hold_off = 3;
    sources_.hold_off = &hold_off;
    car([](CarImage c) { c.set_f32(car::strongest_impulse, 20.0f); });
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(record_.collamt, 0.0f);
    EXPECT_EQ(hold_off, 100);
    EXPECT_EQ(gauge_value(gauge::bdywrk), 0.0f);
}

// The step's own wear part takes its sources from the race's records: the blocks store's
// collision damage factor, the car's tyre kind and the ground kind under the middle of the car.
TEST_F(Wear, TheStepsPartReadsTheDamageFactorTyresAndGroundFromTheRecords) {
    namespace bs = race::blocks_store;
    CallerContext caller;
    StepContext context{session(), caller};
    auto hit_with_factor = [&](float factor) {
        for (std::size_t g = 0; g < gauge::count; ++g) set_gauge(g, 0.0f);
        bs::borrow_blocks_store_mut(session())->set_f32(bs::word_at(bs::collision_damage_word), factor);
        car([](CarImage c) {
            c.set_f32(car::strongest_impulse, std::sqrt(0.03f * 45.0f * 70.0f));
            c.set_f32(car::contact_point, 0.5f);  // front right
            c.set_f32(car::contact_point + 8, 1.0f);
        });
        const Status status = context.parts.wear_step(context);
        EXPECT_TRUE(status.ok()) << status.error().text;
        return std::array{gauge_value(gauge::whl1 + 1), gauge_value(gauge::bdywrk)};
    };
    EXPECT_FLOAT_EQ(bs::blocks_store_ref(session())->f32(bs::word_at(bs::collision_damage_word)), 1.0f)
        << "the factor as the store is built";
    const auto once = hit_with_factor(1.0f), twice = hit_with_factor(2.0f);
    EXPECT_GT(once[0], 0.5f);
    EXPECT_NEAR(twice[0], 2.0f * once[0], 1e-4f) << "the hit's wear of the wheel doubled";
    EXPECT_FLOAT_EQ(twice[1], once[1]) << "the bodywork is marked before the factor";

    // Tyres of kind 3 on gravel (ground kind 2) under the car's middle, then on tarmac (kind 1).
    car([](CarImage c) {
        c.set_u8(car::tyre_kind_present, 1);
        c.set_i32(car::tyre_kind, 3);
        c.set_f32(car::strongest_impulse, 0.0f);
        c.set_f32(car::forward_speed, 30.0f);
        c.set_f32(car::front_wheel_speed, 30.0f);
        c.set_f32(car::rear_wheel_speed, 30.0f);
    });
    std::array<float, 2> tyre{};
    for (const std::int32_t ground : {2, 1}) {
        for (std::size_t g = 0; g < gauge::count; ++g) set_gauge(g, 0.0f);
        car([&](CarImage c) { c.set_i32(car::surface_kind_under, ground); });
        ASSERT_TRUE(context.parts.wear_step(context).ok());
        tyre[ground - 1] = gauge_value(gauge::tyre1);
    }
    EXPECT_GT(tyre[0], 0.0f);
    // The wear table's miles: 15 for these tyres on tarmac, 28 on gravel.
    EXPECT_NEAR(tyre[0] / tyre[1], 28.0f / 15.0f, 1e-3f);
}

}  // namespace
}  // namespace zelk::physics::testing

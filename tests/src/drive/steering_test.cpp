#include <gtest/gtest.h>

#include <vector>

#include "drive/steering.hpp"
#include "physics/grades.hpp"
#include "physics/layout.hpp"
#include "physics/race_fields.hpp"
#include "physics/sound_feed.hpp"
#include "physics/step.hpp"
#include "race/set_up/race_words.hpp"
#include "race_fixture.hpp"
#include "zelk/test/car_figures.hpp"

namespace zelk {
namespace {

using drive::full_lock;
namespace car = drive::car;

TEST(Pedals, DigitalKeysRampBySixteen) {
    std::vector<std::int32_t> up, down;
    std::int32_t value = 0;
    for (int i = 0; i < 17; ++i) up.push_back(value = drive::ramp_pedal(value, 1, true));
    EXPECT_EQ(up[14], 240);
    EXPECT_EQ(up[15], 256);
    EXPECT_EQ(up[16], 256);
    for (int i = 0; i < 17; ++i) down.push_back(value = drive::ramp_pedal(value, 0, true));
    EXPECT_EQ(down[0], 240);
    EXPECT_EQ(down[15], 0);
    EXPECT_EQ(down[16], 0);
    EXPECT_EQ(drive::ramp_pedal(100, 37, false), 37);
    EXPECT_EQ(drive::ramp_pedal(250, 1, true), 256) << "held at the top, not 266";
    EXPECT_EQ(drive::ramp_pedal(10, 0, true), 0) << "below 17 it drops to 0";
}

TEST(Pedals, HandbrakeCutDropsLightPulls) {
    for (auto [request, cut, expected] : {std::tuple{256, 1, 0}, {257, 1, 257}, {256, 0, 256}, {-1, 1, -1}}) {
        test::RaceFixture race;
        race.session().current_car.write()->set_u8(car::handbrake_cut, static_cast<std::uint8_t>(cut));
        race.input.controls[drive::controls::handbrake] = request;
        drive::apply_pedals(race.context);
        EXPECT_EQ(race.session().current_car.read()->i32(car::handbrake), expected) << request << " " << cut;
    }
}

// The current car's steering sensitivity set-up word (0..256), turned into the physics record's
// steering values by the car grades step, as every car step does.
void grade_steering(test::RaceFixture& race, std::int32_t sensitivity) {
    race.session().current_car.write()->set_i32(race::car_field::strength, sensitivity);
    auto state = race.session().car_state.write();
    const Status graded = physics::borrow_work(race.session(), {}, [&](physics::CarWork& work) {
        return physics::reset_car_grades(work, ImageRef<sections::car_state::size>(*state));
    });
    ASSERT_TRUE(graded.ok()) << graded.error().text;
}

TEST(KeyboardSteering, ReachesFullLockAndComesBackWithoutCrossing) {
    const std::int32_t rate = drive::keyboard_rate(3.0f);  // 0x1E00000
    ASSERT_EQ(rate, 0x1E00000);
    std::int32_t value = 0;
    int steps = 0;
    while (value != full_lock) value = drive::key_steer(value, 1, rate), ++steps;
    EXPECT_EQ(steps, (full_lock + rate - 1) / rate);
    EXPECT_EQ(drive::key_steer(value, 1, rate), full_lock);
    int back = 0;
    while (value != 0) {
        value = drive::key_steer(value, 0, rate), ++back;
        ASSERT_GE(value, 0);
    }
    EXPECT_EQ(back, (steps + 1) / 2);
    // Left while right of centre moves by one rate a step, through 0 to full lock left.
    EXPECT_EQ(drive::key_steer(rate / 2, -1, rate), rate / 2 - rate);
    EXPECT_EQ(drive::key_steer(-full_lock + 1, -1, rate), -full_lock);
}

// The analog request is scaled by the car's steering sensitivity: from a quarter at set-up 0 to
// one and a quarter at 256 (192 steers one for one), then clamped to full lock.
TEST(Steering, AnalogRequestsScaleByTheSteeringSensitivityAndClamp) {
    struct Case {
        std::int32_t sensitivity;
        std::int32_t request;
        std::uint8_t driver;
        std::uint32_t keys;
        std::int32_t expected;
    };
    const Case cases[] = {
        {192, 256, 1, 0, full_lock},
        {192, 300, 1, 0, full_lock},
        {192, -512, 1, 0, -full_lock},
        {192, 64, 1, 0, 64 << 21},
        {192, 64, 2, car::keyboard_steering_bit, 64 << 21},  // a computer driver steers analog all the same
        {0, 64, 1, 0, 16 << 21},
        {0, -512, 1, 0, -128 << 21},  // a quarter of the widest request is half lock
        {128, 64, 1, 0, 48 << 21},
        {256, 64, 1, 0, 80 << 21},
        {256, 210, 1, 0, full_lock},
    };
    for (const auto& c : cases) {
        test::RaceFixture race;
        grade_steering(race, c.sensitivity);
        {
            auto record = race.session().current_car.write();
            record->set_u8(car::driver_kind, c.driver);
            record->set_u32(car::input_keys, c.keys);
        }
        race.input.controls[drive::controls::steering] = c.request;
        drive::steer_from_keys(race.context);
        auto record = race.session().current_car.read();
        EXPECT_EQ(record->i32(car::steering_a), c.expected) << c.sensitivity << " " << c.request;
        EXPECT_EQ(record->i32(car::steering_b), c.expected) << c.sensitivity << " " << c.request;
        EXPECT_EQ(record->i32(car::steering_trim), c.expected) << c.sensitivity << " " << c.request;
    }
}

// A keyboard car's steering moves by the keyboard rate, 0xA00000 times its factor: a half at
// set-up 0, one at 128 and one and a half at 256; let go, it comes back by twice the rate.
TEST(Steering, KeyboardSteeringMovesByTheSensitivitysRate) {
    for (const auto& [sensitivity, rate] : {std::pair{0, 0x500000}, {128, 0xA00000}, {256, 0xF00000}}) {
        test::RaceFixture race;
        grade_steering(race, sensitivity);
        race.session().current_car.write()->set_u32(car::input_keys, car::keyboard_steering_bit);
        const auto steer = [&](std::int32_t request) {
            race.input.controls[drive::controls::steering] = request;
            drive::steer_from_keys(race.context);
            return race.session().current_car.read()->i32(car::steering_a);
        };
        EXPECT_EQ(steer(1), rate) << sensitivity;
        EXPECT_EQ(steer(1), 2 * rate) << sensitivity;
        EXPECT_EQ(steer(-1), rate) << sensitivity;
        EXPECT_EQ(steer(0), 0) << sensitivity;
    }
}

TEST(Steering, PullTrimsAndAWreckedSteeringCannotSteer) {
    test::RaceFixture race;
    {
        auto record = race.session().current_car.write();
        record->set_f32(car::steerpull, 0.001f);
        record->set_u8(car::flags_byte, 0x10);
    }
    race.input.controls[drive::controls::steering] = 1;
    drive::steer_from_keys(race.context);
    {
        auto record = race.session().current_car.read();
        const std::int32_t pull = -536871;  // round(0x20000000 * 0.001f), reversed
        EXPECT_EQ(record->i32(car::steering_pull), pull);
        EXPECT_EQ(record->i32(car::steering_trim), record->i32(car::steering_a) + pull);
        EXPECT_EQ(record->i32(car::steering_b_trim), record->i32(car::steering_b) + 4 * pull);
    }
    race.session().current_car.write()->set_f32(car::steer_gauge, 100.0f);
    drive::steer_from_keys(race.context);
    EXPECT_EQ(race.session().current_car.read()->i32(car::steering_trim), 0);
    EXPECT_EQ(race.session().current_car.read()->i32(car::steering_b_trim), 0);
}

TEST(Steering, PhysicsStepOnlyForCarsOfTheTable) {
    test::RaceFixture race;
    int stepped = 0;
    race.hooks.car_physics_step = [&](drive::RaceContext&) { return ++stepped, ok(); };
    auto set_current = [&](std::uint32_t car) {
        race::blocks_store::borrow_blocks_store_mut(race.session())
            ->set_u32(race::blocks_store::word_at(race::blocks_store::current_car_word), car);
    };
    set_current(7);
    EXPECT_TRUE(drive::step_physics(race.context).ok());
    set_current(8);
    const Status refused = drive::step_physics(race.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a current car past 7 (the per-car table's room)");
    EXPECT_EQ(stepped, 1);
}

// The physics call hands the step the race's records: a watched arcade car counting its last
// seconds down raises the count-down cue in the race sound record, and the cue stays there.
TEST(Steering, TheStepsCueIsKeptInTheRaceSoundRecord) {
    test::RaceFixture race(1);
    race.hooks.car_physics_step = {};  // the car dynamics
    test::write_spec(race.session(), 0, test::SpecRow{});
    test::set_up_current_car(race.session());
    race::owner_shared::settings::write(race.session())->set_i32(race::settings_cell::game_mode, 2);
    race.session().current_car.write()->set_i32(physics::car::time_left, 801);
    race::RaceSounds sounds;
    audio::AudioShared shared;
    physics::SoundFeed feed{sounds, shared};
    race.context.sound_feed = &feed;
    for (const std::uint32_t shown : {0u, 1u}) {
        race.race.shown_cars[0].shown = shown;
        (void)drive::step_physics(race.context);  // the car has no course under it: how far it gets is not the point
        EXPECT_EQ(sounds.cues.count_down, shown) << "800 left after the step " << shown;
        race.session().current_car.write()->set_i32(physics::car::time_left, 801);
    }
    race.race.shown_cars[0].shown = 0;
    race.session().current_car.write()->set_i32(physics::car::time_left, 500);
    (void)drive::step_physics(race.context);
    EXPECT_EQ(sounds.cues.count_down, 1) << "kept";
}

TEST(Controls, GuardFitsTheRequestsToTheCar) {
    using namespace drive::controls;
    Image<blocks::car_size> block;
    block.set_i32(car::run_ticks, 900);
    std::array<std::int32_t, 7> c{10, 200, 50, 0, 1, 1, 0};
    block.set_u8(car::gearbox, 2);
    block.set_i32(car::gear, -1);
    drive::guard_controls(block, c, 0);
    EXPECT_EQ(c[throttle], 50);  // reverse swaps throttle and brake
    EXPECT_EQ(c[brake], 200);

    block.set_i32(car::run_ticks, 100);  // the start: handbrake held, no brake or steering
    block.set_i32(car::gear, 1);
    c = {10, 200, 50, 0, 1, 1, 0};
    drive::guard_controls(block, c, 0);
    EXPECT_EQ(c, (std::array<std::int32_t, 7>{0, 200, 0, 500, 0, 0, 0}));

    block.set_i32(car::tyre_change_state, 5);
    c = {10, 200, 50, 0, 1, 1, 0};
    drive::guard_controls(block, c, 1);
    EXPECT_EQ(c, (std::array<std::int32_t, 7>{10, 0, 0, 500, 0, 0, 0}));
    EXPECT_EQ(block.i32(car::gear), 0);
}

}  // namespace
}  // namespace zelk

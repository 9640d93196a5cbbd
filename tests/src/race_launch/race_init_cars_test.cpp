// The race start-up's steps over the car blocks: message-system defaults, the single-car init
// that makes each car current and steps only the cars in the race, and the damage message
// levels from the present damage.
#include "race/set_up/race_init_cars.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "race/set_up/current_car.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::race {
namespace {

namespace cf = car_field;

// The cars are placed in the constructor's body, which runs after both members are initialised, so
// the session is ready by then.
class RaceInitCars : public ::testing::Test {
  protected:
    RaceInitCars() { test::place_race_cars(session, 8); }
    // A copy of car block n.
    Image<blocks::car_size> car(std::uint32_t n) {
        // The bytes are copied out and the read handle is gone within one statement, so a test can
        // keep the result while other code borrows the car blocks.
        Image<blocks::car_size> copy;
        copy.put_bytes(0, blocks_store::car_blocks_ref(session)->bytes(n * blocks::car_size, blocks::car_size));
        return copy;
    }
    std::unique_ptr<Session> owned = session::build_session();
    Session& session = *owned;
};

// The defaults go to all eight car blocks, with five message slots at -1 in each. The shared
// message texts are filled as two halves of sixteen bytes, 0x20 and then 0xFF, and the checks look
// at both ends of each half.
TEST_F(RaceInitCars, EveryCarTakesTheMessageDefaults) {
    ASSERT_TRUE(reset_message_slots(session).ok());
    for (std::uint32_t n = 0; n < 8; ++n) {
        const auto c = car(n);
        for (std::size_t s = 0; s < 5; ++s) EXPECT_EQ(c.i32(cf::message_slots + 4 * s), -1) << n;
        EXPECT_EQ(c.i32(1608), 202);
        EXPECT_EQ(c.i32(1620), 300);
        EXPECT_EQ(c.u8(3388), 0);
    }
    auto texts = *session.race.message_texts.read();
    EXPECT_EQ(texts.u8(0), 0x20);
    EXPECT_EQ(texts.u8(15), 0x20);
    EXPECT_EQ(texts.u8(16), 0xFF);
    EXPECT_EQ(texts.u8(31), 0xFF);
    // A slot past the field's room is refused; an empty car place is the blocks store's error.
    const MessageDefault past[] = {{6, 7, -1}};
    Status status = reset_message_slots(session, past);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, entry_past_race_state);
    // With three cars placed, the other places are empty. The reset expects all eight and reports
    // failure instead of settling for the cars it finds.
    test::place_race_cars(session, 3);
    EXPECT_FALSE(reset_message_slots(session).ok());
}

// A threshold is passed only by a greater value: exactly 50 is level 0 and 50.5 is level 1. NaN
// gets the top level, 4; counting with a plain "damage > threshold" test would give it 0, so the
// direction of the comparison matters.
TEST_F(RaceInitCars, DamageLevelsCountTheThresholdsPassed) {
    const DamageLevelRow& engine = damage_level_rows()[2];
    // The row is picked by its index, so this check stops the test at once if the table's order
    // changes and row 2 no longer reads the damage at 552.
    ASSERT_EQ(engine.damage, 552u);
    struct Case {
        float damage;
        std::uint32_t level;
    };
    for (const Case& k : {Case{50.0f, 0}, Case{50.5f, 1}, Case{90.0f, 2}, Case{100.0f, 3}, Case{120.0f, 4},
                          Case{-3.0f, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 4}})
        EXPECT_EQ(damage_level(k.damage, engine), k.level) << k.damage;
    {
        auto cars = session::car_blocks_mut(session);
        cars->set_f32(3 * blocks::car_size + 552, 120.0f);
        cars->set_f32(3 * blocks::car_size + 668, 95.0f);  // three thresholds
        cars->set_f32(3 * blocks::car_size + 644, 100.0f);  // one threshold, not passed
    }
    ASSERT_TRUE(reset_damage_messages(session).ok());
    // Rows keep their own thresholds and level words: 120 at offset 552 gives level 4 at 728,
    // while 95 at 668 gives level 3 at 772.
    EXPECT_EQ(car(3).u32(728), 4u);
    EXPECT_EQ(car(3).u32(772), 3u);
    EXPECT_EQ(car(3).u32(828), 0u);
    EXPECT_EQ(car(2).u32(728), 0u);
}

// The recorded calls fix the whole order: shown cars once, then drive, control and step for one
// car after another, then the lit faces once at the end. Car 2 has a driver byte of 0 and gets
// none of the three calls.
TEST_F(RaceInitCars, OnlyCarsInTheRaceAreDrivenAndStepped) {
    test::set_race_variables(session, {.game_mode = 1, .cars = 4});
    session::car_blocks_mut(session)->set_u8(2 * blocks::car_size + cf::driver, 0);
    std::vector<std::string> calls;
    // The current car is read when the step runs, not when it is set up, so the number in the
    // recorded name shows that the car was made current first. The name is captured by value
    // because the parameter is gone once this lambda returns.
    auto record = [&](std::string name) {
        return [&calls, &session = session, name]() -> Status {
            calls.push_back(name + std::to_string(current_car(session)));
            return ok();
        };
    };
    SingleCarOps ops;
    ops.shown_cars = [&] {
        calls.push_back("shown");
        return ok();
    };
    ops.drive_computer_car = record("drive");
    ops.computer_car_control = record("control");
    // The step marks the current-car record, which is written back into the car's block.
    ops.step_physics = [&]() -> Status {
        calls.push_back("step" + std::to_string(current_car(session)));
        // The mark goes into the current-car record and not into a block, so finding it in car 0
        // later shows that the record was copied back.
        session.current_car.write()->set_u32(1904, 77);
        return ok();
    };
    ops.animate_lit_faces = [&] {
        calls.push_back("lit");
        return ok();
    };
    ASSERT_TRUE(single_car_init(session, ops).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "drive0", "control0", "step0", "drive1", "control1", "step1",
                                               "drive3", "control3", "step3", "lit"}));
    EXPECT_EQ(car(0).u32(1904), 77u);
    // Car 2 was skipped and car 4 lies past the count of four, so neither carries the mark.
    EXPECT_EQ(car(2).u32(1904), 0u);
    EXPECT_EQ(car(4).u32(1904), 0u);
    // The init leaves the current car one past the last one raced; it does not put back an earlier
    // choice.
    EXPECT_EQ(current_car(session), 4u);

    // These are the values on either side of the accepted range, 1 to 8.
    for (std::uint32_t cars : {0u, 9u}) {
        test::set_race_variables(session, {.game_mode = 1, .cars = cars});
        Status status = single_car_init(session, ops);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, cars_count_outside);
    }
    // A failing step ends the init there.
    test::set_race_variables(session, {.game_mode = 1, .cars = 2});
    // The step's own error must come out of the init unchanged, not replaced by a general one.
    ops.step_physics = [] { return Status(Error::bad_input("the step failed")); };
    Status status = single_car_init(session, ops);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "the step failed");
}

}  // namespace
}  // namespace zelk::race

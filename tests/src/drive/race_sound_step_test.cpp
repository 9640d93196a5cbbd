// The race loop's sound step: the hot keys struck in the race's input act on the race's cars,
// words and volumes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drive/race_sound_step.hpp"
#include "game_data/players_store.hpp"
#include "owners/owners.hpp"
#include "race_fixture.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

constexpr std::size_t option_bits = 440, message = 1608, message_time = 1620;
constexpr std::uint8_t f1 = 59, f4 = 62, f12 = 88, shift = 42, alt = 56, ctrl = 29;

struct KeyRace : test::RaceFixture {
    Owners owners = owners::construct_owners();  // the players store the hot keys read
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::int32_t music = 32;
    std::vector<std::uint32_t> tunes;
    sound::HotKeySound sound{*shared, music, [this](std::uint32_t v) {
                                 tunes.push_back(v);
                                 return ok();
                             }};
    explicit KeyRace(std::uint32_t cars = 2) : RaceFixture(cars) { shared->device.master_volume = 32; }
    Status strike(std::initializer_list<std::uint8_t> struck, std::initializer_list<std::uint8_t> held = {}) {
        {
            auto keys = input_store.key_tables.lock();
            keys->pressed.fill(0);
            keys->down.fill(0);
            for (std::uint8_t k : struck) keys->pressed[k] = 1;
            for (std::uint8_t k : held) keys->down[k] = 1;
        }
        return drive::race_sound_step(context, sound, owners);
    }
};

// The number-row twin of F1 (scan code 2, the "1" key) moves the camera like F1, unless a
// player has bound it to a control; F1 itself always does. Held keys act once, when struck.
TEST(RaceSoundStep, AnUnboundTwinKeyActsAsItsFunctionKey) {
    constexpr std::uint8_t twin_of_f1 = 2;
    struct Case {
        std::uint8_t struck;
        bool bound;  // player 2 has the twin among its key codes
        std::int32_t view;
    };
    for (const Case c : {Case{twin_of_f1, false, 1}, Case{twin_of_f1, true, 0}, Case{f1, true, 1}}) {
        KeyRace race;
        PlayerRecord record = players_store::record(race.owners, 1);
        record.set_u8(player_field::key_scan_codes + 5, c.bound ? twin_of_f1 : 0);
        players_store::set_record(race.owners, 1, record);
        ASSERT_TRUE(race.strike({c.struck}));
        EXPECT_EQ(race.car_i32(0, drive::car::camera_view), c.view) << int(c.struck) << " " << c.bound;
    }
    KeyRace held;
    ASSERT_TRUE(held.strike({}, {f1}));
    EXPECT_EQ(held.car_i32(0, drive::car::camera_view), 0) << "a key held, not struck";
}

TEST(RaceSoundStep, FunctionKeysActOnTheShownPlayersCarsAndTheVolumes) {
    KeyRace race;
    ASSERT_TRUE(race.strike({}));
    EXPECT_EQ(race.car_i32(0, message_time), 0);

    // F1 moves the first player's car to its next camera view and shows that view's message.
    ASSERT_TRUE(race.strike({f1}));
    EXPECT_EQ(race.car_i32(0, drive::car::camera_view), 1);
    EXPECT_EQ(race.car_i32(0, drive::car::view_choice), 1);
    EXPECT_EQ(race.car_i32(0, message_time), 300);
    // While the car's view lock is set its view stays.
    race.set_car_u8(0, drive::car::view_lock, 1);
    ASSERT_TRUE(race.strike({f1}));
    EXPECT_EQ(race.car_i32(0, drive::car::camera_view), 1);

    // F12 toggles bit 0x10 of the first player's car and shows that the bit is set.
    ASSERT_TRUE(race.strike({f12}));
    EXPECT_EQ(race.car_i32(0, option_bits) & 0x10, 0x10);
    EXPECT_EQ(race.car_i32(0, message), 280);

    // F4 turns the master volume up; with Shift the race music volume, set on the tune.
    ASSERT_TRUE(race.strike({f4}));
    EXPECT_EQ(race.shared->device.master_volume.load(), 36u);
    ASSERT_TRUE(race.strike({f4}, {shift}));
    EXPECT_EQ(race.music, 36);
    EXPECT_EQ(race.tunes, std::vector<std::uint32_t>{36});
    EXPECT_EQ(race.shared->device.master_volume.load(), 36u);

    // Two players: Ctrl+F12 is the second player's car.
    race::owner_shared::player_count.set(race.session(), 2);
    ASSERT_TRUE(race.strike({f12}, {ctrl}));
    EXPECT_EQ(race.car_i32(1, option_bits) & 0x10, 0x10);
}

// A modifier picks the player whose car F1 moves: the first two by their view cars, a further one
// by its own car place while it is below the player count; a further player whose place holds no
// car ends the step with the race's text.
TEST(RaceSoundStep, TheCameraKeyFindsTheChosenPlayersCar) {
    struct Case {
        std::uint32_t players, cars;
        std::uint8_t held;
        std::optional<std::uint32_t> moved;  // the car whose view moves; none: no car moves
        std::string error;
    };
    const Case cases[] = {
        {2, 2, ctrl, 1, ""},
        {3, 4, alt, 2, ""},
        {4, 4, shift, 3, ""},
        {3, 4, shift, std::nullopt, ""},
        {4, 3, shift, std::nullopt, "a further player's car block"},
    };
    for (const Case& c : cases) {
        KeyRace race(c.cars);
        race::owner_shared::player_count.set(race.session(), c.players);
        const Status done = race.strike({f1}, {c.held});
        if (!c.error.empty()) {
            ASSERT_FALSE(done) << c.players << " players, " << c.cars << " cars";
            EXPECT_EQ(done.error().text, c.error);
        } else {
            ASSERT_TRUE(done) << c.players << " players, " << c.cars << " cars";
        }
        for (std::uint32_t car = 0; car < c.cars; ++car)
            EXPECT_EQ(race.car_i32(car, drive::car::camera_view), c.moved == car ? 1 : 0)
                << c.players << " players, modifier " << int(c.held) << ", car " << car;
    }
}

// F1 steps the view as the car's sound state is reset: the view words cleared, the view lock
// cleared, and the view's time the race's word of the current car's step clock, not the car's own.
TEST(RaceSoundStep, TheCameraKeyTimesTheViewByTheCurrentCarsClock) {
    KeyRace race;
    race.set_car_i32(0, drive::car::step_clock, 77);
    race.set_car_i32(0, drive::car::view_words, 9);
    race.session().current_car.write()->set_u32(drive::car::step_clock, 555);
    ASSERT_TRUE(race.strike({f1}));
    EXPECT_EQ(race.car_i32(0, drive::car::camera_view), 1);
    EXPECT_EQ(race.car_i32(0, drive::car::view_time), 555);
    EXPECT_EQ(race.car_i32(0, drive::car::view_words), 0);
}

TEST(RaceSoundStep, AShownCarsErrorEndsTheStep) {
    KeyRace race;
    race.net.race_networked = 1;
    race.race.viewed_car = 9;
    const Status refused = race.strike({f1});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a network car above 7 (past the eight)");
    EXPECT_EQ(race.car_i32(0, drive::car::camera_view), 0);
}

}  // namespace
}  // namespace zelk

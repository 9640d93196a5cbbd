// The race loop's sound step: the hot keys struck in the race's input act on the race's cars,
// words and volumes.
#include <gtest/gtest.h>

#include <vector>

#include "drive/race_sound_step.hpp"
#include "race_fixture.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

constexpr std::size_t option_bits = 440, message = 1608, message_time = 1620;
constexpr std::uint8_t f1 = 59, f4 = 62, f12 = 88, shift = 42, ctrl = 29;

struct KeyRace : test::RaceFixture {
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::int32_t music = 32;
    std::vector<std::uint32_t> tunes;
    sound::HotKeySound sound{*shared, music, [this](std::uint32_t v) {
                                 tunes.push_back(v);
                                 return ok();
                             }};
    KeyRace() : RaceFixture(2) { shared->device.master_volume = 32; }
    Status strike(std::initializer_list<std::uint8_t> struck, std::initializer_list<std::uint8_t> held = {}) {
        {
            auto keys = input_store.key_tables.lock();
            keys->pressed.fill(0);
            keys->down.fill(0);
            for (std::uint8_t k : struck) keys->pressed[k] = 1;
            for (std::uint8_t k : held) keys->down[k] = 1;
        }
        return drive::race_sound_step(context, sound);
    }
};

TEST(RaceSoundStep, TheKeyCodesNameTheHotKeysInTheirTable) {
    input::KeyTables input;
    const std::pair<std::uint8_t, std::pair<std::uint32_t, std::uint32_t>> keys[] = {
        {59, {0, 0}}, {60, {1, 0}}, {61, {2, 0}}, {62, {3, 0}}, {63, {5, 0}}, {88, {4, 0}}, {66, {4, 1}},
        {65, {4, 2}}, {68, {4, 3}}, {67, {4, 4}}, {64, {4, 5}}, {87, {4, 6}}};
    for (const auto& [code, key] : keys) {
        input.pressed.fill(0);
        input.pressed[code] = 1;
        EXPECT_TRUE(drive::hot_key_struck(input, key.first, key.second)) << int(code);
        EXPECT_FALSE(drive::hot_key_struck(input, key.first == 4 ? 5 : 4, key.first == 4 ? 0 : 7)) << int(code);
    }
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

// The race's hot keys over a synthetic race: one key a turn in the fixed order, the modifier's
// player, the volumes' steps and what each key shows in the cars.
#include "sound/hot_keys.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {
namespace {

// Byte offsets within one car's block; `Race::car` adds the car's own start to them.
constexpr std::size_t option_bits = 440, message = 1608, message_time = 1620;

// The `race` member refers to the members above it and its hooks capture `this`, so it is declared
// last of the data and a `Race` must stay where it was built.
struct Race {
    std::unique_ptr<Session> session = session::build_session();
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::int32_t music = 32;
    std::uint32_t layout = 1, choice = 0;
    std::array<std::uint8_t, 128> keys{};
    std::set<std::pair<std::uint32_t, std::uint32_t>> struck;
    std::vector<std::uint32_t> tune_volumes;
    std::vector<std::uint32_t> asked;  // the players whose car the keys looked up
    std::string lookup_error;          // the lookup's error, when not empty
    HotKeyRace race{*session, *shared, music, layout, choice};

    explicit Race(std::uint32_t players = 1) {
        test::place_race_cars(*session, 4);
        race.players = players;
        race.car_handles = {race::blocks_store::car_handle(0), race::blocks_store::car_handle(1)};
        // This has to follow later changes to `keys`: the tests press modifiers after the
        // constructor has run and expect the next turn to see them.
        race.keys_down = keys;
        // A struck key stays in the set after a turn, so calling `race_hot_keys` again acts as
        // another press of the same key.
        race.struck = [this](std::uint32_t kind, std::uint32_t sub) { return struck.contains({kind, sub}); };
        race.set_tune_volume = [this](std::uint32_t v) {
            tune_volumes.push_back(v);
            return ok();
        };
        // The players drive the cars in reverse, so a key shows it acted on the car the lookup
        // gave and not on the player's number.
        race.chosen_car = [this](std::uint32_t player) -> Result<std::optional<std::uint32_t>> {
            asked.push_back(player);
            if (!lookup_error.empty()) return Error::bad_input(lookup_error);
            // A player beyond the number in the race gets an empty result, not an error. The two
            // cases end differently: no car just leaves the key without effect, while an error
            // ends the turn.
            if (player >= race.players) return std::optional<std::uint32_t>{};
            return std::optional<std::uint32_t>{3 - player};
        };
        // The view goes up by one and wraps from 7 to 0. It starts at 0, so the first press gives
        // view 1, whose message is 301.
        race.cycle_camera_view = [this](std::uint32_t c) {
            auto cars = session::car_blocks_mut(*session);
            const std::size_t at = c * blocks::car_size + 1480;
            const std::uint32_t view = (cars->u32(at) + 1) % 8;
            cars->set_u32(at, view);
            return view;
        };
        race.view_messages = {300, 301, 302, 303, 304, 305, 306};
        shared->device.master_volume = 32;
    }
    std::int32_t car(std::uint32_t c, std::size_t at) {
        return race::blocks_store::car_blocks_ref(*session)->i32(c * blocks::car_size + at);
    }
};

TEST(HotKeys, OneKeyATurnInTheirOrderAndTheModifiersPlayer) {
    // Dropping keys from the front one at a time makes each entry the winner once, so any two
    // neighbours that changed places would show up. Kind 4 is the only one with several sub keys,
    // 0 to 6.
    const std::vector<HotKey> order{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2},
                                    {4, 3}, {4, 4}, {4, 5}, {4, 6}, {5, 0}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Every key from i on is struck: the first of them wins.
        const auto got = struck_hot_key([&](std::uint32_t kind, std::uint32_t sub) {
            for (std::size_t j = i; j < order.size(); ++j)
                if (order[j] == HotKey{kind, sub}) return true;
            return false;
        });
        ASSERT_TRUE(got) << i;
        EXPECT_EQ(*got, order[i]) << i;
    }
    std::array<std::uint8_t, 128> keys{};
    EXPECT_EQ(hot_key_modifier(keys), 0u);
    // The keys stay held as more are added, so the results also give the precedence: 2 wins over
    // 1, and 3 over both.
    keys[97] = 1;
    EXPECT_EQ(hot_key_modifier(keys), 1u);
    keys[100] = 1;
    EXPECT_EQ(hot_key_modifier(keys), 2u);
    keys[54] = 1;
    EXPECT_EQ(hot_key_modifier(keys), 3u);
}

TEST(HotKeys, VolumesStepByFourWithinTheirRange) {
    // The sum is held to 0..64 and then cut down to a multiple of 4. So 33 + 4 = 37 gives 36, and
    // 6 - 4 = 2 gives 0, not 2.
    const struct {
        std::int32_t volume, delta;
        std::uint32_t want;
    } cases[] = {{62, 4, 64}, {61, 4, 64}, {2, -4, 0}, {6, -4, 0}, {33, 4, 36}, {64, 4, 64}};
    for (const auto& c : cases) EXPECT_EQ(stepped_volume(c.volume, c.delta), c.want) << c.volume << " " << c.delta;

    Race plain;
    plain.struck = {{3, 0}};
    ASSERT_TRUE(race_hot_keys(plain.race).ok());
    EXPECT_EQ(plain.shared->device.master_volume.load(), 36u);
    EXPECT_EQ(test::sent_forms(*plain.shared).size(), 1u) << "one MasterVolume";
    // The message goes to both cars that have a view, car 0 and car 1, and not to the car the
    // lookup would give.
    EXPECT_EQ(plain.car(0, message), 276);
    EXPECT_EQ(plain.car(1, message_time), 300);

    Race shift;
    shift.struck = {{3, 0}};
    // With a modifier held the same key moves the music volume instead. It goes out through the
    // tune hook, and the master volume stays at its starting 32.
    shift.keys[42] = 1;
    ASSERT_TRUE(race_hot_keys(shift.race).ok());
    EXPECT_EQ(shift.music, 36);
    EXPECT_EQ(shift.tune_volumes, std::vector<std::uint32_t>{36});
    EXPECT_TRUE(test::sent_forms(*shift.shared).empty()) << "no MasterVolume";
    EXPECT_EQ(shift.shared->device.master_volume.load(), 32u);
    EXPECT_EQ(shift.car(0, message), 278);
}

TEST(HotKeys, TheSplitLayoutAlternatesOnlyForTwoPlayers) {
    Race one;
    one.struck = {{1, 0}};
    ASSERT_TRUE(race_hot_keys(one.race).ok());
    EXPECT_EQ(one.layout, 1u);
    EXPECT_EQ(one.car(0, message), 0) << "one player: nothing shown";

    Race two(2);
    two.struck = {{1, 0}};
    ASSERT_TRUE(race_hot_keys(two.race).ok());
    EXPECT_EQ(two.layout, 2u);
    EXPECT_EQ(two.car(1, message), 296);
    ASSERT_TRUE(race_hot_keys(two.race).ok());
    EXPECT_EQ(two.layout, 1u);
    EXPECT_EQ(two.car(1, message), 295);

    Race three(3);
    three.struck = {{1, 0}};
    // The choice runs 1, 2, 3, 0, 1 over the five presses, so ending at 1 proves the wrap after
    // four.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(race_hot_keys(three.race).ok());
    EXPECT_EQ(three.choice, 1u) << "three players cycle four choices";
}

TEST(HotKeys, OptionBitsAndViewsOfTheChosenPlayersCar) {
    Race r(2);
    r.struck = {{4, 0}};  // F12
    r.keys[29] = 1;       // Ctrl: the second player
    ASSERT_TRUE(race_hot_keys(r.race).ok());
    // Player 1 is looked up and gets car 3 - 1 = 2, so the bit and message below must appear in
    // car 2, not car 1.
    EXPECT_EQ(r.asked, std::vector<std::uint32_t>{1});
    EXPECT_EQ(r.car(2, option_bits) & 0x10, 0x10);
    EXPECT_EQ(r.car(2, message), 280);
    EXPECT_EQ(r.car(1, message), 0) << "only the chosen player's car";
    // A second press flips the bit back off and shows 279 in place of 280. The loop further down
    // relies on that: it expects no option bits in any car.
    ASSERT_TRUE(race_hot_keys(r.race).ok());
    EXPECT_EQ(r.car(2, message), 279);

    r.keys = {};
    r.keys[42] = 1;  // Shift: the fourth player, who has no car
    ASSERT_TRUE(race_hot_keys(r.race).ok());
    EXPECT_EQ(r.asked.back(), 3u);
    for (std::uint32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(r.car(c, option_bits), 0) << c;
        // Car 2 still shows 279 from the turn before, which proves that the press without a car
        // wrote nothing, not even a cleared message.
        EXPECT_EQ(r.car(c, message), c == 2 ? 279 : 0) << c;
    }

    Race view;
    view.struck = {{0, 0}};
    ASSERT_TRUE(race_hot_keys(view.race).ok());
    EXPECT_EQ(view.car(3, 1480), 1);
    EXPECT_EQ(view.car(3, message), 301);

    // F5 takes the first view car's handle, not the chosen player's lookup.
    Race f5;
    f5.struck = {{5, 0}};
    // Shift would choose the fourth player if this key used the lookup. Instead the bit lands in
    // car 0, the first handle, and the message also reaches car 1.
    f5.keys[42] = 1;
    ASSERT_TRUE(race_hot_keys(f5.race).ok());
    EXPECT_TRUE(f5.asked.empty());
    EXPECT_EQ(f5.car(0, option_bits) & 0x40, 0x40);
    EXPECT_EQ(f5.car(1, message), 294);
}

TEST(HotKeys, TheCarLookupsErrorEndsTheTurn) {
    // One key that changes the view and one that flips an option bit cover both paths through the
    // lookup. The third player does exist in a race of three, so the failure comes from the
    // lookup's error and not from a missing car.
    for (const HotKey key : {HotKey{0, 0}, HotKey{4, 3}}) {
        Race r(3);
        r.lookup_error = "a further player's car block";
        r.struck = {{key.kind, key.sub}};
        r.keys[56] = 1;  // Alt: the third player
        const Status done = race_hot_keys(r.race);
        ASSERT_FALSE(done.ok()) << key.kind;
        EXPECT_EQ(done.error().text, "a further player's car block");
        // The error has to come before any write, so the view, option bits and message time of all
        // four cars are still 0.
        for (std::uint32_t c = 0; c < 4; ++c) {
            EXPECT_EQ(r.car(c, 1480), 0) << key.kind << " car " << c;
            EXPECT_EQ(r.car(c, option_bits), 0) << key.kind << " car " << c;
            EXPECT_EQ(r.car(c, message_time), 0) << key.kind << " car " << c;
        }
    }
}

}  // namespace
}  // namespace zelk::sound

// The race's input from the input store: a player's car takes its player's state words, a car no
// player drives takes none; in a network race this machine's car takes its player's (behind the
// quit question the fixed words) and every other car the words its messages left; a current car
// past the eight is refused.
#include "drive/player_input.hpp"

#include <gtest/gtest.h>

#include "input/store.hpp"
#include "race_fixture.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

struct PlayerInputRig {
    test::RaceFixture race{3};
    input::InputStore store;
    PlayerInputRig() {
        race::owner_shared::player_count.set(race.session(), 2);
        input::set_state_words(store.players[0], {-200, 0, 256, 0x4E01});
        input::set_state_words(store.players[1], {100, 256, 0, 0x2E00});
        use_player_input(race.hooks, store);
    }
    void current(std::uint32_t car) {
        using namespace race::blocks_store;
        borrow_blocks_store_mut(race.session())->set_u32(word_at(current_car_word), car);
    }
    std::array<std::int32_t, 4> read(std::uint32_t car) {
        current(car);
        race.input = InputRecord{7, 7, 7, 7};
        const Status read = race.hooks.read_player_input(race.context);
        EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().text);
        const InputRecord& r = race.input;
        return {r.a, static_cast<std::int32_t>(r.keys), r.b, r.c};
    }
};

TEST(PlayerInput, EachPlayersCarTakesItsPlayersStateWords) {
    PlayerInputRig rig;
    EXPECT_EQ(rig.read(0), (std::array<std::int32_t, 4>{256, 0x4E01, -200, 0}));
    EXPECT_EQ(rig.read(1), (std::array<std::int32_t, 4>{0, 0x2E00, 100, 256}));
    EXPECT_EQ(rig.read(2), (std::array<std::int32_t, 4>{0, 0, 0, 0})) << "the computer's car";
}

// This machine's car takes its first player's words and leaves them in its block's controls
// words, which its messages carry; another machine's car drives by the words that machine's
// messages left in its block (an automatic box in it then takes its gears as its player's does).
TEST(PlayerInput, ANetworkRaceDrivesThisMachinesCarByItsFirstPlayerAndTheOthersByTheirMessages) {
    PlayerInputRig rig;
    rig.race.net.race_networked = 1;
    net::store::set_own_slot(rig.race.net, 2);
    const auto controls = [&](std::uint32_t car) {
        std::array<std::int32_t, 4> words{};
        for (std::size_t k = 0; k < words.size(); ++k) words[k] = rig.race.car_i32(car, car::network_controls + 4 * k);
        return words;
    };
    const std::array<std::int32_t, 4> sent{192, 0x4E00, 64, 0};
    for (std::size_t k = 0; k < sent.size(); ++k) rig.race.set_car_i32(0, car::network_controls + 4 * k, sent[k]);
    EXPECT_EQ(rig.read(2), (std::array<std::int32_t, 4>{256, 0x4E01, -200, 0}));
    EXPECT_EQ(controls(2), (std::array<std::int32_t, 4>{256, 0x4E01, -200, 0})) << "what this machine's messages carry";
    EXPECT_EQ(rig.read(0), sent) << "another machine's car";
    EXPECT_EQ(controls(0), sent);
    steps_while_waiting() = true;
    EXPECT_EQ(rig.read(2), (std::array<std::int32_t, 4>{0, 4, 0, 256})) << "behind the quit question";
    EXPECT_EQ(controls(2), (std::array<std::int32_t, 4>{0, 4, 0, 256}));
    EXPECT_EQ(rig.read(0), sent) << "another machine's car behind the quit question";
    steps_while_waiting() = false;
}

TEST(PlayerInput, NonlinearSteeringSquaresTheSteeringWordAndKeepsItsSign) {
    struct Case {
        std::int32_t steering, curved;
    };
    const Case cases[] = {{0, 0}, {16, 1}, {15, 0}, {-16, -1}, {128, 64}, {-128, -64}, {256, 256}, {-256, -256},
                          {-1, 0}};
    for (const Case& one : cases) EXPECT_EQ(nonlinear_steering(one.steering), one.curved) << one.steering;
    // Past 46,340 the square wraps in 32 bits, as the curve's integer arithmetic does.
    EXPECT_EQ(nonlinear_steering(65536), 0);

    PlayerInputRig rig;
    rig.store.steering.lock()->nonlinear_steering = 1;
    EXPECT_EQ(rig.read(0), (std::array<std::int32_t, 4>{256, 0x4E01, -156, 0})) << "only the steering word";
    EXPECT_EQ(rig.read(1), (std::array<std::int32_t, 4>{0, 0x2E00, 39, 256}));
}

TEST(PlayerInput, ACurrentCarPastSevenAndAPlayerPastTheFourAreRefused) {
    PlayerInputRig rig;
    rig.current(8);
    const Status past = read_player_input(rig.race.context, rig.store);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a current car past 7");
    race::owner_shared::player_count.set(rig.race.session(), 6);
    rig.current(5);
    const Status device = read_player_input(rig.race.context, rig.store);
    ASSERT_FALSE(device.ok());
    EXPECT_EQ(device.error().text, "an input device past the table");
}

}  // namespace
}  // namespace zelk::drive

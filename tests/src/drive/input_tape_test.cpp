// The scripted input tape: a car takes its own last entry whose step has come, and the tape drives
// only the players' cars, through their state words.
#include "zelk/demo/input_tape.hpp"

#include <gtest/gtest.h>

#include "race_fixture.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::test {
namespace {

using drive::InputRecord;

TEST(InputTape, ACarTakesItsOwnLastEntryWhoseStepHasCome) {
    const InputTape tape{{10, 0, 100, 0, 0, 0}, {20, 0, 200, 0x40, -5, 3}, {15, 1, 50, 0, 7, 0}};
    struct Case {
        std::uint32_t car, step;
        std::int32_t a, b, c;
        std::uint32_t keys;
    };
    const Case cases[] = {
        {0, 9, 0, 0, 0, 0},      // before its first entry: no input
        {0, 10, 100, 0, 0, 0},   // from the entry's own step
        {0, 19, 100, 0, 0, 0},   // car 1's entry at 15 is not car 0's
        {0, 500, 200, -5, 3, 0x40},
        {1, 15, 50, 7, 0, 0},
        {2, 500, 0, 0, 0, 0},    // a car the tape does not name
    };
    for (const Case& c : cases) {
        const InputRecord r = taped_input(tape, c.car, c.step);
        EXPECT_EQ(r.a, c.a) << c.car << " at " << c.step;
        EXPECT_EQ(r.b, c.b) << c.car << " at " << c.step;
        EXPECT_EQ(r.c, c.c) << c.car << " at " << c.step;
        EXPECT_EQ(r.keys, c.keys) << c.car << " at " << c.step;
    }
}

TEST(InputTape, TheTapeDrivesOnlyThePlayersCars) {
    test::RaceFixture race(2);
    race::owner_shared::player_count.set(race.session(), 1);
    input::InputStore store;
    use_input_tape(race.hooks, store, {{0, 0, 0x1FF, 0x4E00, -40, 3}, {0, 1, 0x1FF, 0, 0, 0}});
    race.input.a = 7;
    auto current = [&](std::uint32_t car) {
        using namespace race::blocks_store;
        borrow_blocks_store_mut(race.session())->set_u32(word_at(current_car_word), car);
    };
    current(1);
    ASSERT_TRUE(race.hooks.read_player_input(race.context).ok());
    EXPECT_EQ(race.input.a, 0) << "car 1 is not a player's: no input";
    current(0);
    ASSERT_TRUE(race.hooks.read_player_input(race.context).ok());
    EXPECT_EQ(race.input.a, 0x1FF);
    EXPECT_EQ(race.input.keys, 0x4E00u);
    EXPECT_EQ(race.input.b, -40);
    EXPECT_EQ(race.input.c, 3);
    EXPECT_EQ(input::state_words(store.players[0]), (input::StateWords{-40, 3, 0x1FF, 0x4E00})) << "the player's state words";
}

TEST(InputTape, TheScriptedTapeStartsEveryPlayerAtFullThrottle) {
    const InputTape tape = scripted_tape(2);
    for (std::uint32_t car : {0u, 1u}) EXPECT_EQ(taped_input(tape, car, 0).a, 0x1FF) << car;
    EXPECT_EQ(taped_input(tape, 2, 0).a, 0);
}

}  // namespace
}  // namespace zelk::test

// The players' cars: whether they still run, their run states, the car of a view or player, the
// sound state reset, the view codes and the opponents near a car in the ranking.
#include "race/views/player_cars.hpp"

#include <gtest/gtest.h>

#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::race {
namespace {

namespace bs = blocks_store;
namespace cf = car_field;

// Each test starts from a new session whose eight car places SetUp has filled, so car indices 0 to
// 7 are valid in all the tests here. The session reference is declared after the pointer that owns
// it, because members are initialised in declaration order.
class PlayerCars : public ::testing::Test {
  protected:
    void SetUp() override { test::place_race_cars(session, 8); }
    void players(std::uint32_t n) { session.race.view.write()->set_u32(view_cell::players, n); }
    // Both run words are written through one handle, which is dropped on return, so the code under
    // test can borrow the car blocks itself.
    void run_state(std::uint32_t car, std::uint32_t a, std::uint32_t b) {
        auto cars = session::car_blocks_mut(session);
        cars->set_u32(car * blocks::car_size + cf::run_state, a);
        cars->set_u32(car * blocks::car_size + cf::run_state_next, b);
    }
    // Returned as a pair so that one expectation compares the current and the next state together.
    std::pair<std::uint32_t, std::uint32_t> state_of(std::uint32_t car) {
        auto cars = bs::car_blocks_ref(session);
        return {cars->u32(car * blocks::car_size + cf::run_state), cars->u32(car * blocks::car_size + cf::run_state_next)};
    }
    std::unique_ptr<Session> owned = session::build_session();
    Session& session = *owned;
};

// A car at (2, 0) still runs and one at (2, 1) does not. With one player only car 0 is looked at,
// so car 1 at (2, 0) does not matter; raising the count to two brings it in and the answer turns
// back to false. Naming a car replaces the count: with two players, car 0 alone gives true and car
// 1 alone gives false.
TEST_F(PlayerCars, PlayersAreDoneOnceNoneOfTheirCarsRuns) {
    players(1);
    for (std::uint32_t c = 0; c < 2; ++c) run_state(c, 2, 0);
    EXPECT_FALSE(*players_done(session, std::nullopt));
    run_state(0, 2, 1);
    EXPECT_TRUE(*players_done(session, std::nullopt));  // car 1 runs, but it is no player's
    players(2);
    EXPECT_FALSE(*players_done(session, std::nullopt));
    EXPECT_TRUE(*players_done(session, 0u));  // a chosen car alone counts
    EXPECT_FALSE(*players_done(session, 1u));

    // Index 8 is the first past the eight cars, and it comes back as an error rather than as a
    // plain false.
    auto past = players_done(session, 8u);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a chosen car past the eight");
    players(9);
    auto many = players_done(session, std::nullopt);
    ASSERT_FALSE(many.ok());
    EXPECT_EQ(many.error().text, "more than eight players");
}

// The number of cars given the state follows the player count but stays between two and four: 1
// player sets 2 cars, 3 set 3, and 6 set 4.
TEST_F(PlayerCars, RunStatesOfThePlayersCars) {
    struct Case {
        std::uint32_t players;
        std::uint32_t set;  // cars given the state
        bool finished_runs;
    };
    for (Case c : {Case{1, 2, false}, Case{3, 3, true}, Case{6, 4, false}}) {
        // The pair (9, 9) is a marker: a car still holding it afterwards was not touched.
        for (std::uint32_t car = 0; car < 8; ++car) run_state(car, 9, 9);
        // Car 1 has a finish count in all three cases, yet only the three-player case expects that
        // to change its states.
        session::car_blocks_mut(session)->set_u32(1 * blocks::car_size + cf::finish_count, 1);
        players(c.players);
        ASSERT_TRUE(set_player_car_states(session, {}, 3, 1).ok());
        for (std::uint32_t car = 0; car < 8; ++car) {
            std::pair<std::uint32_t, std::uint32_t> expected = car < c.set ? std::pair{3u, 1u} : std::pair{9u, 9u};
            // With three players the finished car takes (2, 2) in place of the requested (3, 1).
            if (car == 1 && c.finished_runs) expected = {2, 2};
            EXPECT_EQ(state_of(car), expected) << c.players << " car " << car;
        }
    }
}

// Views 0 and 1 find their car through a stored handle, while higher indices add the index to the
// car base. With base 4, index 2 gives car 6 and index 4 gives 8, which is past the last car and
// so comes back as false with the number kept.
TEST_F(PlayerCars, TheCarOfAViewOrPlayer) {
    session.race.view.write()->set_u32(view_cell::view1_car, bs::car_handle(5));
    // A handle of 0 means that the view has no car.
    session.race.view.write()->set_u32(view_cell::view2_car, 0);
    session.race.view.write()->set_u32(view_cell::car_base, 4);
    EXPECT_EQ(player_car(session, 0), (std::pair{true, 5u}));
    EXPECT_EQ(player_car(session, 1), (std::pair{false, 0u}));
    EXPECT_EQ(player_car(session, 2), (std::pair{true, 6u}));
    EXPECT_EQ(player_car(session, 4), (std::pair{false, 8u}));

    players(3);
    auto first = further_player_car(session, 0);
    ASSERT_TRUE(first.ok() && first->has_value());
    EXPECT_EQ((*first)->car(), 5u);
    // The first result is emptied before the next call, so the test never holds two cars at once.
    first = {std::nullopt};
    auto third = further_player_car(session, 2);
    ASSERT_TRUE(third.ok() && third->has_value());
    // Index 2 is car 2 here, not the car 6 that player_car gives for the same index: the car base
    // plays no part in this lookup.
    EXPECT_EQ((*third)->car(), 2u);
    third = {std::nullopt};
    auto past = further_player_car(session, 3);
    ASSERT_TRUE(past.ok());
    // An index equal to the player count is a success without a car, which callers must tell apart
    // from an error.
    EXPECT_FALSE(past->has_value());
}

// The step depends on more than the state. From state 1, models 5 and 33 go to 2 but model 25 goes
// to 4. States -1, 6 and 9 all go to 0.
TEST(CarSoundState, TheStepOfTheStateWord) {
    struct Case {
        std::int32_t state;
        std::uint32_t model, players;
        std::uint32_t next;
    };
    const Case cases[] = {{-1, 0, 1, 0}, {0, 0, 1, 1},  {1, 5, 1, 2},  {1, 25, 1, 4}, {1, 33, 1, 2},
                          {2, 5, 2, 4},  {3, 0, 1, 4},  {4, 0, 1, 5},  {6, 0, 1, 0}, {9, 0, 1, 0}};
    for (const Case& c : cases) {
        Image<blocks::car_size> block;
        physics::CarRef car(block.data());
        car.set_i32(1480, c.state);
        car.set_u32(cf::model, c.model);
        // A value other than zero, so that the check for 0 below proves the reset cleared all
        // eight bytes.
        car.set_u64(1496, 77);
        reset_car_sound_state(car, c.players, 123);
        EXPECT_EQ(car.u32(1480), c.next) << c.state << " " << c.model;
        // The new state is stored twice, at 1480 and 1484, and the two must agree after a reset.
        EXPECT_EQ(car.u32(1484), c.next);
        EXPECT_EQ(car.u64(1496), 0u);
        EXPECT_EQ(car.u32(1492), 123u);
    }
    Image<blocks::car_size> skipped;
    physics::CarRef car(skipped.data());
    // With this byte set the reset leaves the state alone: it stays 3, where the table above takes
    // 3 to 4. The byte itself is not consumed.
    car.set_u8(3386, 1);
    car.set_u32(1480, 3);
    reset_car_sound_state(car, 1, 5);
    EXPECT_EQ(car.u32(1480), 3u);
    EXPECT_EQ(car.u8(3386), 1);
}

TEST(CameraKinds, WhatEachViewCodeShows) {
    // Codes 4 and 5 give a kind only when the flag is true. Code 6 gives the empty kind even then,
    // the same answer as code 4 without the flag.
    const std::tuple<std::uint8_t, bool, CameraKind> cases[] = {
        {0, false, {0, 0}}, {1, false, {0, 1}}, {2, false, {1, 0}}, {3, false, {1, 1}},
        {4, false, {}},     {4, true, {0, 2}},  {5, true, {0, 3}},  {6, true, {}}};
    for (auto [code, third, kind] : cases) EXPECT_EQ(camera_kind(code, third), kind) << int(code) << third;
}

TEST_F(PlayerCars, SimilarCarsLieWithinFourRankingPlaces) {
    {
        // The ranking: model 10 at position 10, every other model m at position m, models 23.. after.
        auto setup = session.race.setup.write();
        // The ranking lies in two pieces: 32 words from offset 0, then two more at 3108 and 3112.
        for (std::uint32_t p = 0; p < 32; ++p) setup->set_u32(4 * p, p);
        setup->set_u32(3108, 32);
        setup->set_u32(3112, 33);
    }
    // The window is uneven, three places before the car and four after: from position 10 it takes
    // 7 to 9 and 11 to 14.
    auto similar = similar_cars(session, 10);
    ASSERT_TRUE(similar.ok());
    EXPECT_EQ(*similar, (std::vector<std::uint32_t>{7, 8, 9, 11, 12, 13, 14}));  // 6 never, 10 itself not
    auto absent = similar_cars(session, 40);  // not in the ranking: position 0
    ASSERT_TRUE(absent.ok());
    // Nothing lies before position 0, so the window is just 0 to 4. Model 0 stays in because the
    // car left out is the one asked for, 40.
    EXPECT_EQ(*absent, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

// The number of records is the player count held between two and four: 1 gives 2, 3 gives 3, and 7
// gives 4.
TEST_F(PlayerCars, PlayersRecordsAreTwoBelowThreePlayers) {
    session.race.state.write()->set_u32(state_cell::car_records + 2 * state_cell::car_record_size, 42);
    for (auto [count, size] : {std::pair{1u, 2u}, {3u, 3u}, {4u, 4u}, {7u, 4u}}) {
        players(count);
        const auto records = players_records(session);
        ASSERT_EQ(records.size(), size) << count;
        // The first half of an entry is its index, so the last one is one less than the size.
        EXPECT_EQ(records.back().first, size - 1);
    }
    players(3);
    // The 42 written straight into the third record must come back through entry 2, which ties the
    // index to the record's place.
    EXPECT_EQ(players_records(session)[2].second.u32(0), 42u);
}

}  // namespace
}  // namespace zelk::race

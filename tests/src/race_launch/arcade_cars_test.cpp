/*
 * Checks the arcade's draw of three computer cars near the player's in strength, and the split
 * mode and view word that the chosen cars leave behind. The fixture makes the car order the
 * identity, so a kind's distance from the player's kind is also its distance in the order. Most
 * tests write the mode, the player's kind and the seeds into the session, run the set-up on it and
 * read the four kinds back from the settings. The launch test instead starts from the front end's
 * state and runs the whole launch step.
 */
#include "race/launch/arcade_cars.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "launch_fixture.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/launch/race_seed.hpp"
#include "race/launch/settings_copy.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk {
namespace {

namespace rs = race::settings_cell;

class ArcadeCars : public test::LaunchTest {
  protected:
    Session& session = *owners->session;
    void SetUp() override {
        LaunchTest::SetUp();
        // The car order: kind a at position a (piece 30's 32 words, then pieces 31 and 32).
        auto setup = session.race.setup.write();
        for (std::uint32_t a = 0; a < 32; ++a) setup->set_u32(a * 4, a);
        setup->set_u32(3108, 32);
        setup->set_u32(3112, 33);
    }
    // Call it before changing the random word by hand: it sets that word to a fixed start, which
    // would overwrite an earlier change.
    void arcade(std::uint32_t player_kind, std::uint32_t seed) {
        session.race.settings.write()->set_u32(rs::game_mode, 2);
        session.race.settings.write()->set_u32(rs::car_kinds, player_kind);
        session.race.arcade_seed = seed;
        session.race.random_state[1] = 0x13579BDF;
    }
    std::array<std::uint32_t, 4> kinds() {
        auto s = session.race.settings.read();
        return {s->u32(rs::car_kinds), s->u32(rs::car_kinds + 4), s->u32(rs::car_kinds + 8), s->u32(rs::car_kinds + 12)};
    }
};

TEST_F(ArcadeCars, OpponentsAreCloseInStrengthAndNeverTwice) {
    for (std::uint32_t seed : {1u, 0xDEADBEEFu, 0x12345678u, 77u}) {
        for (std::uint32_t player : {3u, 10u, 20u}) {
            arcade(player, seed);
            ASSERT_TRUE(race::set_up_arcade_cars(session).ok()) << seed << " " << player;
            auto k = kinds();
            // Slot 0 holds the player's own kind, so the opponents start at 1, while the inner
            // loop starts at 0 to rule out the player's kind as well.
            for (std::size_t i = 1; i < 4; ++i) {
                EXPECT_NE(k[i], 6u);
                EXPECT_LE(k[i], 22u);
                // The kinds are unsigned, so the smaller is taken from the larger; 3 - 5 would
                // wrap to a huge number and fail the limit.
                EXPECT_LE(std::max(k[i], player) - std::min(k[i], player), 4u);
                for (std::size_t j = 0; j < i; ++j) EXPECT_NE(k[i], k[j]);
            }
            EXPECT_EQ(session.race.view.read()->u32(race::view_cell::car_count), 4u);
            auto cars = session::car_blocks_mut(session);
            for (std::size_t n = 0; n < 4; ++n)
                EXPECT_EQ(cars->u32(n * blocks::car_size + race::settings_copy::car::kind), k[n]);
        }
    }
    // The same seed and car draw the same first opponent: the kind is (c x 34) >> 32 of generator A.
    arcade(10, 0xDEADBEEFu);
    ASSERT_TRUE(race::set_up_arcade_cars(session).ok());
    const std::uint32_t first = kinds()[1];
    arcade(10, 0xDEADBEEFu);
    // The other random word differs from the first run's, so an equal first opponent shows that
    // its draw does not depend on that word.
    session.race.random_state[1] = 0x2468ACE0;
    ASSERT_TRUE(race::set_up_arcade_cars(session).ok());
    EXPECT_EQ(kinds()[1], first);
}

// A level launched with a seed (--seed) has the same seed and computer cars whatever the game's
// random words were before it: the launch starts them from the seed before anything is drawn.
TEST_F(ArcadeCars, ALaunchSeedFixesTheLevelsSeedAndItsComputerCars) {
    auto launched = [&](std::uint32_t random_before) {
        {
            auto front = session.race.state.write();
            front->set_u32(race::state_cell::game_mode, 2);
            front->set_u32(race::state_cell::stage_number, 0);
            front->set_u32(race::state_cell::car_kind_1, 10);
        }
        session.race.random_state[1] = random_before;
        race::leave_race_seed(7);
        EXPECT_TRUE(race::rally::run_rally_step(context, race::LaunchStep::RaceFromMenu).ok());
        EXPECT_FALSE(race::waiting_race_seed()) << "the level's load takes the seed";
        return std::pair{session.race.arcade_seed, kinds()};
    };
    const auto first = launched(0x13579BDF);
    // The expected seed is worked out apart from the launch: the first number drawn from the
    // second of the generators that 7 seeds.
    std::uint32_t seeded = race::seeded_generators(7)[1];
    EXPECT_EQ(first.first, math::next_random(seeded));
    EXPECT_EQ(first.second[0], 10u);
    // The pair holds the seed and all four kinds, so a single draw made before the seeding would
    // show here.
    EXPECT_EQ(launched(0x2468ACE0), first);
}

TEST_F(ArcadeCars, AGeneratorStuckAtZeroEndsTheDraws) {
    arcade(10, 0xDEADBEEFu);
    session.race.random_state[1] = 0;  // steps to 0 for ever: kind 0, too weak against kind 10
    EXPECT_EQ(race::set_up_arcade_cars(session).error().text, race::too_few_opponents);
}

TEST_F(ArcadeCars, TheCandidatesAreTheDrawableKindsNearThePlayersPlace) {
    const race::SetupRecord setup = *session.race.setup.read();
    struct Case {
        std::uint32_t player;
        std::vector<std::uint32_t> kinds;
    };
    // With the identity order the window is the player's kind plus and minus 4, without the
    // player. For 10 it is 6 to 14 less 10 and 6, in rising order; for 25 it is 21 to 29, of which
    // 21 and 22 remain; for 33 it starts at 29, past the last drawable kind.
    const Case cases[] = {
        {10, {7, 8, 9, 11, 12, 13, 14}},  // 6 is never drawn
        {24, {20, 21, 22}},               // nothing past 22
        {25, {21, 22}},
        {33, {}},
    };
    for (const Case& c : cases) {
        const auto candidates = race::arcade_candidates(setup, c.player);
        ASSERT_TRUE(candidates.ok());
        EXPECT_EQ(*candidates, c.kinds) << c.player;
    }
    // Too few candidates end the arcade set-up before any draw; three are enough.
    arcade(25, 1);
    EXPECT_EQ(race::set_up_arcade_cars(session).error().text, race::too_few_opponents);
    arcade(24, 1);
    ASSERT_TRUE(race::set_up_arcade_cars(session).ok());
    auto k = kinds();
    // The order of the draws is not under test, so the opponents are sorted while the player's
    // kind stays first. With exactly three candidates each of them has to be drawn.
    std::sort(k.begin() + 1, k.end());
    EXPECT_EQ(k, (std::array<std::uint32_t, 4>{24, 20, 21, 22}));
}

TEST_F(ArcadeCars, ChosenCarsSetTheSplitAndTheViews) {
    EXPECT_EQ(race::check_chosen_cars(session, {8, 0, 0, true}).error().text, "a chosen car past the eight");
    EXPECT_TRUE(race::check_chosen_cars(session, {7, 0, 0, true}).ok());

    struct Case {
        std::uint32_t players, split, expected;
    };
    // Two players get split 1 from 0 and split 2 from 5; with one or three players a split of 2
    // goes back to 0.
    for (const Case& c : {Case{2, 0, 1}, Case{2, 5, 2}, Case{1, 2, 0}, Case{3, 2, 0}}) {
        session.race.view.write()->set_u32(race::view_cell::players, c.players);
        session.race.settings.write()->set_u32(rs::split_mode, c.split);
        ASSERT_TRUE(race::check_chosen_cars(session, {}).ok());
        EXPECT_EQ(session.race.settings.read()->u32(rs::split_mode), c.expected) << c.players << " " << c.split;
    }

    // One player without a chosen car: a kind without an ordinary view has word 370 moved 3 -> 4.
    session.race.view.write()->set_u32(race::view_cell::players, 1);
    for (auto [kind, after] : {std::pair{25u, 4u}, std::pair{10u, 3u}}) {
        {
            auto cars = session::car_blocks_mut(session);
            cars->set_u32(race::settings_copy::car::kind, kind);
            cars->set_u32(race::settings_copy::car::word_370, 3);
        }
        ASSERT_TRUE(race::check_chosen_cars(session, {}).ok());
        EXPECT_EQ(session::car_blocks_mut(session)->u32(race::settings_copy::car::word_370), after) << kind;
    }
}

}  // namespace
}  // namespace zelk

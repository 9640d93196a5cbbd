// Car 0's tyre change in the race through the default hook: the game started, the gauge stopped
// by the button half a sweep later, the cost and best time kept, and the screen told each state.
#include <gtest/gtest.h>

#include "race_fixture.hpp"

namespace zelk::drive {
namespace {

TEST(TyreChangeHook, TheButtonHalfASweepInCostsItsTime) {
    test::RaceFixture race;
    std::vector<std::uint32_t> screens;
    race.hooks.tyre_change_screen = [&](RaceContext&, const TyreChangeRecord&, std::uint32_t state) {
        screens.push_back(state);
        return ok();
    };
    race.race.tyre_change.first_player_name[0] = 'A';
    ASSERT_EQ(*race.hooks.tyre_change(race.context, true), 0u);  // the button is up: the gauge starts
    race.set_clock(100250);
    ASSERT_EQ(*race.hooks.tyre_change(race.context, false), 0u);  // the gauge at half a sweep
    EXPECT_EQ(race.race.tyre_change.record.gauge, 32768u);
    race.input_store.tyre_button = 1;
    const auto cost = race.hooks.tyre_change(race.context, false);
    ASSERT_TRUE(cost);
    EXPECT_EQ(*cost, static_cast<std::uint32_t>(tyre_change_time(32768, race.race.tyre_change.factors)));
    EXPECT_EQ(race.race.tyre_change.best.time, *cost);
    EXPECT_EQ(race.race.tyre_change.best.holder[0], 'A');
    EXPECT_EQ(screens, (std::vector<std::uint32_t>{0, 2}));
}

TEST(TyreChangeHook, AScreenErrorEndsTheRace) {
    test::RaceFixture race;
    race.hooks.tyre_change_screen = [](RaceContext&, const TyreChangeRecord&, std::uint32_t) {
        return Status(Error::bad_input("the tyre-change screen failed"));
    };
    const auto started = race.hooks.tyre_change(race.context, true);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().text, "the tyre-change screen failed");
}

}  // namespace
}  // namespace zelk::drive

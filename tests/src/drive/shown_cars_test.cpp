/*
 * These tests check how the shown-car step decides which cars the views follow and which requests
 * it refuses. A layout code and a player count are first resolved to one view, two views, several
 * views or none. The step is then run on a race fixture, and its results are read back from the
 * race's shown-car marks, the shared view words and the session's view cell. Live races take their
 * cars from the player count or the viewed network car, while replays count through the flagged
 * entries of the car list.
 */
#include <gtest/gtest.h>

#include "drive/shown_cars.hpp"
#include "race_fixture.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

using namespace drive::shown_cars;

TEST(ShownCars, LayoutCodes) {
    struct Case {
        std::uint32_t code, count;
        // The player numbers in a layout count from 0 among the flagged players: code 7 with six
        // players gives OneView{5}, the sixth. An empty alternative means that the code gives no
        // layout for that count.
        Layout expected;
    };
    // The count matters as much as the code. Code 11 gives two views from player 4 with six
    // players but four views from there with eight, and code 13 gives three views for three
    // players but stops at four for five.
    const Case cases[] = {
        {0, 1, OneView{0}},
        {1, 1, std::monostate{}},
        {3, 2, TwoViews{0, true}},
        {2, 3, std::monostate{}},
        {7, 6, OneView{5}},
        {13, 3, SeveralViews{3, 0, 3}},
        {13, 5, SeveralViews{3, 0, 4}},
        {10, 2, std::monostate{}},
        {15, 4, std::monostate{}},
        {15, 3, SeveralViews{2, 0, 3}},
        {11, 6, TwoViews{4, false}},
        {11, 8, SeveralViews{2, 4, 4}},
        {12, 6, TwoViews{4, true}},
        {12, 7, std::monostate{}},
        {18, 7, SeveralViews{2, 4, 3}},
        {19, 8, std::monostate{}},
    };
    for (const auto& c : cases) EXPECT_EQ(layout_views(c.code, c.count), c.expected) << c.code << " " << c.count;
}

// A car list whose entries with flag bit 0 are the given cars' players (word 24 = the car).
std::vector<drive::CarListEntry> car_list(std::initializer_list<std::uint32_t> flagged, std::uint32_t unflagged = 0) {
    // Unflagged entries go in first, so they shift the flagged ones: two of them put the first
    // flagged player at entry 2, whatever car its word names.
    std::vector<drive::CarListEntry> list;
    for (std::uint32_t i = 0; i < unflagged; ++i) list.emplace_back();
    for (std::uint32_t car : flagged) {
        drive::CarListEntry entry;
        entry.set_u32(drive::car_list_word, car);
        entry.set_u32(drive::car_list_flags, 1);
        list.push_back(entry);
    }
    return list;
}

// The pairs are (car, view) in rising car order, so expected lists must be written in that order.
std::vector<std::pair<std::uint32_t, std::uint32_t>> marked(const drive::ShownCars& shown) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cars;
    for (std::uint32_t c = 0; c < shown.size(); ++c)
        if (shown[c].shown) cars.emplace_back(c, shown[c].view);
    return cars;
}

using Marks = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST(ShownCars, LiveRacesFollowTheLocalPlayers) {
    test::RaceFixture race(4);
    race::owner_shared::player_count.set(race.session(), 2);
    ASSERT_TRUE(shown_cars(race.context).ok());
    EXPECT_EQ(race::owner_shared::views(race.session()), 2u);
    EXPECT_EQ(race::owner_shared::view_car_1(race.session()), 0xCB000000u);
    EXPECT_EQ(race::owner_shared::view_car_2(race.session()), 0xCB000001u);
    EXPECT_EQ(marked(race.race.shown_cars), (Marks{{0, 0}, {1, 1}}));

    race::owner_shared::player_count.set(race.session(), 4);
    ASSERT_TRUE(shown_cars(race.context).ok());
    EXPECT_EQ(marked(race.race.shown_cars), (Marks{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));

    // The player count is still 4 here, yet a networked race marks the viewed car alone, and the
    // four marks of the previous call must be gone.
    race.net.race_networked = 1;
    race.race.viewed_car = 3;
    ASSERT_TRUE(shown_cars(race.context).ok());
    EXPECT_EQ(marked(race.race.shown_cars), (Marks{{3, 0}}));

    race.race.viewed_car = 8;
    const Status refused = shown_cars(race.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a network car above 7 (past the eight)");
}

TEST(ShownCars, TheViewsAndTheirCarsReachTheSessionsViewCell) {
    test::RaceFixture race(4);
    race::owner_shared::player_count.set(race.session(), 2);
    race.net.race_networked = 1;
    race.race.viewed_car = 3;
    ASSERT_TRUE(shown_cars(race.context).ok());
    const auto view = race.session().race.view.read();
    EXPECT_EQ(view->u32(race::view_cell::views), 2u);
    // The viewed car takes the first view in place of car 0. A handle is 0xCB000000 plus the car
    // number, so car 3 reads 0xCB000003.
    EXPECT_EQ(view->u32(race::view_cell::view1_car), 0xCB000003u);
    EXPECT_EQ(view->u32(race::view_cell::view2_car), 0xCB000000u);
}

TEST(ShownCars, ReplaysFollowTheListedPlayers) {
    struct Case {
        std::vector<drive::CarListEntry> list;
        std::uint32_t code;
        // The split word is 2 in the rows with two views and 0 in those with one, three or four.
        std::uint32_t views, split;
        Marks marks;
    };
    const Case cases[] = {
        // Six flagged players, code 12: the fifth and sixth (list entries 5 and 6) in two views.
        {car_list({0, 1, 2, 3, 4, 5}, 1), 12, 2, 2, {{5, 0}, {6, 1}}},
        {car_list({0, 1, 2}), 13, 3, 0, {{0, 0}, {1, 1}, {2, 2}}},
        {car_list({0, 1, 2, 3, 4}), 13, 4, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // No usable layout: code 1 shows the second flagged player.
        {car_list({0, 1}, 2), 1, 1, 0, {{3, 0}}},
        // Code 3 with one flagged player: both views follow it, the second view last.
        {car_list({0}, 1), 3, 2, 2, {{1, 1}}},
    };
    for (const auto& c : cases) {
        // A fresh fixture for every row keeps marks and view words from carrying over into the
        // next.
        test::RaceFixture race(8);
        race.set_replay_mode(2);
        race.race.car_list_used = 1;
        race.race.car_list = c.list;
        race::owner_shared::view_switch.set(race.session(), c.code);
        ASSERT_TRUE(shown_cars(race.context).ok()) << c.code;
        EXPECT_EQ(race::owner_shared::views(race.session()), c.views) << c.code;
        EXPECT_EQ(race::owner_shared::split_mode(race.session()), c.split) << c.code;
        EXPECT_EQ(marked(race.race.shown_cars), c.marks) << c.code;
    }
}

TEST(ShownCars, ListedCarsAreShownAndACarPastTheEightIsRefused) {
    test::RaceFixture race(8);
    race.set_replay_mode(2);
    race.race.car_list_used = 1;
    race.race.show_listed_cars = 1;
    race.race.car_list = car_list({0, 1, 2, 3});
    race::owner_shared::view_switch.set(race.session(), 0x100);
    ASSERT_TRUE(shown_cars(race.context).ok());
    EXPECT_EQ(marked(race.race.shown_cars), (Marks{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));

    // The switch is cleared so that the layout code picks the cars in this second half.
    race.race.show_listed_cars = 0;
    race.race.car_list = car_list({0, 1, 2, 3, 4, 5, 6, 7}, 3);  // flagged entries 3 .. 10
    // Three unflagged entries put flagged player 4 at entry 7, the last that fits; player 5 at
    // entry 8 is already too far.
    race::owner_shared::view_switch.set(race.session(), 17);  // views from entry 4: entries 7 .. 10
    const Status refused = shown_cars(race.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a shown car past the eight");
}

}  // namespace
}  // namespace zelk

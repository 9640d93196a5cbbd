// The championship points of a section and the places: the class points' scale and the places a
// competitor not taking part uses up, the overall points over classes 1 to 3, the totals, the
// competitor search's fatal stop, the numbering modes, and the leaders.
#include "menu/standings/championship_points.hpp"
#include "menu/standings/places.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_data/players_store.hpp"
#include "menu/standings/build_standings.hpp"

#include "standings_fixture.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::test {
namespace {

namespace cf = menu::standings::champ_field;
using menu::StandingsTable;

using ChampionshipPoints = StandingsTest;
using Places = StandingsTest;

TEST_F(ChampionshipPoints, ClassPointsFollowTheTableOrderAndSkipNoPlace) {
    GameLog log;
    set_drivers(3);
    set_driver(1, driver_field::state, drivers_store::retired);
    // A row here gives class, player, driver and a status number. Driver 2 stands in two rows, one
    // in each class, to show which award is written to him last. The status 7 appears in the log
    // and does not cost that row its points.
    set_champ_rows({{2, 0, 0, 7}, {2, 0, 1, -2}, {2, 0, 2, 0}, {1, 0, 2, 0}});
    events([](EventStore& e) { e.section = 2; });
    ASSERT_TRUE(menu::award_stage_points(*owners).ok());
    // Driver 1 is retired and gets 0, but he uses up the 19, so the next of class 2 gets 18. The
    // class 1 row starts its own scale at 20 although it comes last in the table.
    const std::int32_t expected[] = {20, 0, 18, 20};
    // The section is 2, so its points are in the word 4 * 2 = 8 bytes in.
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(champ(n, cf::stage_points + 8), expected[n]) << n;
    EXPECT_EQ(driver(1, driver_field::stage_points + 8), 0);
    EXPECT_EQ(driver(2, driver_field::stage_points + 8), 18);  // the class-2 pass comes after class 1's
    // The pass over the classes leaves its last class behind in the event store.
    EXPECT_EQ(event_store().selected_class, 3u);
    EXPECT_NE(log.text().find("Status of driver7\r\n"), std::string::npos);
    EXPECT_NE(log.text().find("Status of driver-2\r\n"), std::string::npos);
}

TEST_F(ChampionshipPoints, TheScaleRunsFromTwentyDownToNothing) {
    set_drivers(22);
    std::vector<ChampRow> rows;
    for (std::int32_t k = 0; k < 22; ++k) rows.push_back({1, 0, k, 0});
    set_champ_rows(rows);
    ASSERT_TRUE(menu::award_stage_points(*owners).ok());
    // Places 1 to 20 earn 20 down to 1. Rows 20 and 21 earn 0, so the scale stops there and does
    // not go negative.
    for (std::size_t n = 0; n < 22; ++n)
        EXPECT_EQ(champ(n, cf::stage_points), n < 20 ? 20 - static_cast<std::int32_t>(n) : 0) << n;
}

TEST_F(ChampionshipPoints, TheTotalCountsNegativePointsAsNone) {
    set_drivers(2);
    set_players({1});
    set_player(0, player_field::entry, 1);
    // The sixth value is for the section being awarded and is replaced by 20. The total is then 20
    // + 0 + 0 + 5 + 0 + 20 = 45. Adding the -3 as it stands would give 42.
    const std::int32_t earlier[] = {20, -3, 0, 5, 0, 0};
    for (std::size_t s = 0; s < 6; ++s) set_player(0, player_field::stage_points + 4 * s, earlier[s]);
    set_champ_rows({{1, 1, 0, 0}});
    ASSERT_TRUE(table(StandingsTable::Champ).with_records([&](saves::TableRecords& r) {
        // The row needs the same earlier points as the player record, because a total is kept in
        // both and both are checked.
        for (std::size_t s = 0; s < 6; ++s) menu::standings::set_field(r, 0, cf::stage_points + 4 * s, earlier[s]);
    }).ok());
    events([](EventStore& e) { e.section = 5; });
    ASSERT_TRUE(menu::award_stage_points(*owners).ok());
    EXPECT_EQ(champ(0, cf::stage_points + 20), 20);
    EXPECT_EQ(champ(0, cf::stage_points + 24), 45);
    EXPECT_EQ(player(0, player_field::stage_points + 24), 45);
}

TEST_F(ChampionshipPoints, OverallPointsLeaveClassZeroOut) {
    set_drivers(4);
    set_driver(3, driver_field::state, drivers_store::retired);  // no test of the entry here
    set_champ_rows({{0, 0, 0, 0}, {0, 0, 1, 0}, {3, 0, 2, 0}, {1, 0, 3, 0}});
    ASSERT_TRUE(menu::award_overall_points(*owners).ok());
    // The scale runs over classes 1 to 3 together in table order: the class 3 row takes 20 and the
    // class 1 row 19. The two class 0 rows ahead of them get nothing and use up no place.
    const std::int32_t expected[] = {0, 0, 20, 19};
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(champ(n, cf::overall_points), expected[n]) << n;
    EXPECT_EQ(champ(3, cf::overall_points + 24), 19);
    // Driver 3 is retired but still gets his 19, unlike in the section award, where a retired
    // driver gets 0.
    EXPECT_EQ(driver(3, driver_field::overall_points), 19);
}

TEST_F(ChampionshipPoints, ARefusedAwardChangesNothing) {
    struct Case {
        std::vector<ChampRow> rows;
        std::uint32_t section;
        Error error;
    } cases[] = {
        {{{1, 0, 0, 0}, {1, 0, 9, 0}}, 0, Error::fatal(0x8070A098, "CpuTeam Not Found (oh sh_t!)")},
        {{{1, 5, 0, 0}}, 0, Error::bad_input("a player past 4 or missing")},
        {{{1, 0, 0, 0}}, 6, Error::bad_input("a section past 5")},
    };
    for (const Case& c : cases) {
        set_drivers(3);
        set_champ_rows(c.rows);
        events([&](EventStore& e) { e.section = c.section; });
        // Both awards share these checks, so each case runs through both with the same expected
        // error.
        for (auto award : {menu::award_stage_points, menu::award_overall_points}) {
            const Status given = award(*owners);
            ASSERT_FALSE(given.ok());
            EXPECT_EQ(given.error(), c.error);
            EXPECT_EQ(champ(0, cf::stage_points), 0);
            EXPECT_EQ(champ(0, cf::overall_points), 0);
            // -1 is the value the driver had before the call, so this tells an untouched field
            // from an award of 0.
            EXPECT_EQ(driver(0, driver_field::stage_points), -1);
        }
    }
}

// Numbers the history as classes given (players as given) and reads the places back.
std::vector<std::int32_t> champ_places(StandingsTest& t, std::size_t n) {
    std::vector<std::int32_t> places;
    // Rows are read in table order. A place of 0 means the numbering did not count that row.
    for (std::size_t k = 0; k < n; ++k) places.push_back(t.champ(k, cf::place));
    return places;
}

TEST_F(Places, EachModeNumbersTheEntriesItCounts) {
    // The rows give class and, where set, player. The ordinary mode passes over class 0 without
    // leaving a gap in the numbers, a class mode counts its one class, and every_entry counts
    // class 0 too. Where nothing matches, the last place is 0 and that is no error. In the last
    // case player 7 is out of range but in a class not counted.
    struct Case {
        std::vector<ChampRow> rows;
        std::uint64_t mode;
        std::vector<std::int32_t> places;
        std::uint32_t last;
    } cases[] = {
        {{{1}, {0}, {2}, {0}, {3}}, menu::ordinary_championship, {1, 0, 2, 0, 3}, 3},
        {{{2}, {1}, {2}}, menu::class_mode(2), {1, 0, 2}, 2},
        {{{1}, {3}}, menu::class_mode(2), {0, 0}, 0},
        {{{1}, {0}, {2}}, menu::every_entry, {1, 2, 3}, 3},
        {{{2, 7}, {1}}, menu::class_mode(1), {0, 1}, 1},
    };
    for (const Case& c : cases) {
        set_champ_rows(c.rows);
        // The last argument picks the field of the player record that takes the place, so
        // different numberings can keep their results side by side.
        const auto last = menu::standings::number_places(*owners, StandingsTable::Champ, c.mode, player_field::number_all_b);
        ASSERT_TRUE(last.ok()) << c.mode;
        EXPECT_EQ(*last, c.last);
        EXPECT_EQ(champ_places(*this, c.rows.size()), c.places) << c.mode;
    }
}

TEST_F(Places, APlayerPastFourStopsOnlyANumberingThatCountsIt) {
    // Player 7 is in class 1, so numbering class 1 must stop on him before any place is written,
    // and numbering class 2 must never look at him.
    set_champ_rows({{1, 7}, {2, 2}, {2, 0}});
    EXPECT_EQ(menu::standings::number_places(*owners, StandingsTable::Champ, menu::class_mode(1),
                                             player_field::number_standings_b)
                  .error()
                  .text,
              "a standings player past 4");
    EXPECT_EQ(champ_places(*this, 3), (std::vector<std::int32_t>{0, 0, 0}));
    ASSERT_TRUE(menu::standings::number_places(*owners, StandingsTable::Champ, menu::class_mode(2),
                                               player_field::number_standings_b)
                    .ok());
    // Player 2 in the row is the record at index 1. He is the first of class 2 and so gets place
    // 1.
    EXPECT_EQ(player(1, player_field::number_standings_b), 1);
    ASSERT_TRUE(menu::standings_steps::clear_places(*owners, StandingsTable::Champ).ok());
    EXPECT_EQ(champ_places(*this, 3), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(Places, NumberingTheRallyStandingsKeepsTheCountPlaced) {
    set_drivers(6);
    // The class 1 player goes to entry 139, beyond the end of the six drivers, so he is not among
    // those numbered.
    set_players({1});
    ASSERT_TRUE(menu::standings_a_from_all(*owners).ok());
    owners->screens->state_store.write()->class_mode = 1;
    const auto placed = menu::standings_steps::number_all(*owners, StandingsTable::Timed);
    ASSERT_TRUE(placed.ok());
    EXPECT_EQ(*placed, 6u);
    // The count is both returned and kept in the event store, and the two must agree.
    EXPECT_EQ(event_store().placed_count, 6u);
    const saves::Bytes bytes = image(StandingsTable::Timed);
    EXPECT_EQ(word_of(bytes, 5 * 156 + menu::standings::timed_field::place), 6);
}

TEST_F(Places, TheFirstPlayerOutsideClassZeroLeads) {
    // Entry 0 has no player, and player 2 in entry 1 is of class 0, so the search goes on to
    // player 4 in entry 2. Player 1 in entry 3 comes too late: table order decides, not the
    // player's number.
    set_champ_rows({{1, 0}, {0, 2}, {3, 4}, {1, 1}});
    ASSERT_TRUE(table(StandingsTable::Champ).with_records([](saves::TableRecords& r) {
        menu::standings::set_field(r, 2, cf::place, 3);
    }).ok());
    const auto first = menu::first_player_unplaced(*owners);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->entry, 2u);
    EXPECT_EQ(first->player, 4);
    EXPECT_EQ(first->place, 3);
    // The one player left is of class 0 and the other row is a computer driver, so no row
    // qualifies and the search ends in a fatal error.
    set_champ_rows({{0, 1}, {2, 0}});
    EXPECT_EQ(menu::first_player_unplaced(*owners).error(),
              Error::fatal(0x8070A0AE, "Unable to locate player (find1stplayerinochamp)"));
}

TEST_F(Places, TheSectionPlayerIsTheFirstWithTwentyOverallPoints) {
    events([](EventStore& e) { e.section = 4; });
    // Section 4's points are 4 * 4 = 16 bytes in. Two players have the full 20, so the result
    // depends on the order of the search, and the lower index wins.
    set_player(1, player_field::overall_points + 16, 20);
    set_player(2, player_field::overall_points + 16, 20);
    std::optional<PlayerRecord> current;
    EXPECT_EQ(*menu::find_section_player(*owners, &current), (std::pair<bool, std::uint32_t>{true, 1}));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->i32(player_field::overall_points + 16), 20);
    const PlayerRecord second = players_store::record(*owners, 1);
    EXPECT_TRUE(std::ranges::equal(current->all(), second.all()));
    // 19 is one short. It is the highest score of the three set here, yet player index 1 is not
    // chosen, because the search wants exactly a winner's 20 and not the best score present.
    set_player(1, player_field::overall_points + 16, 19);
    set_player(2, player_field::overall_points + 16, 0);
    set_player(3, player_field::overall_points + 16, 7);
    EXPECT_EQ(*menu::find_section_player(*owners, &current), (std::pair<bool, std::uint32_t>{false, 3}));
    ASSERT_TRUE(current);  // player 4's record when no one took the section
    EXPECT_EQ(current->i32(player_field::overall_points + 16), 7);
}

}  // namespace
}  // namespace zelk::test

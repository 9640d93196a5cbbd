// The standings and results screens open at the first player's page of ten, skip the classes
// without players and stop at a leave; the winner's finish sets up the section winner or the
// leader as the racer and runs its scene steps in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/standings/standings_screens.hpp"
#include "menu/standings/standings_tables.hpp"
#include "menu/standings/winner_finish.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::test {
namespace {

namespace cf = menu::standings::champ_field;
namespace tf = menu::standings::timed_field;

// One entry as a test writes it: class, player word, and the key the sorts order by.
struct Row {
    // A row is written positionally: Row{2, 2, 0, 34} is class 2, player word 2, key 0 and place
    // 34. Player word 0 marks a computer driver, and the other words count from one, so word 1
    // belongs to player record 0.
    std::int32_t standing_class = 1, player = 0, key = 0, place = 0;
};

class StandingsScreens : public ::testing::Test {
  protected:
    FlowHarness h;

    void SetUp() override { h.make_standings_tables(0); }

    // Runs one step of the given kind with its other four fields at zero. The step's value is
    // dropped and only its error is passed on, so a test can compare the refusal itself.
    Status step(std::uint8_t kind) {
        menu::flow::StepResult result = menu::flow::run_step(h.flow, menu::flow::FlowStep{kind, 0, 0, 0, 0});
        if (!result.ok()) return result.error();
        return ok();
    }
    saves::TypedTable& table(menu::StandingsTable t) { return menu::standings::table_of(h.owners, t); }
    // Overwrites the table from its first record and ends it with a marker, without clearing what
    // lies beyond. Champ and Timed keep the player and the key in different fields, hence the two
    // branches; the name entry, class and place are found through the table's own offsets.
    void set_rows(menu::StandingsTable t, const std::vector<Row>& rows) {
        const bool champ = t == menu::StandingsTable::Champ;
        ASSERT_TRUE(table(t).with_records([&](saves::TableRecords& r) {
            for (std::size_t n = 0; n < rows.size(); ++n) {
                menu::standings::set_field(r, n, menu::standings::name_entry_at(t), static_cast<std::int32_t>(n));
                menu::standings::set_field(r, n, menu::standings::class_at(t), rows[n].standing_class);
                menu::standings::set_field(r, n, menu::standings::place_at(t), rows[n].place);
                if (champ) {
                    menu::standings::set_field(r, n, cf::player, rows[n].player);
                    menu::standings::set_field(r, n, cf::total, rows[n].key);
                } else {
                    menu::standings::set_timed_player(r, n, rows[n].player);
                    // The one key goes into both the total and the time, so the sort by total and
                    // the sort by time give the same order.
                    menu::standings::set_field(r, n, tf::total, rows[n].key);
                    menu::standings::set_field(r, n, tf::time, rows[n].key);
                }
            }
            // A name entry of -1 ends the table. Rows of an earlier, longer call stay behind it
            // and must not be found: in the first player test, a single row replaces three, and
            // the old class 2 player in the third record no longer counts.
            menu::standings::set_field(r, rows.size(), menu::standings::name_entry_at(t), -1);
        }).ok());
    }
    std::string caption() { return *h.menu.text_buffers.caption.read_text(); }
    std::uint32_t first_row() { return h.menu.champ_store.read()->first_row; }
    std::uint32_t shown_place() { return h.menu.champ_store.read()->shown_place; }
    std::uint8_t class_shown() { return h.menu.loop_store.read()->class_shown; }
    // Here n counts from zero, while the player word of a row counts from one: record 2 is the
    // player a row calls 3.
    void set_player(std::uint32_t n, std::size_t at, std::int32_t value) {
        system::owner::write(h.owners.players->players[n], [&](PlayerRecord& r) { r.set_i32(at, value); });
    }
};

TEST(StandingsPage, APlaceOpensThePageOfTenThatHoldsItUnderItsCap) {
    struct Case {
        std::uint32_t place, cap, shown, start;
    };
    // The cap comes before the page: 57 under cap 51 becomes 51, whose page starts at 51. Pages
    // start at 1, 11, 21 and so on, so 10 still belongs to page 1 and 20 to page 11, while 21
    // opens the next one. A place below its cap is kept as it is.
    for (const Case c : {Case{57, 51, 51, 51}, Case{20, 51, 20, 11}, Case{21, 51, 21, 21}, Case{7, 51, 7, 1},
                         Case{10, 51, 10, 1}, Case{95, 81, 81, 81}, Case{171, 171, 171, 171}, Case{30, 171, 30, 21}}) {
        const menu::StandingsPageStart page = menu::page_of_place(c.place, c.cap);
        EXPECT_EQ(page.shown_place, c.shown) << c.place;
        EXPECT_EQ(page.page_start, c.start) << c.place;
    }
}

TEST_F(StandingsScreens, TheClassStandingsOpenAtTheFirstPlayersPageAndSkipClassesWithoutPlayers) {
    // Class 1 and class 3 hold computer drivers only; class 2's player stands 57th of 60.
    std::vector<Row> rows(10, Row{1});
    // k counts from zero within class 2, so k == 56 is the 57th entry of the class, although ten
    // rows of class 1 stand before it in the table.
    for (int k = 0; k < 60; ++k) rows.push_back(Row{2, k == 56 ? 1 : 0});
    for (int k = 0; k < 5; ++k) rows.push_back(Row{3});
    set_rows(menu::StandingsTable::Champ, rows);
    h.menu.state_store.write()->class_mode = 2;

    ASSERT_TRUE(step(22).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 23"})) << "only class 2 shown";
    EXPECT_EQ(shown_place(), 51u);
    EXPECT_EQ(first_row(), 51u);
    EXPECT_EQ(caption(), "51-60");
    EXPECT_EQ(class_shown(), 0) << "class 3, the last, had no player";
    // The player's record keeps the true place, 57; only the place shown on the screen is held to
    // the cap of 51.
    EXPECT_EQ(players_store::record(h.owners, 0).i32(player_field::number_standings_b), 57);
    const EventStore events = system::owner::read(h.menu.events, [](const EventStore& e) { return e; });
    // These are class 2's figures, not the 75 rows of the whole table, and the five entries of
    // class 3, tried afterwards without a player, have not replaced them.
    EXPECT_EQ(events.placed_count, 60u);
    EXPECT_EQ(events.results_rows, 60u) << "the rows the class page's page item turns through";
    EXPECT_EQ(events.selected_class, 2u);
}

TEST_F(StandingsScreens, ALeaveAfterAClassEndsTheStep) {
    // Each class has a player, so without the leave scripted below the step would have a screen to
    // open for all three.
    set_rows(menu::StandingsTable::Champ, {Row{1, 1}, Row{2, 2}, Row{3, 3}});
    h.menu.state_store.write()->class_mode = 2;
    h.loops[23].push_back(LoopScript{.leave_code = 1});
    ASSERT_TRUE(step(22).ok());
    EXPECT_EQ(h.count("loop 23"), 1u);
    EXPECT_EQ(class_shown(), 1);
    EXPECT_EQ(caption(), "1-10");

    // The A8 championship starts from class 0.
    h.trace.clear();
    // The script and the answer of the first half are reset, so its leave cannot end the second
    // run.
    h.loops.clear();
    h.menu.pages_store.write()->answer = 0;
    // Only the class 0 entry has a player, so the single loop 23 shows that class 0 was visited.
    set_rows(menu::StandingsTable::Champ, {Row{0, 1}, Row{1, 0}});
    h.menu.state_store.write()->class_mode = 1;
    h.menu.champ_store.write()->event_mode = 19;
    ASSERT_TRUE(step(22).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 23"}));
}

TEST_F(StandingsScreens, TheRallyResultsSortFirstAndCapAt81InTheA8Championship) {
    // 180 entries of class 0 with totals falling: the sort by total puts the player (total 915)
    // 95th.
    std::vector<Row> rows;
    // Totals run from 1000 down to 821, and the lowest comes first. The player's 915 has the 94
    // rows n = 86 to 179 below it, which gives place 95.
    for (int n = 0; n < 180; ++n) rows.push_back(Row{0, n == 85 ? 1 : 0, 1000 - n});
    set_rows(menu::StandingsTable::Timed, rows);
    h.menu.champ_store.write()->event_mode = 19;
    ASSERT_TRUE(step(32).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 24"}));
    // This is the check that proves the sort: unsorted, the player would be 86th, and the cap of
    // 81 would open the same page for both.
    EXPECT_EQ(players_store::record(h.owners, 0).i32(player_field::number_standings_a), 95);
    EXPECT_EQ(shown_place(), 81u);
    EXPECT_EQ(caption(), "81-90");

    // The stage results sort by time (here the same key) and, outside the ordinary championship,
    // start at class 0 with the cap 51.
    h.trace.clear();
    h.menu.state_store.write()->class_mode = 1;
    ASSERT_TRUE(step(38).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 25"}));
    EXPECT_EQ(caption(), "51-60");
}

TEST_F(StandingsScreens, TheOverallScreensOpenAtThePlacesTheTableHolds) {
    // The page comes from the place field and not from a count of rows: the class 0 player is
    // passed over, and the class 2 player's place 34 opens 31-40.
    set_rows(menu::StandingsTable::Champ, {Row{0, 1, 0, 3}, Row{2, 2, 0, 34}});
    ASSERT_TRUE(step(27).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 21"}));
    EXPECT_EQ(caption(), "31-40");

    // The class 1 entry has no player, so the search goes on to class 3, where place 175 is held
    // to the cap of 171.
    set_rows(menu::StandingsTable::Timed, {Row{0, 1, 0, 3}, Row{1, 0, 0, 4}, Row{3, 4, 0, 175}});
    ASSERT_TRUE(step(35).ok());
    EXPECT_EQ(h.count("loop 39"), 1u);
    EXPECT_EQ(shown_place(), 171u);
    EXPECT_EQ(caption(), "171-180");

    // No player outside class 0: the game's own stop.
    set_rows(menu::StandingsTable::Timed, {Row{0, 1}, Row{2, 0}});
    const Status none = step(35);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), Error::fatal(0x8070A0A0, "Unable to locate player (find1stplayer)"));
}

TEST_F(StandingsScreens, TheFirstPlayerStepOpensTheStandingsAtThePlayersPlace) {
    // Step 39 reads the rally standings: the first entry with a player outside class 0.
    set_rows(menu::StandingsTable::Timed, {Row{1, 0, 0, 1}, Row{0, 2, 0, 2}, Row{2, 1, 0, 20}});
    ASSERT_TRUE(step(39).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 40"}));
    EXPECT_EQ(first_row(), 11u);
    EXPECT_EQ(caption(), "11-20");

    set_rows(menu::StandingsTable::Timed, {Row{0, 1, 0, 1}});
    const Status none = step(39);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), Error::fatal(0x8070A0A0, "Unable to locate player (find1stplayer)"));
}

class WinnersFinish : public StandingsScreens {
  protected:
    // The four records get distinct numbers, 10 to 13 for the race and 20 to 23 for the car, so
    // the racer seen in a scene tells which record was chosen.
    void SetUp() override {
        StandingsScreens::SetUp();
        for (std::uint32_t n = 0; n < 4; ++n) {
            set_player(n, player_field::race_number, static_cast<std::int32_t>(10 + n));
            set_player(n, player_field::car_number, static_cast<std::int32_t>(20 + n));
        }
        system::owner::write(h.menu.events, [](EventStore& e) { e.section = 4; });
        // The racer has to be copied while the scenes run, since the step changes it later. Scene
        // 8 gives at_finish; last_racer is overwritten at each scene and so ends as the final
        // scene saw it.
        h.on_scene = [this](FlowHarness&, race::LaunchContext& launch, std::uint32_t n) {
            if (n == 8) at_finish = *launch.cells->racer.read();
            last_racer = *launch.cells->racer.read();
        };
        h.owners.input->last_key.store(7);
    }
    std::vector<std::string> scenes() const { return h.only("scene"); }
    static std::vector<std::string> scene_list(std::initializer_list<int> numbers) {
        std::vector<std::string> out;
        for (const int n : numbers) out.push_back("scene " + std::to_string(n));
        return out;
    }
    // Section points are 4-byte words from overall_points on; section 4, set in SetUp, is at
    // offset 16. A value of 20 there makes the player the section's winner.
    void section_points(std::uint32_t player) { set_player(player, player_field::overall_points + 4 * 4, 20); }

    race::FinishRacer at_finish, last_racer;
};

TEST_F(WinnersFinish, TheSectionsWinnerDrivesThroughTheFinish) {
    section_points(2);
    section_points(3);
    ASSERT_TRUE(step(28).ok());
    EXPECT_EQ(scenes(), scene_list({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 11, 12, 11, 9, 13}));
    EXPECT_EQ(at_finish.race_number, 12u) << "players are tried in order";
    EXPECT_EQ(at_finish.car_number, 22u);
    EXPECT_EQ(at_finish.sound_car, 22u);
    EXPECT_EQ(at_finish.section, 4u);
    EXPECT_EQ(at_finish.leader, 0u);
    EXPECT_EQ(h.owners.input->last_key.load(), 0u) << "the window's last key cleared";

    // Nobody with the section's 20 points: nothing shown, the key still cleared.
    set_player(2, player_field::overall_points + 16, 0);
    set_player(3, player_field::overall_points + 16, 0);
    h.trace.clear();
    // The first run cleared the key, so it is set again to show that a run without scenes clears
    // it too.
    h.owners.input->last_key.store(7);
    ASSERT_TRUE(step(28).ok());
    EXPECT_TRUE(scenes().empty());
    EXPECT_EQ(h.owners.input->last_key.load(), 0u);
}

TEST_F(WinnersFinish, TheLeaderInFirstPlaceTakesTheLongFinish) {
    // Player 1 is in class 0 and is passed over, so player 3, record 2, leads with race number 12.
    // Record 1 has the section's points, yet the leader goes before the section winner, who would
    // have shown 11.
    set_rows(menu::StandingsTable::Champ, {Row{0, 1, 0, 1}, Row{1, 3, 0, 1}});
    section_points(1);
    ASSERT_TRUE(step(47).ok());
    EXPECT_EQ(scenes(), scene_list({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 3, 11, 12, 11, 9, 13, 14}));
    EXPECT_EQ(at_finish.race_number, 12u) << "player 3 leads";
    EXPECT_EQ(at_finish.leader, 1u);
    EXPECT_EQ(last_racer.leader, 0u) << "cleared after the race's scene";
    const auto state = h.owners.session->race.state.read();
    EXPECT_EQ(state->u32(race::state_cell::race_settings_tag), 1u);
    EXPECT_EQ(state->u32(race::state_cell::race_settings_value), 1u);
}

TEST_F(WinnersFinish, TheA8LeaderIsTheFirstPlayerOfClass0) {
    // With event mode 19 the search turns round: the class 1 player is passed over and player 2 of
    // class 0, record 1, is taken.
    set_rows(menu::StandingsTable::Champ, {Row{1, 1, 0, 1}, Row{0, 2, 0, 1}});
    h.menu.champ_store.write()->event_mode = 19;
    ASSERT_TRUE(step(47).ok());
    EXPECT_EQ(at_finish.race_number, 11u);
    EXPECT_EQ(at_finish.leader, 1u);

    set_rows(menu::StandingsTable::Champ, {Row{1, 1, 0, 1}});
    const Status none = step(47);
    ASSERT_FALSE(none.ok());
    // The text is the one the standings screens give, but the code differs, so the two stops can
    // be told apart.
    EXPECT_EQ(none.error(), Error::fatal(0x8070A0AF, "Unable to locate player (find1stplayer)"));
}

TEST_F(WinnersFinish, ALeaderNotFirstFallsBackToTheWinnerOrToNothing) {
    // The leader is found but holds place 2, and nobody has the section's points yet, so neither
    // finish applies.
    set_rows(menu::StandingsTable::Champ, {Row{1, 1, 0, 2}});
    ASSERT_TRUE(step(47).ok());
    EXPECT_TRUE(scenes().empty());
    EXPECT_EQ(h.owners.input->last_key.load(), 0u);

    section_points(0);
    ASSERT_TRUE(step(47).ok());
    EXPECT_EQ(at_finish.race_number, 10u);
    EXPECT_EQ(at_finish.leader, 0u);

    h.trace.clear();
    // Player word 5 is beyond the four players. Record 0 still has its section points, so this
    // also shows that the step stops with the error before any scene and does not fall back to the
    // winner.
    set_rows(menu::StandingsTable::Champ, {Row{1, 5, 0, 1}});
    const Status past = step(47);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, menu::standings_steps::leader_past_players);
    EXPECT_TRUE(scenes().empty());
}

}  // namespace
}  // namespace zelk::test

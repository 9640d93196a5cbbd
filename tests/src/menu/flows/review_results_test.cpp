// The results and standings a review menu's RallyResults and ChampionshipStandings actions show,
// through the program's own event world over the flow harness: the rally standings built, sorted,
// placed and counted, the championship history sorted, and the screens the event flows show.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "menu/actions/event_world.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu {
namespace {

class ReviewResults : public ::testing::Test {
  protected:
    test::FlowHarness h;
    EventWorld world = default_event_world();

    void SetUp() override {
        h.make_standings_tables(180);
        system::owner::write(h.menu.events, [](EventStore& e) { e.player_count = 1; });
        system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) {
            r.set_u32(player_field::name_slot, 1);
            r.set_u32(player_field::entry, 1);
            r.set_u32(player_field::player_class, 1);
            r.set_u32(player_field::total, 5);  // behind the drivers, whose totals are 0
        });
        h.menu.state_store.write()->class_mode = 2;
    }
};

TEST_F(ReviewResults, TheRallyResultsAreBuiltPlacedCountedAndShownAtThePlayersPage) {
    ASSERT_TRUE(world.build_standings_a(h.owners).ok());
    EXPECT_EQ(world.players_results(h.owners, 6), std::nullopt);
    ASSERT_TRUE(world.standings_steps(h.owners).ok());
    const Result<std::uint32_t> rows = world.results_list(h.owners, true);
    ASSERT_TRUE(rows.ok()) << rows.error().text;
    EXPECT_GT(*rows, 0u);
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.placed_count; }), *rows);
    // The 89 drivers left of classes 1 to 3 (the player took one's entry) stand before the player:
    // the page of places 81-90 opens.
    EXPECT_EQ(players_store::record(h.owners, 0).u32(player_field::number_all_a), 90u);
    ASSERT_TRUE(world.results_display(h.screen.context).ok());
    EXPECT_EQ(h.only("loop"), std::vector<std::string>{"loop 39"});
    EXPECT_EQ(h.menu.champ_store.read()->first_row, 81u);
}

TEST_F(ReviewResults, TheChampionshipStandingsSortTheHistoryAndShowItsPage) {
    ASSERT_TRUE(world.set_up_standings_b(h.owners).ok());
    for (const auto& [mode, flag] : {std::pair{0u, 0u}, std::pair{1u, 1u}})
        EXPECT_EQ(world.build_standings_table(h.owners, mode, mode, flag), std::nullopt);
    ASSERT_TRUE(world.standings_display(h.screen.context).ok());
    EXPECT_EQ(h.only("loop"), std::vector<std::string>{"loop 21"});
    // With no history the sort's own refusal is the action's text.
    h.owners.saves->best_times_store->table(6).clear();
    EXPECT_EQ(world.build_standings_table(h.owners, 0, 0, 0), std::optional<std::string>("no championship history"));
}

}  // namespace
}  // namespace zelk::menu

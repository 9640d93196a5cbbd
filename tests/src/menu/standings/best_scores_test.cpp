// The best scores after a championship: step 48 clears the last championship's marks, step 49
// enters the players whose class total reaches their group and shows each class with a new
// entry, step 50 enters the overall totals into group 4.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_data/best_scores.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/run_step.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::test {
namespace {

namespace bs = best_score_row;

// Each test starts from a table of 50 rows of 60 bytes, read as five groups of ten, and from two
// stored names. Tests set players and their totals, run a step through the flow harness and read
// the rows back, so the table, the player records and the event store are the state shared between
// calls.
class BestScores : public ::testing::Test {
  protected:
    FlowHarness h;
    memory::MemoryListState list;

    void SetUp() override {
        // The size is in bytes and has to match the row length the record view uses: 50 * 60 =
        // 3000 gives rows 0 to 49, and group g begins at row 10 * g.
        ASSERT_TRUE(names_store::best_scores(h.owners).create_at_size(list, 50 * 60).ok());
        // Every group keeps the scores 100, 90, ..., 10.
        with_rows([](saves::TableRecords& rows) {
            // n % 10 restarts the scores in each group, so row 20 holds 100 and row 29 holds 10. A
            // total below 10 therefore reaches no group.
            for (std::size_t n = 0; n < 50; ++n) put(rows.record(n), bs::score, static_cast<std::int32_t>(100 - 10 * (n % 10)));
        });
        // The explicit length 6 keeps the closing NUL in the string. The second name goes in at
        // byte 32, which is where name slot 2 begins.
        ASSERT_TRUE(names_store::write_names(h.owners.players->names, 0, std::string("First\0", 6), "test"));
        ASSERT_TRUE(names_store::write_names(h.owners.players->names, 32, std::string("Second\0", 7), "test"));
    }
    template <typename Fn>
    void with_rows(Fn&& fn) {
        // ASSERT_TRUE returns from this helper alone. If the table can't be opened, the failure is
        // recorded but the calling test runs on, and group() then gives back an empty vector.
        ASSERT_TRUE(names_store::best_scores(h.owners).with_records(std::forward<Fn>(fn)).ok());
    }
    // The value is copied by bytes, because a field is a byte offset into a row and the span
    // promises no alignment for a 32-bit access.
    static void put(std::span<std::uint8_t> row, std::size_t at, std::int32_t value) { std::memcpy(row.data() + at, &value, 4); }
    static std::int32_t get(std::span<const std::uint8_t> row, std::size_t at) {
        std::int32_t value = 0;
        std::memcpy(&value, row.data() + at, 4);
        return value;
    }
    // The field of each row of a group, best first.
    std::vector<std::int32_t> group(std::size_t g, std::size_t at) {
        std::vector<std::int32_t> values;
        with_rows([&](const saves::TableRecords& rows) {
            for (std::size_t n = 0; n < 10; ++n) values.push_back(get(rows.record(10 * g + n), at));
        });
        return values;
    }
    void set_player(std::uint32_t n, std::int32_t player_class, std::int32_t stage_total, std::int32_t overall_total = 0) {
        // Offset 24 skips six section words of four bytes, so the total is set directly and the
        // section points are left alone. Name slots count from 1, with 0 meaning no name, hence n
        // + 1 for the player at index n.
        system::owner::write(h.owners.players->players[n], [&](PlayerRecord& r) {
            r.set_i32(player_field::player_class, player_class);
            r.set_i32(player_field::stage_points + 24, stage_total);
            r.set_i32(player_field::overall_points + 24, overall_total);
            r.set_i32(player_field::name_slot, static_cast<std::int32_t>(n + 1));
            r.set_i32(player_field::nationality, 5);
            r.set_i32(player_field::car_number, 17);
        });
    }
    void set_player_count(std::uint32_t count) {
        system::owner::write(h.menu.events, [&](EventStore& e) { e.player_count = count; });
    }
    Status step(std::uint8_t kind) {
        // Only success or the error is passed on. What else the step result holds is dropped, and
        // tests look at the harness trace and the stores instead.
        menu::flow::StepResult result = menu::flow::run_step(h.flow, menu::flow::FlowStep{kind});
        if (!result.ok()) return result.error();
        return ok();
    }
};

TEST_F(BestScores, ClearingTheMarksTouchesOnlyThePlayerAndHighlightWords) {
    // The fill also overwrites the scores from SetUp, so any byte the step touches outside the two
    // words shows up as something other than 0xAB.
    with_rows([](saves::TableRecords& rows) { std::fill(rows.carried.begin(), rows.carried.end(), std::uint8_t{0xAB}); });
    ASSERT_TRUE(step(48).ok());
    with_rows([](const saves::TableRecords& rows) {
        for (std::size_t n = 0; n < 50; ++n)
            for (std::size_t b = 0; b < 60; ++b) {
                const bool cleared = (b >= bs::player && b < bs::player + 4) || (b >= bs::highlight && b < bs::highlight + 4);
                ASSERT_EQ(rows.record(n)[b], cleared ? 0 : 0xAB) << "row " << n << " byte " << b;
            }
    });
}

TEST_F(BestScores, PlayersOfAClassEnterInPlayerOrderAndTheClassIsShownOnce) {
    // Player order matters here. 45 goes in below 50 and pushes out the 10, then 55 goes in below
    // 60 and pushes out the 20, which leaves 30 as the last score.
    set_player(0, 2, 45);
    set_player(1, 2, 55);
    set_player_count(2);
    ASSERT_TRUE(step(49).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 12"}));
    EXPECT_EQ(group(2, bs::score), (std::vector<std::int32_t>{100, 90, 80, 70, 60, 55, 50, 45, 40, 30}));
    // The row holds the player's number from 1, so the player at index 1 appears as 2, and 0 marks
    // a row no current player entered. The 45 has moved down one row with its marks, from row 6 to
    // row 7.
    EXPECT_EQ(group(2, bs::player), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 2, 0, 1, 0, 0}));
    EXPECT_EQ(group(2, bs::highlight), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 0, 1, 0, 0}));
    // The entered row's fields where the kept row holds them.
    with_rows([](const saves::TableRecords& rows) {
        // Row 25 is group 2's sixth row, 10 * 2 + 5, where the 55 ended up.
        const auto row = rows.record(25);
        EXPECT_EQ(get(row, bs::nationality), 5);
        EXPECT_EQ(get(row, bs::car_number), 17);
        EXPECT_EQ(get(row, bs::score_class), 2);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.data() + bs::name)), "Second");
    });
    const EventStore events = system::owner::read(h.menu.events, [](const EventStore& e) { return e; });
    EXPECT_EQ(events.selected_class, 2u);
    // This is the index from 0 of the last player entered, unlike the player word in the rows.
    EXPECT_EQ(events.current_player, 1u);
    EXPECT_EQ(group(1, bs::score), group(3, bs::score)) << "other classes untouched";
}

TEST_F(BestScores, AnEqualTotalEntersAndTheSecondOfTwoInTheLastRowTakesIt) {
    // Both totals equal the group's lowest score. The first player replaces the last row, and the
    // second then meets his 10 as the lowest and replaces it in turn. The scores look unchanged
    // afterwards, so the player word is what proves the entries.
    set_player(0, 1, 10);
    set_player(1, 1, 10);
    set_player_count(2);
    ASSERT_TRUE(step(49).ok());
    EXPECT_EQ(group(1, bs::score), (std::vector<std::int32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(group(1, bs::player).back(), 2) << "the first player's entry is gone";
}

TEST_F(BestScores, ALeaveAfterAClassLeavesTheLaterClassesAlone) {
    set_player(0, 1, 95);
    set_player(1, 2, 95);
    set_player_count(2);
    // The script makes the first showing of loop 12 end with a leave. Class 1 comes first and
    // already has its entry by then, while class 2's player, who would also have reached second
    // place with 95, is never entered.
    h.loops[12].push_back(LoopScript{.leave_code = 1});
    ASSERT_TRUE(step(49).ok());
    EXPECT_EQ(h.count("loop 12"), 1u);
    EXPECT_EQ(group(1, bs::player)[1], 1);
    EXPECT_EQ(group(2, bs::player), std::vector<std::int32_t>(10, 0));

    // Nobody reaching a group: no screen at all.
    h.trace.clear();
    // The answer left by the first run is reset, so that the empty trace below comes from the
    // totals 5 and 9 being under 10 and not from the earlier leave.
    h.menu.pages_store.write()->answer = 0;
    set_player(0, 0, 5);
    set_player(1, 3, 9);
    ASSERT_TRUE(step(49).ok());
    EXPECT_TRUE(h.only("loop").empty());
}

TEST_F(BestScores, TheRefusalsOfTheClassScores) {
    set_player_count(0);
    EXPECT_EQ(step(49).error().text, "a player count of 0 or past 4");
    set_player_count(1);
    // The total of 50 has to reach group 0, since the missing name is met when the player is
    // entered.
    set_player(0, 0, 50);
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_i32(player_field::name_slot, 0); });
    EXPECT_EQ(step(49).error().text, names_store::no_group_or_name);
    // The player still has name slot 0 here, so the different text also shows that the missing
    // table is noticed before the name.
    names_store::best_scores(h.owners).clear();
    EXPECT_EQ(step(49).error().text, "no best-score table");
}

TEST_F(BestScores, TheClosingStepEntersTheOverallTotalsIntoGroupFour) {
    // The class totals are 0, so nothing but the overall totals can make an entry. 75 goes in
    // below 80 as the fourth row, and 5 stays under the group's 10 and is left out.
    set_player(0, 1, 0, 75);
    set_player(1, 2, 0, 5);
    set_player_count(2);
    ASSERT_TRUE(step(50).ok());
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 13"}));
    EXPECT_EQ(group(4, bs::score), (std::vector<std::int32_t>{100, 90, 80, 75, 70, 60, 50, 40, 30, 20}));
    EXPECT_EQ(group(4, bs::player)[3], 1);
    // Player 0 is of class 1, yet that group stays unmarked: the closing step does not sort by
    // class.
    EXPECT_EQ(group(1, bs::player), std::vector<std::int32_t>(10, 0));
}

}  // namespace
}  // namespace zelk::test

// The standings tables: counting the drivers and a table to their ends, the rally standings'
// row fields where the game's rows keep them, the building steps' names, player entries and
// clearing, and the lock refusing a table reached again.
#include "menu/standings/build_standings.hpp"

#include <gtest/gtest.h>

#include "standings_fixture.hpp"

namespace zelk::test {
namespace {

namespace tf = menu::standings::timed_field;
namespace cf = menu::standings::champ_field;
using menu::StandingsTable;

using BuildStandings = StandingsTest;

TEST_F(BuildStandings, TheDriversAreCountedToTheirEndEntry) {
    set_drivers(180);
    // The first -1 in the name entry ends the list, so marking driver 1 leaves driver 0 alone and
    // the size is 1, whatever follows.
    set_driver(1, driver_field::name_entry, -1);
    EXPECT_EQ(menu::standings::driver_list(*owners)->size(), 1u);
    set_drivers(180);
    // A full field of 180 is still counted by an end entry after the last driver. Without one the
    // list is refused and not cut off at 180.
    EXPECT_EQ(menu::standings::driver_list(*owners)->size(), 180u);
    set_drivers(180, 7);
    EXPECT_EQ(menu::standings::driver_list(*owners).error().text, "the drivers without their end entry");
}

TEST_F(BuildStandings, ATableCountsFromEntryOneToItsFirstEndMark) {
    // Every row's name entry is first set to 0, so marks from an earlier call don't linger, and
    // then the listed rows get the -1 that ends a table. The indices must lie inside the table.
    auto mark = [&](std::initializer_list<std::size_t> marked) {
        ASSERT_TRUE(table(StandingsTable::Champ).with_records([&](saves::TableRecords& r) {
            for (std::size_t n = 0; n < r.count; ++n) menu::standings::set_field(r, n, cf::name_entry, 0);
            for (const std::size_t n : marked) menu::standings::set_field(r, n, cf::name_entry, -1);
        }).ok());
    };
    saves::BestTimesStore& holder = *owners->saves->best_times_store;
    // The mark in entry 0 is passed over because counting starts at entry 1, and the later one in
    // entry 5 is never reached. The count is 1, so a table never counts as empty by its first
    // entry.
    mark({0, 1, 5});
    EXPECT_EQ(*menu::standings::count_b(holder), 1u);
    mark({7});
    EXPECT_EQ(*menu::standings::count_b(holder), 7u);
    EXPECT_EQ(menu::standings::copy_b(holder)->count, 7u);
    // A mark this far in lies beyond where the count looks, so the table is treated as having no
    // end.
    mark({1025});
    EXPECT_EQ(menu::standings::count_b(holder).error().text, "a standings table without its end entry");
    // Dropping the whole table gives an error of its own, distinct from a table that exists but
    // lacks its end.
    holder.table(menu::standings::timed_table_number).clear();
    EXPECT_EQ(menu::standings::count_a(holder).error().text, "no standings table");
}

TEST_F(BuildStandings, ATableReachedAgainInsideItsOwnStepIsRefused) {
    std::string inner;
    // The outer call holds the table while its callback runs, and count_a asks for the same table
    // from inside. It must come back with an error and not wait for a lock its own caller holds.
    // The text is carried out in inner, which stays empty if the callback never runs, so that
    // would fail too.
    ASSERT_TRUE(table(StandingsTable::Timed).with_records([&](saves::TableRecords&) {
        const auto counted = menu::standings::count_a(*owners->saves->best_times_store);
        inner = counted.ok() ? "counted" : counted.error().text;
    }).ok());
    EXPECT_EQ(inner, "a table reached again inside its own step");
}

// The rows keep the game's 156-byte layout: every field the steps name is pinned to its byte.
TEST_F(BuildStandings, TheRallyStandingsRowsKeepTheirFieldsWhereTheGameKeepsThem) {
    // Driver 1 gets a different value in each field, so two swapped fields can't cancel out. Most
    // offsets below are written as plain numbers, which means that moving a constant in
    // timed_field can't shift the expectation along with the code.
    set_drivers(2);
    set_driver(1, driver_field::nationality, 12);
    set_driver(1, driver_field::car_number, 34);
    set_driver(1, driver_field::stage_time, 5000);
    set_driver(1, driver_field::total_time, 9000);
    set_driver(1, driver_field::driver_class, 2);
    set_players({3});
    set_player(0, player_field::time, 777);
    ASSERT_TRUE(menu::standings_a_from_all(*owners).ok());
    const saves::Bytes bytes = image(StandingsTable::Timed);
    // Row n begins at byte 156 * n, so this is entry 1, built from driver 1.
    const std::size_t row = 156;
    EXPECT_EQ(bytes[row + tf::is_computer], 1);
    EXPECT_EQ(word_of(bytes, row + 4), 1446);
    EXPECT_EQ(word_of(bytes, row + 8), 1);
    EXPECT_EQ(word_of(bytes, row + 12), 0);
    EXPECT_EQ(word_of(bytes, row + 16), 34);
    EXPECT_EQ(word_of(bytes, row + 20), 5000);
    EXPECT_EQ(word_of(bytes, row + 24), 9000);
    EXPECT_EQ(word_of(bytes, row + 28), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + row + 32)), "Driver 1");
    EXPECT_EQ(word_of(bytes, row + 64), 12);
    EXPECT_EQ(word_of(bytes, row + 76), 1);  // its entry: still in the event
    // An entry past the drivers is cleared; the player's entry of class 3 is 179.
    EXPECT_EQ(word_of(bytes, 5 * row + 8), -1);
    EXPECT_EQ(word_of(bytes, 5 * row + 12), -1);
    // A cleared entry has this large time in both time fields, not 0, which would sort ahead of
    // real times.
    EXPECT_EQ(word_of(bytes, 5 * row + 20), 3601010);
    EXPECT_EQ(word_of(bytes, 5 * row + 24), 3601010);
    // The first byte tells the kinds apart: 0 for a player, 1 for a computer driver. The player
    // word at offset 12 counts from 1, so the first player is stored as 1.
    EXPECT_EQ(bytes[179 * row], 0);
    EXPECT_EQ(bytes[179 * row + 1], 0);  // name slot 1
    EXPECT_EQ(word_of(bytes, 179 * row + 12), 1);
    EXPECT_EQ(word_of(bytes, 179 * row + 20), 777);
    EXPECT_EQ(word_of(bytes, 179 * row + 28), 3);
}

TEST_F(BuildStandings, ADriversNameMustFitItsTable) {
    struct Case {
        bool champ;
        std::size_t length;
        bool fits;
    } cases[] = {{true, 99, true}, {true, 100, false}, {false, 123, true}, {false, 124, false}};
    for (const Case& c : cases) {
        set_drivers(1);
        // A player count of 0 is refused, so one player is needed even though the test is about a
        // driver's name.
        set_players({1});
        set_driver_name(owners->language->strings, strings::first_driver_id, 720, std::string(c.length, 'n'));
        const Status built = c.champ ? menu::init_standings_b(*owners) : menu::standings_a_from_all(*owners);
        EXPECT_EQ(built.ok(), c.fits) << c.length;
        if (!c.fits) {
            EXPECT_EQ(built.error().text, "a driver's name past its entry");
            continue;
        }
        // A long name keeps its first 31 bytes and a NUL; the field after it is untouched.
        const saves::Bytes bytes = image(c.champ ? StandingsTable::Champ : StandingsTable::Timed);
        const std::size_t at = c.champ ? cf::name : tf::name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + at)), std::string(31, 'n'));
        // This field comes straight after the 32-byte name (in the rally standings 32 + 32 = 64),
        // so a name written one byte too long would show here.
        EXPECT_EQ(word_of(bytes, c.champ ? cf::name_entry : tf::nationality), c.champ ? 0 : 1);
    }
}

TEST_F(BuildStandings, PlayersTakeTheEntriesOfTheirClassCountingDown) {
    // Each pair is a player index and a table entry. Two players of class 1 get 119 and then 118,
    // and the class 5 player between them gets no pair.
    EXPECT_EQ(menu::standings::player_slots({1, 5, 1}, menu::standings::champ_start_entries),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 119}, {2, 118}}));
    // Pairs come out by class and then by player index, so player 0 of class 2 is last. The
    // classes count down from different entries: 89, 139, 169 and, for class 3, 179.
    EXPECT_EQ(menu::standings::player_slots({2, 0, 1, 1}, menu::standings::timed_start_entries),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 89}, {2, 139}, {3, 138}, {0, 169}}));

    set_drivers(180);
    // The third player's class 5 has no entries of its own. Building still succeeds and he is
    // simply left out, which the loop at the end checks by looking for player number 3 in all 180
    // rows.
    set_players({1, 1, 5});
    ASSERT_TRUE(menu::init_standings_b(*owners).ok());
    EXPECT_EQ(champ(119, cf::player), 1);
    EXPECT_EQ(champ(118, cf::player), 2);
    EXPECT_EQ(champ(118, cf::name_entry), 118);  // the replaced driver's name entry stays
    ASSERT_TRUE(menu::standings_a_from_all(*owners).ok());
    const saves::Bytes bytes = image(StandingsTable::Timed);
    EXPECT_EQ(word_of(bytes, 139 * 156 + 12), 1);
    EXPECT_EQ(word_of(bytes, 138 * 156 + 12), 2);
    for (std::size_t n = 0; n < 180; ++n) EXPECT_NE(word_of(bytes, n * 156 + 12), 3) << n;
}

TEST_F(BuildStandings, TheChampionshipHistoryCountsItsDriversAfterBuilding) {
    // With 40 drivers the end mark stands in entry 40. The player is put in entry 119, past that
    // mark, so the count stays 40.
    set_drivers(40);
    set_players({1});
    // Offset 8 is the third section's word. Building the history must carry earlier points over
    // from the driver to the row at the same section.
    set_driver(3, driver_field::stage_points + 8, 17);
    ASSERT_TRUE(menu::init_standings_b(*owners).ok());
    EXPECT_EQ(*menu::standings::count_b(*owners->saves->best_times_store), 40u);
    EXPECT_EQ(champ(3, cf::stage_points + 8), 17);
    EXPECT_EQ(champ(3, cf::player), 0);
    EXPECT_EQ(champ(41, cf::standing_class), -1);
}

TEST_F(BuildStandings, TheRallyStandingsCheckThePlayersFirstTheHistoryAsItPlacesThem) {
    set_drivers(180);
    set_players({1, 1});
    // The second player's slot has no name behind it. He is second on purpose: a build that checks
    // as it goes has already placed the first player when it meets him.
    set_player(1, player_field::name_slot, 5);
    // The whole table is copied beforehand, so the comparison below catches a write to any row.
    const saves::Bytes timed_before = image(StandingsTable::Timed);
    EXPECT_EQ(menu::standings_a_from_all(*owners).error().text, "a player without a name");
    EXPECT_EQ(image(StandingsTable::Timed), timed_before);  // nothing written
    // The history keeps what its last lock span wrote: the drivers, then the first player in
    // entry 119; entry 118, the unnamed player's, still holds its driver.
    EXPECT_EQ(menu::init_standings_b(*owners).error().text, "a player without a name");
    EXPECT_EQ(champ(119, cf::player), 1);
    EXPECT_EQ(champ(118, cf::player), 0);
    EXPECT_EQ(champ(118, cf::name_entry), 118);
    EXPECT_EQ(champ(0, cf::name_entry), 0);
    // The unnamed player is still there, but the count is refused first, so his name no longer
    // matters.
    events([](EventStore& e) { e.player_count = 0; });
    EXPECT_EQ(menu::init_standings_b(*owners).error().text, "a player count of 0 or past 4");
}

}  // namespace
}  // namespace zelk::test

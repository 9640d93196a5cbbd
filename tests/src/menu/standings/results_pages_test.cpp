// The results pages' data over synthetic rally standings: the class and overall leaders' times,
// a page of places (a short last page ends where its places end), the lines with their names,
// the time texts and the car badges.
#include "menu/results/results_pages.hpp"

#include <cstring>

#include "standings_fixture.hpp"

namespace zelk::test {
namespace {

namespace tf = menu::standings::timed_field;
namespace mr = menu::results;

// Rows are written as brace lists, so the field order matters: {2, 1, 50, 500} is class 2, place
// 1, time 50, total 500, and the fields left out stay 0.
struct TimedRow {
    std::int32_t standing_class = 1, place = 0, time = 0, total = 0, player = 0, name_entry = 0;
};

class ResultsPages : public StandingsTest {
  protected:
    // Each call rebuilds the walkable part of the table, so a test may call it several times with
    // shorter lists. Without `end` no entry gets the end mark, which is how the tests reach the
    // errors for a list that does not stop.
    void set_timed(const std::vector<TimedRow>& rows, bool end = true) {
        ASSERT_TRUE(table(menu::StandingsTable::Timed).with_records([&](saves::TableRecords& r) {
            // Old rows and an old end mark would otherwise survive a shorter list. Times and
            // totals are not cleared here, only the words that name, class and place an entry.
            for (std::size_t n = 0; n < r.count; ++n)
                for (const std::size_t at : {tf::name_entry, tf::standing_class, tf::place}) menu::standings::set_field(r, n, at, 0);
            for (std::size_t n = 0; n < rows.size(); ++n) {
                menu::standings::set_field(r, n, tf::standing_class, rows[n].standing_class);
                menu::standings::set_field(r, n, tf::place, rows[n].place);
                menu::standings::set_field(r, n, tf::time, rows[n].time);
                menu::standings::set_field(r, n, tf::total, rows[n].total);
                menu::standings::set_field(r, n, tf::name_entry, rows[n].name_entry);
                menu::standings::set_field(r, n, tf::entry, 1);
                menu::standings::set_timed_player(r, n, rows[n].player);
            }
            // The mark goes on the entry right after the last row, so two rows put it on entry 2.
            if (end) menu::standings::set_field(r, rows.size(), tf::name_entry, -1);
            r.end_word = 0;
        }).ok());
    }
};

TEST_F(ResultsPages, TheClassLeaderIsTheClassesFirstEntryOrTheEndMarkAfterTheWalk) {
    set_timed({{2, 1, 50, 500}, {1, 2, 60, 600}});
    // With true the class leader's answer is the total word (600), with false the stage time (50).
    // Place plays no part: class 1's entry holds place 2 and still leads.
    EXPECT_EQ(*mr::class_leader_time(*owners, 1, true), 600);
    EXPECT_EQ(*mr::class_leader_time(*owners, 2, false), 50);
    // Class 3 has no entry: the end-mark entry's word.
    ASSERT_TRUE(table(menu::StandingsTable::Timed).with_records([](saves::TableRecords& r) {
        menu::standings::set_field(r, 2, tf::total, 777);
    }).ok());
    EXPECT_EQ(*mr::class_leader_time(*owners, 3, true), 777);
    // Entry 0 whose name entry is -1 is still tested for the class.
    set_timed({{3, 1, 10, 100, 0, -1}, {1, 2}});
    EXPECT_EQ(*mr::class_leader_time(*owners, 3, true), 100);
    // No end mark among the first 1,024 entries and no entry of the class.
    set_timed({{1}}, false);
    EXPECT_EQ(mr::class_leader_time(*owners, 3, true).error().text, mr::list_without_end);
}

TEST_F(ResultsPages, TheOverallLeaderIsTheFirstEntryOutsideClassZero) {
    set_timed({{0, 1, 10, 100}, {0, 2, 20, 200}, {2, 3, 30, 300}});
    // The flag has the opposite sense to the one in `class_leader_time`: true gives the time (30)
    // and false the total (300).
    EXPECT_EQ(*mr::overall_leader_time(*owners, true), 30);
    EXPECT_EQ(*mr::overall_leader_time(*owners, false), 300);
    set_timed({{0, 1}, {0, 2}});
    // A list of class 0 alone that does end is a fatal error, while the same list without its end
    // mark gives the text checked below.
    EXPECT_EQ(mr::overall_leader_time(*owners, true).error(), Error::fatal(0x8070A982, "Seriously buggered"));
    set_timed({{0}}, false);
    EXPECT_EQ(mr::overall_leader_time(*owners, true).error().text, mr::ranked_without_end);
}

TEST_F(ResultsPages, APageHoldsItsTenPlacesAndAShortLastPageEndsWithItsPlaces) {
    std::vector<TimedRow> rows;
    // Row n holds place n + 1 and time 100 * n, so place 11 has time 1000. Player 2 sits at place
    // 13, the third line of the page that starts at 11.
    for (int n = 0; n < 15; ++n) rows.push_back({1, n + 1, 100 * n, 0, n == 12 ? 2 : 0});
    rows.push_back({2, 1});  // class 2's first place
    set_timed(rows);
    const mr::PageChoice overall{menu::StandingsTable::Timed, false, 0};
    // Place 1 occurs twice here, once in each class, yet the overall page still holds ten entries:
    // a place is taken once.
    EXPECT_EQ(mr::page_entries(*owners, overall, 1)->size(), 10u);
    const auto last = mr::page_entries(*owners, overall, 11);
    ASSERT_TRUE(last.ok());
    ASSERT_EQ(last->size(), 5u) << "places 11 to 15";
    EXPECT_EQ((*last)[2].player, 2);
    const auto lines = mr::results_lines(*last, true);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ((*lines)[0].place, 11u);
    EXPECT_EQ((*lines)[0].time, 1000u);
    EXPECT_TRUE((*lines)[2].highlighted);
    EXPECT_TRUE((*lines)[0].has_time);
    // A class's page takes its own places only.
    const auto class_2 = mr::page_entries(*owners, {menu::StandingsTable::Timed, true, 2}, 1);
    ASSERT_EQ(class_2->size(), 1u);
    // A class without entries gives an empty page, not an error.
    EXPECT_TRUE(mr::page_entries(*owners, {menu::StandingsTable::Timed, true, 3}, 1)->empty());
    set_timed({{1, 2}});
    EXPECT_EQ(mr::page_entries(*owners, overall, 1)->size(), 0u) << "place 1 missing: an empty page";
    set_timed({{1, 2}}, false);
    EXPECT_EQ(mr::page_entries(*owners, overall, 1).error().text, mr::ranked_without_end) << "never read past 1,024";
}

TEST_F(ResultsPages, TheStandingsPagesWalkTheChampionshipHistory) {
    std::vector<ChampRow> rows(25);
    // This helper sets each place to 0, so the places have to be written after it.
    set_champ_rows(rows);
    ASSERT_TRUE(table(menu::StandingsTable::Champ).with_records([](saves::TableRecords& r) {
        // The places run against the table order: entry 0 has place 25 and entry 4 has place 21.
        // The page must therefore look entries up by place.
        for (std::size_t n = 0; n < 25; ++n) menu::standings::set_field(r, n, menu::standings::champ_field::place, static_cast<std::int32_t>(25 - n));
    }).ok());
    const auto page = mr::page_entries(*owners, {menu::StandingsTable::Champ}, 21);
    ASSERT_EQ(page->size(), 5u);
    std::int32_t first_place = 0;
    std::memcpy(&first_place, (*page)[0].bytes.data() + menu::standings::champ_field::place, 4);
    EXPECT_EQ(first_place, 21);
}

TEST_F(ResultsPages, ANameOfSixtyFourBytesIsDrawnAndOneMoreRefused) {
    mr::PageEntry entry{std::vector<std::uint8_t>(156, 0), 0};
    // The 64 letters are followed by a zero byte from the filled entry; writing the 65th letter
    // below takes that terminator's place.
    std::fill(entry.bytes.begin() + tf::name, entry.bytes.begin() + tf::name + 64, std::uint8_t{'n'});
    EXPECT_EQ(mr::results_lines({entry}, true)->front().name.size(), 64u);
    entry.bytes[tf::name + 64] = 'n';
    EXPECT_EQ(mr::results_lines({entry}, true).error().text, mr::name_past_entry);
}

TEST(ResultsTexts, TimesAndBadges) {
    struct Case {
        std::uint32_t time;
        bool hours;
        const char* text;
    };
    // Times count hundredths of a second: 12'345 is 123.45 seconds, or 2 minutes 3.45. From
    // 360'000, one full hour, the hours appear by themselves; the flag forces them for shorter
    // times.
    for (const Case c : {Case{12'345, false, "02:03.45"}, Case{359'999, false, "59:59.99"},
                         Case{360'000, false, "01:00:00.00"}, Case{100, true, "00:00:01.00"},
                         Case{3'600'001, false, "10:00:00.01"}})
        EXPECT_EQ(mr::results_time_text(c.time, c.hours), c.text) << c.time;
    // The badges do not follow the car numbers: 24 gives 93 and 25 gives 92, so an offset from the
    // car number would swap these two.
    EXPECT_EQ(mr::car_badge(24), 93u);
    EXPECT_EQ(mr::car_badge(25), 92u);
    EXPECT_EQ(mr::car_badge(23), 91u);
    EXPECT_EQ(mr::car_badge(26), 94u);
}

}  // namespace
}  // namespace zelk::test

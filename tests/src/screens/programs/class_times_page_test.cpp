// The class times page over synthetic rally standings: the page's ten rows from the first entry
// asked for, their typefaces, glyphs and gaps, a class that reaches the list's end, and the
// refusals of the walk, with the table's lock given back after each one; list 73 run through the
// interpreter finds the table's lock held by its own thread.
#include "screens/class_times/class_times_page.hpp"

#include <gtest/gtest.h>

#include "menu/standings/standings_tables.hpp"
#include "page_drawing_rig.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::test {
namespace class_times_page_test {

namespace ct = screens::class_times;
namespace tf = menu::standings::timed_field;

// One entry of the synthetic list. The tests fill it by position, so the order of the fields
// matters: {1, 6300, 2, 5, 24} is class 1, a total of 6300, player 2, nationality 5 and car 24. A
// player of 0 makes the entry a computer driver's.
struct ClassRow {
    std::int32_t standing_class = 1, total = 0, player = 0, nationality = 0, car_number = 0;
};

class ClassTimesPage : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(timed().create_at_size(list, 312004).ok());
        PageDrawingRig::set_name(menu::names::player_names(*rig.owners), 1, "Ana");
    }
    saves::TypedTable& timed() { return menu::standings::table_of(*rig.owners, menu::StandingsTable::Timed); }

    // Computer drivers are named by text id 1000 + n; a player takes name slot 1.
    void set_rows(const std::vector<ClassRow>& rows, bool end = true) {
        ASSERT_TRUE(timed().with_records([&](saves::TableRecords& r) {
            // Name entries go back to 0 first, so the end mark of an earlier call cannot cut a
            // later, longer list short: the refusals test writes 3 rows and then 1030.
            for (std::size_t n = 0; n < r.count; ++n) menu::standings::set_field(r, n, tf::name_entry, 0);
            for (std::size_t n = 0; n < rows.size(); ++n) {
                const ClassRow& row = rows[n];
                r.record(n)[tf::is_computer] = row.player == 0 ? 1 : 0;
                r.record(n)[tf::name_slot_index] = 1;
                // n is the place in the whole list, not within the class: with one entry of
                // another class in front, the class's leader reads T1001.
                menu::standings::set_field(r, n, tf::name_text_id, 1000 + static_cast<std::int32_t>(n));
                menu::standings::set_field(r, n, tf::standing_class, row.standing_class);
                menu::standings::set_field(r, n, tf::total, row.total);
                menu::standings::set_field(r, n, tf::nationality, row.nationality);
                menu::standings::set_field(r, n, tf::car_number, row.car_number);
                menu::standings::set_timed_player(r, n, row.player);
            }
            // The end mark takes the record after the last row, so the table must have room for
            // one more than the rows given. Without it the walk has to stop at its own limit.
            if (end) menu::standings::set_field(r, rows.size(), tf::name_entry, -1);
            r.end_word = 0;
        }).ok());
    }
    // A refusal while the page is built returns before the drawing step, so a refused page leaves
    // the sink empty.
    Status draw(const ct::ClassTimesChoice& choice) {
        const ct::ClassTimesPage page = ZELK_TRY(ct::class_times_page(*rig.owners, choice));
        return ct::draw_class_times_rows(rig.context, page, choice.hours);
    }
    // The table's lock is free again: another walk of it answers.
    void expect_lock_free() { EXPECT_TRUE(timed().with_records([](saves::TableRecords&) {}).ok()); }

    PageDrawingRig rig;
    memory::MemoryListState list;
};

TEST_F(ClassTimesPage, TenRowsFromTheFirstTheLeaderWithoutAGapAndThePlayerLit) {
    std::vector<ClassRow> rows;
    rows.push_back({2, 1});  // another class's entry is passed over
    // Twelve entries of the class, so the page has two to leave out. Totals are in hundredths of a
    // second: 6000 reads 01:00.00 and each place is one second slower. The fourth is player 2, and
    // the car numbers run 24, 25, 26 and round again.
    for (int n = 0; n < 12; ++n) rows.push_back({1, 6000 + 100 * n, n == 3 ? 2 : 0, 5, 24 + n % 3});
    set_rows(rows);
    rig.owners->screens->champ_store.write()->words[menu::highlighted_player_word] = 2;
    const Status drawn = draw({1, 1, 2, false});
    ASSERT_TRUE(drawn) << drawn.error().text;

    const std::vector<TextRecord> texts = rig.sink.texts();
    // Row 0: name, time, place; every other row adds text 1401 and the gap.
    ASSERT_EQ(texts.size(), 3u + 9u * 5u);
    EXPECT_EQ(texts[0], (TextRecord{"T1001", 250, 240, 15}));
    EXPECT_EQ(texts[1], (TextRecord{"01:00.00", 600, 240, 14}));
    EXPECT_EQ(texts[2], (TextRecord{"1", 190, 240, 16}));
    EXPECT_EQ(texts[3].y, 265) << "each row 25 below the last";
    // The fourth row starts after the leader's 3 texts and two rows of 5, at text 13, and stands
    // at 240 + 3 * 25 = 315. Its typefaces are each three below a plain row's: 12 for 15, 11 for
    // 14, 13 for 16.
    const std::vector<TextRecord> lit(texts.begin() + 3 + 2 * 5, texts.begin() + 3 + 3 * 5);
    EXPECT_EQ(lit, (std::vector<TextRecord>{{"Ana", 250, 315, 12},
                                            {"01:03.00", 600, 315, 11},
                                            {"4", 190, 315, 13},
                                            {"T1401", 630, 315, 13},
                                            {"00:03.00", 740, 315, 11}}));
    // The tenth row: 6900 - 6000 = 900 hundredths behind the leader, at 240 + 9 * 25 = 465.
    EXPECT_EQ(texts.back(), (TextRecord{"00:09.00", 740, 465, 14}));
    const std::vector<GlyphRecord> sprites = rig.sink.sprites();
    // Two glyphs a row, the car's at the odd places. The car glyphs do not follow the order of the
    // car numbers, so all three are checked.
    ASSERT_EQ(sprites.size(), 20u);
    EXPECT_EQ(sprites[0], (GlyphRecord{210, 244, 33, page_rig_glyph_table, sprite_face}));
    EXPECT_EQ(sprites[1].glyph, 93u) << "car 24";
    EXPECT_EQ(sprites[3].glyph, 92u) << "car 25";
    EXPECT_EQ(sprites[5].glyph, 94u) << "car 26";
    EXPECT_EQ(sprites[5].x, 430);
}

TEST_F(ClassTimesPage, AClassReachingTheListsEndShowsItsLastRows) {
    // Equal totals keep the gap at zero. The page starts at place 11, so its first row is not the
    // leader and has a gap too: 3 rows of 5 texts.
    std::vector<ClassRow> rows(13, ClassRow{1, 5000});
    set_rows(rows);
    ASSERT_TRUE(draw({1, 11, 0, false}));
    const std::vector<TextRecord> texts = rig.sink.texts();
    ASSERT_EQ(texts.size(), 15u) << "places 11 to 13";
    EXPECT_EQ(texts[2].text, "11");
    EXPECT_EQ(texts.back().text, "00:00.00");
    expect_lock_free();
}

TEST_F(ClassTimesPage, RefusalsOfTheWalkGiveTheLockBack) {
    set_rows(std::vector<ClassRow>(3, ClassRow{1}));
    EXPECT_EQ(draw({1, 4, 0, false}).error().text, ct::page_past_list);
    expect_lock_free();
    EXPECT_EQ(draw({2, 1, 0, false}).error().text, ct::page_past_list) << "no entry of the class";
    expect_lock_free();
    // None of the 1030 entries is of the class asked for and no end mark is set, so the walk meets
    // its limit while still looking for the first row.
    set_rows(std::vector<ClassRow>(1030, ClassRow{2}), false);
    EXPECT_EQ(draw({1, 1, 0, false}).error().text, ct::list_without_end);
    expect_lock_free();
    set_rows(std::vector<ClassRow>(1030, ClassRow{1}), false);
    EXPECT_EQ(draw({1, 1020, 0, false}).error().text, ct::list_without_end) << "the page runs past 1,024";
    expect_lock_free();
    set_rows({{1}, {1, 0, 3}});
    // A player's number on an entry marked as a computer driver's contradicts itself. set_rows
    // cannot write that, so the flag is set afterwards.
    ASSERT_TRUE(timed().with_records([](saves::TableRecords& r) { r.record(1)[tf::is_computer] = 1; }).ok());
    EXPECT_EQ(draw({1, 1, 0, false}).error().text, ct::no_players_name);
    // The sink is shared by the draws above, so this holds for all five refusals.
    EXPECT_TRUE(rig.sink.glyphs.empty()) << "nothing drawn";
    expect_lock_free();
}

TEST_F(ClassTimesPage, TheInterpretersStepInsideTheTablesOwnStepIsRefusedNotLocked) {
    set_rows(std::vector<ClassRow>(3, ClassRow{0}));
    // The list's number stands from bit 16 of the key up: 73 becomes 4,784,128.
    const screens::FnListKey list_73 = screens::FnListKey{73} << 16;
    Status inside = ok();
    // The list runs inside the callback, while this thread holds the table's lock. The step has to
    // answer with an error, since waiting for the lock would never end.
    ASSERT_TRUE(timed().with_records([&](saves::TableRecords&) { inside = screens::run_fn_list(*rig.owners, list_73); }).ok());
    EXPECT_EQ(inside.error().text, saves::reentered);
    // With the lock free the same list gets as far as the walk, which refuses a first row of 9 in
    // a list of three.
    rig.owners->screens->champ_store.write()->first_row = 9;
    EXPECT_EQ(screens::run_fn_list(*rig.owners, list_73).error().text, ct::page_past_list);
    expect_lock_free();
}

}  // namespace class_times_page_test
}  // namespace zelk::test

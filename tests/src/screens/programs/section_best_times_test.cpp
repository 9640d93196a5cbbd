// A section's best times over synthetic best-times tables: the section's table found by its kept
// address, the rows' typefaces, places and glyphs, and the refusals, after which the table's
// borrow is free again.
#include "screens/section_times/section_best_times.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "page_drawing_rig.hpp"
#include "owners/access.hpp"
#include "saves/stage_best_times.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/stages/step_helpers.hpp"

namespace zelk::test {
namespace section_best_times_test {

namespace st = screens::section_times;
namespace field = saves::best_time_row;

void put_word(saves::RallyList& list, std::size_t row, std::size_t at, std::int32_t value) {
    std::memcpy(list.data() + row * saves::best_time_row_size + at, &value, 4);
}

// Row r: "R{r}", 10 s + r hundredths, car r, nation 20 + r; row 2 marked.
saves::RallyList synthetic_table() {
    saves::RallyList list{};
    for (std::size_t r = 0; r < saves::rally_list_rows; ++r) {
        const std::string name = "R" + std::to_string(r);
        // The name's characters are copied without a terminator; the list's zero fill supplies the
        // NUL after them.
        std::memcpy(list.data() + r * saves::best_time_row_size + field::name.at, name.data(), name.size());
        // Times are in hundredths of a second: row 2 holds 1002, drawn as 00:10.02.
        put_word(list, r, field::time.at, 1000 + static_cast<std::int32_t>(r));
        put_word(list, r, field::car_number.at, static_cast<std::int32_t>(r));
        put_word(list, r, field::nationality.at, 20 + static_cast<std::int32_t>(r));
        put_word(list, r, field::new_mark.at, r == 2 ? 1 : 0);
    }
    return list;
}

TEST(SectionBestTimes, TheSectionsOwnTableIsTheOnlyOneItReads) {
    menu::SectionTables addresses = menu::initial_section_tables;
    EXPECT_EQ(*menu::section_table(5, addresses), 5u);
    // Section 4 now points at table 5: a real table but not its own, which gives a different error
    // from an address that is no table's start.
    addresses[4] = menu::first_section_table + menu::section_table_size * 5;
    EXPECT_EQ(menu::section_table(4, addresses).error().text, menu::name_off_own_table);
    // An offset of 3119 falls on no table's start. The two cases after it lie one table before the
    // first and one past the last, table 5.
    addresses[4] = menu::first_section_table + 3119;
    EXPECT_EQ(menu::section_table(4, addresses).error().text, menu::table_off_tables);
    addresses[4] = menu::first_section_table - menu::section_table_size;
    EXPECT_EQ(menu::section_table(4, addresses).error().text, menu::table_off_tables);
    addresses[4] = menu::first_section_table + menu::section_table_size * 6;
    EXPECT_EQ(menu::section_table(4, addresses).error().text, menu::table_off_tables);
    // The section number has a check of its own: 5 is the last section with a table, and 6 is
    // refused whatever the addresses hold.
    EXPECT_EQ(menu::section_table(6, addresses).error().text, menu::section_past_tables);
}

TEST(SectionBestTimes, TenRowsTheMarkedOneLitEachUnderTheLast) {
    PageDrawingRig rig;
    const auto rows = st::best_time_rows(synthetic_table());
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 10u);
    ASSERT_TRUE(st::draw_best_time_rows(rig.context, *rows, false));
    const std::vector<TextRecord> texts = rig.sink.texts();
    // A row draws its name, time and place in that order, so row r starts at text 3r and stands at
    // y 240 + 25r: row 2 at 290, the last at 465. The marked row uses typefaces 12, 3 and 4 in
    // place of 15, 0 and 1.
    ASSERT_EQ(texts.size(), 30u);
    EXPECT_EQ(std::vector<TextRecord>(texts.begin(), texts.begin() + 3),
              (std::vector<TextRecord>{{"R0", 240, 240, 15}, {"00:10.00", 480, 240, 0}, {"1", 200, 240, 1}}));
    EXPECT_EQ(std::vector<TextRecord>(texts.begin() + 6, texts.begin() + 9),
              (std::vector<TextRecord>{{"R2", 240, 290, 12}, {"00:10.02", 480, 290, 3}, {"3", 200, 290, 4}}));
    EXPECT_EQ(texts.back(), (TextRecord{"10", 200, 465, 1}));
    const std::vector<GlyphRecord> sprites = rig.sink.sprites();
    // With two sprites a row, row r has numbers 2r and 2r + 1. Row 3 gives 28 + 3 = 31 for the car
    // and 68 + 23 = 91 for the nation. Nations 24 and 25 exchange their glyphs, so 24 shows 68 +
    // 25 = 93.
    ASSERT_EQ(sprites.size(), 20u);
    EXPECT_EQ(sprites[6], (GlyphRecord{210, 315, 31, page_rig_glyph_table, sprite_face}));
    EXPECT_EQ(sprites[7], (GlyphRecord{630, 315, 91, page_rig_glyph_table, sprite_face})) << "nation 23";
    EXPECT_EQ(sprites[9].glyph, 93u) << "nation 24";
    EXPECT_EQ(sprites[11].glyph, 92u) << "nation 25";
}

// A row's name is its 31 bytes and their NUL: 31 characters are read whole; 32 without a NUL are
// refused even when the mark after them would end them.
TEST(SectionBestTimes, ANameIsThirtyOneBytesAndItsEnd) {
    saves::RallyList table = synthetic_table();
    // The byte after these 31 is still 0 from the table's fill and ends the name.
    std::memset(table.data() + 4 * saves::best_time_row_size + field::name.at, 'n', 31);
    const auto rows = st::best_time_rows(table);
    ASSERT_TRUE(rows) << rows.error().text;
    EXPECT_EQ((*rows)[4].name, std::string(31, 'n'));
    std::memset(table.data() + 4 * saves::best_time_row_size + field::name.at, 'n', 32);
    put_word(table, 4, field::new_mark.at, 0);
    EXPECT_EQ(st::best_time_rows(table).error().text, screens::name_past_entry);
}

TEST(SectionBestTimes, AStepsRefusalGivesTheTablesBorrowBack) {
    PageDrawingRig rig;
    Owners& owners = *rig.owners;
    saves::RallyList table = synthetic_table();
    // Rows 0 to 6 stay readable, so the refusal comes from inside the table and not from its first
    // row.
    std::memset(table.data() + 7 * saves::best_time_row_size + field::name.at, 'x',
                saves::best_time_row_size - field::name.at);  // no end in the rest of the entry
    *owners.saves->best_times_store->rally_lists[3].write() = table;
    EXPECT_EQ(st::best_time_rows(table).error().text, screens::name_past_entry);

    system::owner::write(owners.screens->events, [](EventStore& e) { e.section = 3; });
    // The list's number stands above the key's lower 16 bits.
    const screens::FnListKey list_74 = screens::FnListKey{74} << 16;
    EXPECT_EQ(screens::run_fn_list(owners, list_74).error().text, screens::name_past_entry);
    // A flag of 0 means that no borrow is outstanding, so the table can be borrowed again by the
    // runs that follow.
    EXPECT_EQ(owners.saves->best_times_store->rally_lists[3].flag(), session::BorrowFlag{0}) << "the borrow is back";
    // Section 3 now points at table 0. The endless name is still in its own table, so getting the
    // address error shows that the address is checked before the rows are read.
    owners.screens->section_tables.write()->at(3) = menu::first_section_table;
    EXPECT_EQ(screens::run_fn_list(owners, list_74).error().text, menu::name_off_own_table);
    system::owner::write(owners.screens->events, [](EventStore& e) { e.section = 6; });
    EXPECT_EQ(screens::run_fn_list(owners, list_74).error().text, menu::section_past_tables);
}

}  // namespace section_best_times_test
}  // namespace zelk::test

/*
 * Checks how a stage's ten best times become the first ten start entries, and the lookups that
 * lead to them. The event's group and stage pick a rally table through the group's stage lists,
 * its entry picks a record there, and the record's event slot picks a block of ten rows in a best
 * times table. The step copies those rows into table 0 and logs them. The first two tests check
 * the lookups alone; the others run the step on tables that the fixture builds, which must exist
 * before the copy.
 */
#include "race/launch/copy_rally_times.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "launch_fixture.hpp"
#include "owners/access.hpp"
#include "race/launch/launch_steps.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk {
namespace {

using records::StageListEntry;

TEST(StageList, AGroupReadsItsChainOfListsEndMarksCounted) {
    struct Case {
        std::uint32_t group, b;
        std::uint32_t slot;     // when found
        const char* refusal;    // else
    };
    // The cases fit lists of seven places, six tables and an end mark. In group 0, b = 5 is the
    // last table of the first list, 6 its end mark and 7 the first table of the second list. Group
    // 0's chain is two lists long, so 14 is past it; group 1's is three long, so 14 opens the
    // third, 20 is its end mark and 21 is past it.
    const Case cases[] = {
        {0, 0, 6, nullptr},  {0, 5, 11, nullptr}, {0, 6, 0, "a stage list's end mark read as a table"},
        {0, 7, 5, nullptr},  {0, 12, 0, nullptr}, {0, 14, 0, "a stage list read past the lists"},
        {1, 0, 5, nullptr},  {3, 7, 6, nullptr},  {1, 14, 5, nullptr},
        {1, 20, 0, "a stage list's end mark read as a table"}, {1, 21, 0, "a stage list read past the lists"},
        {4, 0, 0, "a stage group past the four"},
    };
    for (const Case& c : cases) {
        auto entry = records::stage_list_entry(c.group, c.b);
        // The refusal decides the branch, not the slot: slot 0 is a proper answer, as group 0 with
        // b = 12 shows.
        if (c.refusal) {
            ASSERT_FALSE(entry.ok()) << c.group << "/" << c.b;
            EXPECT_EQ(entry.error().text, c.refusal) << c.group << "/" << c.b;
        } else {
            ASSERT_TRUE(entry.ok()) << c.group << "/" << c.b;
            EXPECT_EQ(entry.value(), (StageListEntry{records::stage_table_kind, c.slot})) << c.group << "/" << c.b;
        }
    }
}

TEST(StageList, ARecordIndexStopsAtItsTablesEndMark) {
    const StageListEntry rally{records::stage_table_kind, 3}, overall{0, 0};
    struct Case {
        StageListEntry entry;
        std::uint32_t record;
        const char* refusal;
    };
    // The index equal to the number of records is the end mark, and the next one has its own
    // refusal: the rally table has records 0 to 6, so 7 is the mark and 8 is past the end; the
    // other table has 0 to 65.
    const Case cases[] = {
        {rally, 6, nullptr},   {rally, 7, "a table's end mark read as a record"},
        {rally, 8, "a record index past its table's end"},
        {overall, 65, nullptr}, {overall, 66, "a table's end mark read as a record"},
        {overall, 67, "a record index past its table's end"},
    };
    for (const Case& c : cases) {
        auto place = race::rally::stage_place(c.entry, c.record);
        if (c.refusal) {
            ASSERT_FALSE(place.ok()) << c.record;
            EXPECT_EQ(place.error().text, c.refusal);
        } else {
            ASSERT_TRUE(place.ok()) << c.record;
            EXPECT_EQ(place.value().table.stage_table(), c.entry.kind == records::stage_table_kind);
            EXPECT_EQ(place.value().record, c.record);
        }
    }
}

// A stage of group 0's first list (rally table 6), record 2, whose rows are block 1 of the rows
// table; rows n = 0..9 carry time 1000 + n, checkpoint k = 10 n + k, driver words 50 + n and
// 60 + n, and name entry n mod 4.
class CopyRallyTimes : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        system::owner::write(owners->screens->events, [](EventStore& e) {
            e.stage_group = 0;
            e.stage = 0;
            e.entry = 2;
        });
        // Table 6 and record 2 are where group 0, stage 0 and entry 2 of the event lead, so the
        // step finds block 1 here. A test that changes the event's stage no longer reaches this
        // record.
        system::owner::write(owners->system->stage_tables, [](records::StagesStore& t) {
            records::stages_store::set_field(*records::stages_store::record_mut(t, {1, 6, 2}),
                                             records::record_field::event_slot, 1);
        });
    }
    // Makes the start entries in table 0 and a rows table of the given number of blocks. Block 0
    // stays zero, so a copy from the wrong block would show as zeros instead of the expected
    // times.
    void make_tables(std::size_t rows_table, std::size_t blocks) {
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        ASSERT_TRUE(store.table(0).create_at_size(list, 7200).ok());
        ASSERT_TRUE(store.table(rows_table).create_at_size(list, blocks * saves::row_block_size).ok());
        saves::Bytes image(blocks * saves::row_block_size, 0);
        // With a single block there is no block 1 to fill, and writing its rows would run past the
        // image; the table is then all zero.
        for (std::size_t n = 0; blocks > 1 && n < saves::rows_per_block; ++n) {
            std::uint8_t* row = image.data() + (saves::rows_per_block + n) * saves::best_time_row_size;
            auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(row + at, &v, 4); };
            put(8, 50 + n);
            put(12, saves::names_address + 32 * (n % 4));
            put(16, 60 + n);
            put(20, 1000 + n);
            // Sixteen checkpoint words from byte 92 of the row; row 3 has 30 to 45.
            for (std::size_t k = 0; k < 16; ++k) put(92 + 4 * k, 10 * n + k);
        }
        ASSERT_TRUE(store.table(rows_table).from_bytes(image).ok());
    }
    Status copy() { return race::rally::run_rally_step(context, race::LaunchStep::CopyRallyTimes); }
    saves::Bytes start_image() {
        auto image = owners->saves->best_times_store->table(0).to_bytes();
        return image.ok() ? image.value() : saves::Bytes{};
    }
    // Does not check the size, so the four bytes from `at` must lie inside the image.
    static std::uint32_t word(const saves::Bytes& image, std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, image.data() + at, 4);
        return v;
    }

    memory::MemoryListState list;
};

TEST_F(CopyRallyTimes, TheStagesTenRowsBecomeTheFirstTenStartEntriesAndAreLogged) {
    make_tables(8, 2);
    ASSERT_TRUE(copy().ok());
    const saves::Bytes image = start_image();
    ASSERT_EQ(image.size(), 7200u);
    // The words change places on the way: the row's bytes 12, 8, 16 and 20 go to the entry's bytes
    // 0, 4, 8 and 12, and the checkpoints move from 92 to 16. Entry 3 thus has name 3, then 53,
    // 63, 1003 and checkpoints from 30.
    for (std::size_t n = 0; n < 10; ++n) {
        const std::size_t at = n * race::start_entry_size;
        EXPECT_EQ(word(image, at), saves::names_address + 32 * (n % 4)) << n;
        EXPECT_EQ(word(image, at + 4), 50 + n);
        EXPECT_EQ(word(image, at + 8), 60 + n);  // the word the league table takes
        EXPECT_EQ(word(image, at + 12), 1000 + n);
        EXPECT_EQ(word(image, at + 16), 10 * n);
        EXPECT_EQ(word(image, at + 16 + 4 * 15), 10 * n + 15);
    }
    EXPECT_EQ(word(image, 10 * race::start_entry_size), 0u);  // entry 10 untouched

    const std::string log = game_log();
    // The count falls while the row rises: 10 goes with time 1000, 9 with 1001 and 1 with 1009.
    const std::string in_order[] = {"Count: 10", "GB_Timed: t:-  1000", "CTs:-0 1 2 3 4 5 6 7", "8 9 10 11 12 13 14 15",
                              std::string(44, '%'), "GB_Morva: 1000 ", "CTs:0 1 2 3 4 5 6 7",
                              "Count: 9", "GB_Timed: t:-  1001", "Count: 1", "GB_Morva: 1009 "};
    // Each search starts where the last text was found, which checks the order and keeps "Count:
    // 1" from matching the "Count: 10" at the start.
    std::size_t at = 0;
    for (const std::string& text : in_order) {
        const std::size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << log;
        at = found;
    }
}

TEST_F(CopyRallyTimes, EventKindOneTakesTheFirstSetOfStageRows) {
    // Table 8 is not made, so the copy can succeed only by reading table 7.
    make_tables(7, 2);
    system::owner::write(owners->screens->events, [](EventStore& e) { e.event_kind = 1; });
    ASSERT_TRUE(copy().ok());
    EXPECT_EQ(word(start_image(), 12), 1000u);
}

TEST_F(CopyRallyTimes, ItsRefusals) {
    struct Case {
        const char* what;
        std::size_t blocks;  // of table 8; 0: the table is not made
        bool starts;         // the start entries made
        const char* refusal;
    };
    const Case cases[] = {
        {"a block past the table", 1, true, "a stage past its best times table"},
        {"no rows table", 0, true, "a null pointer to the rally's times"},
        {"no start entries", 2, false, "no standings summary"},
    };
    for (const Case& c : cases) {
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        // Clears what the case before left, or its tables would hide the missing ones of this
        // case.
        for (std::size_t t : {0, 8}) store.table(t).clear();
        if (c.blocks) make_tables(8, c.blocks);
        // Has to follow make_tables, which makes table 0 each time.
        if (!c.starts) store.table(0).clear();
        const Status copied = copy();
        ASSERT_FALSE(copied.ok()) << c.what;
        EXPECT_EQ(copied.error().text, c.refusal) << c.what;
    }
}

TEST_F(CopyRallyTimes, TheRowsTableReachedInsideItsOwnStepIsRefused) {
    make_tables(8, 2);
    // Starts as a success, so the test fails if the callback never runs. The copy's status is kept
    // here because the outer call succeeds even though the copy inside it is refused.
    Status inner = ok();
    ASSERT_TRUE(owners->saves->best_times_store->table(8).with_records([&](saves::TableRecords&) { inner = copy(); }).ok());
    ASSERT_FALSE(inner.ok());
    EXPECT_EQ(inner.error().text, saves::reentered);
}

TEST_F(CopyRallyTimes, AStageListRefusalIsTheSteps) {
    make_tables(8, 2);
    // Stage 6 of group 0 is the end mark of its first list. The tables are in place, so the
    // refusal comes from the list lookup and the step passes its text on unchanged.
    system::owner::write(owners->screens->events, [](EventStore& e) { e.stage = 6; });
    const Status copied = copy();
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error().text, "a stage list's end mark read as a table");
}

}  // namespace
}  // namespace zelk

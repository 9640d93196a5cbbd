/*
 * Checks the passes that move a new row or entry up to its rank, and the sorts of whole tables.
 * Tables are filled and read inside with_records, and a sort asked for during such a pass is
 * refused. A swap moves just the chosen fields, so some words stay with their place while the rest
 * travel. Names pass through a scratch buffer, SwapName or NameStore, whose bytes beyond the
 * copied text survive.
 */
#include "saves/rankings.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelk::saves::rankings {
namespace {

void put(std::span<std::uint8_t> record, std::size_t at, std::uint32_t value) {
    // Words are stored low byte first, whatever the machine's own byte order; get reads them back
    // the same way.
    for (int k = 0; k < 4; ++k) record[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}
std::uint32_t get(std::span<const std::uint8_t> record, std::size_t at) {
    return record[at] | record[at + 1] << 8 | record[at + 2] << 16 | std::uint32_t{record[at + 3]} << 24;
}
void name(std::span<std::uint8_t> record, std::size_t at, std::string text) {
    // No terminator is written. Reading a name back as a C string relies on the zero bytes after
    // it in a fresh table.
    std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

std::unique_ptr<TypedTable> table(TableKind kind, std::size_t size) {
    auto made = std::make_unique<TypedTable>(kind, "no table");
    memory::MemoryListState list;
    EXPECT_TRUE(made->create_at_size(list, size).ok());
    return made;
}

TEST(Rankings, ARowPassMovesOnlyItsListsFields) {
    auto rows = table(TableKind::RowBlocks, row_block_size);
    SwapName swap;
    swap.set_u8(31, 0x77);
    ASSERT_TRUE(rows->with_records([&](TableRecords& r) {
                       for (std::size_t i = 0; i < 10; ++i) {
                           put(r.record(i), 20, 100 + static_cast<std::uint32_t>(i));
                           put(r.record(i), 0, 1000 + static_cast<std::uint32_t>(i));  // field 0 stays
                           put(r.record(i), 92, 2000 + static_cast<std::uint32_t>(i));  // checkpoint 1: not in the stage list
                           name(r.record(i), 32, "row" + std::to_string(i));
                           // Name entries are 32 bytes apart and repeat every four rows, so row 9
                           // refers to entry 9 % 4 = 1.
                           r.refs[i] = PlayerNameRef::decode(names_address + 32 * (i % 4));
                       }
                       // Time 1 beats all the others, so row 9 rises through nine swaps to the top
                       // and the rest move down one: place 1 then holds the old first time, 100.
                       put(r.record(9), 20, 1);
                       bubble_row_up(r, 0, stage_fields, not_after, swap);
                       EXPECT_EQ(get(r.record(0), 20), 1u);
                       EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.record(0).data() + 32)), "row9");
                       EXPECT_EQ(r.refs[0].entry, 1);  // row 9's reference rose with it
                       EXPECT_EQ(get(r.record(0), 0), 1000u);
                       EXPECT_EQ(get(r.record(9), 92), 2009u);
                       EXPECT_EQ(get(r.record(1), 20), 100u);
                   }).ok());
    // The last swap is with the top row, so its name is what remains in the buffer. Byte 31 lies
    // past that short text and is left alone.
    EXPECT_EQ(swap.text(0), "row0");
    EXPECT_EQ(swap.u8(31), 0x77);

    // With before, equal times stay.
    ASSERT_TRUE(rows->with_records([&](TableRecords& r) {
                       for (std::size_t i = 0; i < 10; ++i) put(r.record(i), 20, 100 + static_cast<std::uint32_t>(i));
                       // Row 8 also has 108. The before rule leaves the tie as it is; not_after
                       // lets the new row pass the equal one, then stops below 107, at place 8.
                       put(r.record(9), 20, 108);
                       // Four letters, like the "rowN" name it replaces, so nothing of the old
                       // name is left behind.
                       name(r.record(9), 32, "new!");
                       bubble_row_up(r, 0, event_fields, before, swap);
                       EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.record(9).data() + 32)), "new!");
                       bubble_row_up(r, 0, event_fields, not_after, swap);
                       EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.record(8).data() + 32)), "new!");
                   }).ok());
}

TEST(Rankings, AnEntryRisesAboveEveryValueNotGreater) {
    auto entries = table(TableKind::Entries, 5600);
    SwapName swap;
    ASSERT_TRUE(entries->with_records([&](TableRecords& r) {
                           for (std::size_t i = 0; i < 10; ++i) put(r.record(i), 20, 1000 - 10 * static_cast<std::uint32_t>(i));
                           // The values are 1000, 990, 980, 970 and so on. The new 980 passes 920
                           // to 970 and the equal 980, stops below 990 at place 2, and pushes the
                           // old 980 to place 3.
                           put(r.record(9), 20, 980);  // equal to record 2's value
                           put(r.record(9), 0, 55);
                           bubble_entry_up(r, swap);
                           EXPECT_EQ(get(r.record(2), 20), 980u);
                           EXPECT_EQ(get(r.record(3), 20), 980u);
                           EXPECT_EQ(get(r.record(9), 0), 55u);  // offsets 0..3 stay with the place
                       }).ok());
}

TEST(Rankings, TheSortsOrderTheFirst180AndLeaveTheRest) {
    auto ranked = table(TableKind::RankedRecords, 240004);
    NameStore names;
    names.last.value.set_u8(31, 0x42);
    ASSERT_TRUE(ranked->with_records([&](TableRecords& r) {
                          for (std::size_t i = 0; i < 181; ++i) {
                              // 181 is prime, so i * 37 % 181 gives a different key for each i, in
                              // mixed order.
                              put(r.record(i), 52 + 28, static_cast<std::uint32_t>((i * 37) % 181));
                              put(r.record(i), 112, static_cast<std::uint32_t>(i));  // stays with its place
                          }
                          // This key is greater than the other 180. If the sort took in record
                          // 180, it would rise to the front instead of staying put.
                          put(r.record(180), 52 + 28, 99999);
                      }).ok());
    std::uint32_t count = 0;
    ASSERT_TRUE(sort_ranked_records(*ranked, names, 1, true, count).ok());
    // The count comes back one less than the 180 records that were sorted.
    EXPECT_EQ(count, 179u);
    ASSERT_TRUE(ranked->with_records([&](TableRecords& r) {
                          for (std::size_t i = 0; i + 1 < 180; ++i)
                              EXPECT_GE(static_cast<std::int32_t>(get(r.record(i), 80)), static_cast<std::int32_t>(get(r.record(i + 1), 80)));
                          EXPECT_EQ(get(r.record(180), 80), 99999u);
                          EXPECT_EQ(get(r.record(7), 112), 7u);
                      }).ok());
    EXPECT_EQ(names.last.value.u8(31), 0x42);

    auto rows = table(TableKind::TimeRows, 312004);
    ASSERT_TRUE(rows->with_records([&](TableRecords&) {
                        // The table is already held by the surrounding pass, so the sort reports
                        // an error instead of opening it a second time.
                        EXPECT_EQ(sort_time_rows(*rows, names, 6, count).error().text, reentered);
                    }).ok());
    TypedTable absent(TableKind::TimeRows, "no time rows");
    // A table that was not created answers with the text given to its constructor.
    EXPECT_EQ(sort_time_rows(absent, names, 0, count).error().text, "no time rows");
}

TEST(Rankings, AShortTableKeepsItsEndMarkWhereItStands) {
    // Thirty competitors and the end mark: the entries after it, whose keys are smaller, stay out.
    for (const bool time_rows : {false, true}) {
        SCOPED_TRACE(time_rows);
        auto t = time_rows ? table(TableKind::TimeRows, 312004) : table(TableKind::RankedRecords, 240004);
        const std::size_t key = time_rows ? 20 : 52, name_entry = time_rows ? 8 : 32;
        NameStore names;
        ASSERT_TRUE(t->with_records([&](TableRecords& r) {
                      // The keys fall from 1000 to 971, the reverse of the order these sorts
                      // produce, so all thirty must move: 971 ends at place 0 and 1000 at place
                      // 29.
                      for (std::size_t i = 0; i < 30; ++i) put(r.record(i), key, static_cast<std::uint32_t>(1000 - i));
                      // The mark goes in the name entry of record 30. The records from there on
                      // have key 0 and would come first if the sort did not stop at the mark.
                      put(r.record(30), name_entry, 0xFFFFFFFFu);
                  }).ok());
        std::uint32_t count = 0;
        ASSERT_TRUE((time_rows ? sort_time_rows(*t, names, 5, count) : sort_ranked_records(*t, names, 0, false, count)).ok());
        ASSERT_TRUE(t->with_records([&](TableRecords& r) {
                      EXPECT_EQ(get(r.record(30), name_entry), 0xFFFFFFFFu);
                      EXPECT_EQ(get(r.record(0), key), 971u);
                      EXPECT_EQ(get(r.record(29), key), 1000u);
                  }).ok());
    }
}

}  // namespace
}  // namespace zelk::saves::rankings

/*
 * Checks how race_tables::word_at turns a piece and an index into a place in a SetupRecord, and
 * how a StartEntries table is packed into bytes.
 */
#include "zelk/core/race/race_tables.hpp"

#include <gtest/gtest.h>

namespace zelk::race {
namespace {

TEST(RaceTables, ReadsRunOnThroughThePiecesInTheirOrder) {
    SetupRecord record;
    // Every word holds its own byte offset, so the value read back tells where it came from.
    for (std::size_t at = 0; at < setup_cell::size; at += 4) record.set_u32(at, static_cast<std::uint32_t>(at));
    struct Case {
        std::size_t piece;
        std::uint64_t index;
        std::uint32_t at;  // the record byte read
    };
    // From piece 0, index 23 is byte 320 + 23 * 4 = 412, but index 24 is byte 128, the word piece
    // 3 reaches at index 6. The pieces do not follow the record's byte order.
    const Case cases[] = {{30, 31, 124}, {30, 32, 3108}, {0, 0, 320},   {0, 23, 392 + 20},
                          {0, 24, 128},  {3, 6, 128},    {4, 36, 2576}, {33, 0, 3116}};
    for (const Case& c : cases) {
        auto word = race_tables::word_at(record, c.piece, c.index);
        ASSERT_TRUE(word.ok()) << c.piece << " " << c.index;
        EXPECT_EQ(*word, c.at) << c.piece << " " << c.index;
    }
    // Cut to 32 bits, 0x100000000 would be index 0, which piece 33 can read.
    for (std::uint64_t index : {1ull, 0x100000000ull})
        EXPECT_EQ(race_tables::word_at(record, 33, index).error().text, race_tables::past_the_record);
    EXPECT_FALSE(race_tables::word_at(record, 34, 0).ok());
}

TEST(RaceTables, StartEntriesPackTheirReferencesAsWords) {
    saves::TypedTable entries(saves::TableKind::StartEntries, "no start entries");
    memory::MemoryListState list;
    ASSERT_TRUE(entries.create_at_size(list, 7200).ok());
    ASSERT_TRUE(entries
                    .with_records([](saves::TableRecords& records) {
                        // Entries lie 80 bytes apart; this reference packs as names_address + 2 *
                        // 32.
                        records.refs[0] = {0, 2, 0};
                        records.refs[1] = {1, 3, 0xDEADBEEF};
                        records.record(1)[79] = 0x42;
                    })
                    .ok());
    saves::Bytes image = *entries.to_bytes();
    ASSERT_EQ(image.size(), 7200u);
    // The top byte is widened first because a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    auto word = [&](std::size_t at) {
        return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | std::uint32_t{image[at + 3]} << 24;
    };
    EXPECT_EQ(word(0), saves::names_address + 64);
    EXPECT_EQ(word(80), 0xDEADBEEFu);
    EXPECT_EQ(image[159], 0x42);
    EXPECT_EQ(word(160), 0u);  // a zero entry passes its zero through
}

}  // namespace
}  // namespace zelk::race

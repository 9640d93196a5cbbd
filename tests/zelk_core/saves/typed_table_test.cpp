/*
 * Checks tables that are held as typed records but saved and loaded as byte images. A table is
 * created at a size its kind allows, filled from an image, edited through with_records and turned
 * back into bytes that must match. Words that may point at player names pass through
 * PlayerNameRef, which has to give back the same word whether or not it recognised it. Absent
 * tables, wrong sizes, short images and calls from inside with_records are refused with a fixed
 * text.
 */
#include "zelk/core/saves/typed_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelk::saves {
namespace {

// Bytes are written lowest first by shifting, so the image does not depend on the byte order of
// the machine.
void put_word(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}
std::uint32_t word(const Bytes& bytes, std::size_t at) {
    // The top byte is widened to 32 unsigned bits before its shift; as a plain int, a byte of 0x80
    // or more would be shifted into the sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

TEST(PlayerNameRef, OnlyTheFourEntriesAddressesBecomeEntries) {
    struct Case {
        std::uint32_t word;
        std::uint8_t raw_flag, entry;
    };
    // Entries are 32 bytes apart, so the offsets 0, 32, 64 and 96 name the four. An address inside
    // an entry (+65), one past the last (+128) or one before the first (-32) is kept as a raw
    // word.
    const Case cases[] = {{names_address, 0, 0}, {names_address + 64, 0, 2}, {names_address + 96, 0, 3},
                          {names_address + 65, 1, 0}, {names_address + 128, 1, 0}, {names_address - 32, 1, 0},
                          {0, 1, 0}, {1445, 1, 0}};
    for (const Case& c : cases) {
        PlayerNameRef ref = PlayerNameRef::decode(c.word);
        EXPECT_EQ(ref.raw_flag, c.raw_flag) << c.word;
        // The entry has a meaning when raw_flag is 0, so it is left unchecked for raw words.
        if (c.raw_flag == 0) {
            EXPECT_EQ(ref.entry, c.entry) << c.word;
        }
        EXPECT_EQ(ref.encode(), c.word);
    }
    // With raw_flag 0 the third field, 12345, is ignored and the address is made from entry 1.
    EXPECT_EQ((PlayerNameRef{0, 1, 12345}).encode(), names_address + 32);
}

TEST(TypedTable, CreatesOnlyAtTheSizesOfItsKind) {
    struct Case {
        TableKind kind;
        std::size_t size;
        bool accepted;
    };
    // RowBlocks takes no blocks at all or whole blocks, so 0 and 3120 pass and 1561 does not.
    // TimeRows must include its end word: 312000 bytes of rows plus 4.
    const Case cases[] = {
        {TableKind::StartEntries, 7200, true}, {TableKind::StartEntries, 7280, false},
        {TableKind::BestScores, 3000, true},   {TableKind::BestScores, 0, false},
        {TableKind::RowBlocks, 0, true},       {TableKind::RowBlocks, 3120, true},
        {TableKind::RowBlocks, 1561, false},   {TableKind::Entries, 5600, true},
        {TableKind::TimeRows, 312004, true},   {TableKind::TimeRows, 312000, false},
        {TableKind::RankedRecords, 240004, true},
    };
    for (const Case& c : cases) {
        TypedTable table(c.kind, "no table");
        memory::MemoryListState list;
        // The counter is shared by the whole process, so the test compares the difference and not
        // the value itself.
        std::uint32_t before = memory::counters().current;
        Status made = table.create_at_size(list, c.size);
        EXPECT_EQ(made.ok(), c.accepted) << c.size;
        if (!c.accepted) {
            EXPECT_EQ(made.error().text, wrong_size);
            EXPECT_FALSE(table.exists());
            // A refused size must not be charged to the memory list.
            EXPECT_EQ(list.size, 0u);
            continue;
        }
        EXPECT_EQ(list.size, c.size);
        EXPECT_EQ(memory::counters().current - before, c.size);
        auto image = table.to_bytes();
        ASSERT_TRUE(image.ok());
        EXPECT_EQ(image->size(), c.size);
    }
}

TEST(TypedTable, NewTablesAreZeroWithTheirEndWord) {
    TypedTable rows(TableKind::TimeRows, "no rows");
    memory::MemoryListState list;
    ASSERT_TRUE(rows.create_at_size(list, 312004).ok());
    Bytes image = *rows.to_bytes();
    EXPECT_TRUE(std::all_of(image.begin(), image.begin() + 312000, [](std::uint8_t b) { return b == 0; }));
    // A new end word has all its bits set, unlike the zeros before it. The best scores below have
    // no such word and are zero throughout.
    EXPECT_EQ(word(image, 312000), 0xFFFFFFFFu);

    TypedTable scores(TableKind::BestScores, "no scores");
    ASSERT_TRUE(scores.create_at_size(list, 3000).ok());
    Bytes zeros = *scores.to_bytes();
    EXPECT_EQ(zeros, Bytes(3000, 0));
}

TEST(TypedTable, ImagesComeBackAsTheyWent) {
    TypedTable rows(TableKind::TimeRows, "no rows");
    memory::MemoryListState list;
    ASSERT_TRUE(rows.create_at_size(list, 312004).ok());
    Bytes image(312004, 0);
    // Rows are 156 bytes and their name word is at byte 12. Row 0 becomes an entry number and row
    // 1 stays raw, so the round trip covers both forms.
    put_word(image, 12, names_address + 64);         // row 0: player-name entry 2
    put_word(image, 156 + 12, names_address + 65);   // row 1: passes through
    put_word(image, 156 + 20, 4321);                 // a time
    put_word(image, 312000, 7);
    ASSERT_TRUE(rows.from_bytes(image).ok());
    ASSERT_TRUE(rows.with_records([](TableRecords& records) {
                        EXPECT_EQ(records.refs[0].raw_flag, 0);
                        EXPECT_EQ(records.refs[0].entry, 2);
                        EXPECT_EQ(records.refs[1].raw_flag, 1);
                        EXPECT_EQ(records.end_word, 7);
                    }).ok());
    EXPECT_EQ(*rows.to_bytes(), image);

    // One byte short of the full size is enough to refuse an image.
    EXPECT_EQ(rows.from_bytes(std::span(image).first(312003)).error().text, short_image);
    EXPECT_EQ(*rows.to_bytes(), image);  // nothing changed
}

TEST(TypedTable, RowBlocksTakeTheBlockCountOfTheirImage) {
    TypedTable blocks(TableKind::RowBlocks, "no blocks");
    memory::MemoryListState list;
    ASSERT_TRUE(blocks.create_at_size(list, 5 * row_block_size).ok());
    // The image sets the number of blocks: the five made at creation become three, and the 100
    // bytes left over are dropped.
    ASSERT_TRUE(blocks.from_bytes(Bytes(3 * row_block_size + 100, 1)).ok());
    EXPECT_EQ(blocks.to_bytes()->size(), 3 * row_block_size);
    // Creating again replaces the table that is there, and a table of size 0 exists with an empty
    // image.
    ASSERT_TRUE(blocks.create_at_size(list, 0).ok());
    EXPECT_TRUE(blocks.to_bytes()->empty());
}

TEST(TypedTable, AbsentTablesAndReentriesAreRefused) {
    TypedTable table(TableKind::Entries, "no entries table");
    EXPECT_EQ(table.to_bytes().error().text, "no entries table");
    EXPECT_EQ(table.from_bytes(Bytes(5600, 0)).error().text, "no entries table");

    memory::MemoryListState list;
    ASSERT_TRUE(table.create_at_size(list, 5600).ok());
    bool finished = false;
    // While the callback holds the records, reading or replacing the whole table through its other
    // methods is refused. The callback's own edit still goes through.
    Status outer = table.with_records([&](TableRecords& records) {
        EXPECT_EQ(table.to_bytes().error().text, reentered);
        EXPECT_EQ(table.from_bytes(Bytes(5600, 0)).error().text, reentered);
        records.record(0)[20] = 9;
        finished = true;
    });
    EXPECT_TRUE(outer.ok());
    EXPECT_TRUE(finished);
    // Record 0 starts the image, so its byte 20 is also byte 20 of the whole.
    EXPECT_EQ((*table.to_bytes())[20], 9);

    // After clear the table gives the same refusal as one that was never created.
    table.clear();
    EXPECT_FALSE(table.exists());
    EXPECT_EQ(table.to_bytes().error().text, "no entries table");
}

}  // namespace
}  // namespace zelk::saves

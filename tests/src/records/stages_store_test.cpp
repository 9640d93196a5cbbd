// The stage tables' regions, the chain that joins them, the record readers, the record holders
// and the tables' bytes for the options state.
#include <gtest/gtest.h>

#include <numeric>

#include "records/stages_store.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/test/stage_tables.hpp"

namespace zelk {
namespace {

namespace ss = records::stages_store;
namespace rf = records::record_field;
using records::StageTableRef;

// The bytes from the championship table's start to the chain's end: 10,824 + 4 + 12 * 1,152 + 178
// = 24,830. The 178 is the byte area, whose length is no multiple of four, so the chain ends in
// the middle of a dword.
constexpr std::uint64_t chain_length =
    records::championship_size + 4 + records::stage_table_count * records::stage_table_stride + 178;

TEST(StagesStoreRegions, TheComputedRegionsHoldTheGamesListWords) {
    const records::StagesStore store{};
    // The regions from the track entries on take 2,304 + 4 + 20 + 16 + 84 + 10,824 + 4 + 13,824 +
    // 178 = 27,258 bytes, which leaves 52 for region 0, the header. A changed region size moves
    // everything behind it in the chain.
    EXPECT_EQ(std::accumulate(records::region_sizes.begin(), records::region_sizes.end(), std::size_t{0}), 27'310u);
    const std::uint32_t k[] = {1, 0, 1, 0};
    // Region 4 holds one list address for each stage group. A list is seven words, 28 bytes, so k
    // = 1 picks the second list (B) and k = 0 the first (A).
    for (std::size_t group = 0; group < 4; ++group) EXPECT_EQ(ss::chain_word(store, 4, group), 0x735522 + 28 * k[group]);
    const std::uint32_t fixed[] = {0x7556D8, 0x7556E0, 0x7556E8, 0x7556E4, 0xFFFFFFFFu};
    for (std::size_t row = 0; row < 5; ++row) EXPECT_EQ(ss::chain_word(store, 3, row), fixed[row]);
    // List A (regions 5 and 7) reads slots 5..0, list B (region 6) slots 6..11; row 6 ends each.
    for (std::size_t row = 0; row < 6; ++row) {
        // The rows hold the stage tables' addresses, 1,152 bytes apart. Table 0 follows the three
        // lists, the championship table and its end word: 0x735522 + 84 + 10,824 + 4 = 0x737FC2.
        EXPECT_EQ(ss::chain_word(store, 5, row), 0x737FC2 + 1152 * (5 - row)) << row;
        EXPECT_EQ(ss::chain_word(store, 7, row), 0x737FC2 + 1152 * (5 - row)) << row;
        EXPECT_EQ(ss::chain_word(store, 6, row), 0x737FC2 + 1152 * (6 + row)) << row;
    }
    for (std::size_t region : {5u, 6u, 7u}) EXPECT_EQ(ss::chain_word(store, region, 6), 0xFFFFFFFFu);
    // Region 4 has four words, so word 4 is past it. This reader panics there and does not run on
    // into the next region.
    EXPECT_THROW(ss::chain_word(store, 4, 4), Panic);
}

TEST(StagesStoreRegions, StoredRegionsReadTheirFieldsAndTheByteAreaReadsAsBytes) {
    records::StagesStore store{};
    store.header.set_u32(4, 0xABCD);
    store.region_2.set_u32(0, 77);
    store.byte_area.set_u32(0, 0x04030201);
    store.byte_area.set_u8(177, 0x99);
    // The second argument of the region reader counts words, while the setters above take bytes:
    // word 1 is byte 4.
    EXPECT_EQ(ss::chain_word(store, 0, 1), 0xABCDu);
    EXPECT_EQ(ss::chain_word(store, 2, 0), 77u);
    EXPECT_EQ(ss::chain_word(store, 11, 0), 0x04030201u);
    // Word 44 would need bytes 176 to 179. The two that do not exist read as 0, so the 0x99 in
    // byte 177 gives 0x9900 and no panic.
    EXPECT_EQ(ss::chain_word(store, 11, 44), 0x9900u);  // bytes 176 and 177, the area's last
}

TEST(StagesStoreChain, AReadStraddlesRegionsAndStopsAtTheChainsEnd) {
    records::StagesStore store{};
    store.championship.set_u8(records::championship_size - 3, 0x11);
    store.championship.set_u8(records::championship_size - 1, 0x33);
    store.championship_end.set_u32(0, 0xDDCCBBAA);
    // The last three bytes of the championship table, then the first byte of its end word.
    EXPECT_EQ(ss::chain_dword_at(store, records::championship_size - 3), 0xAA330011u);
    // Past the end word the stage tables follow: table 0's first word.
    store.stage_tables.set_u32(0, 5);
    EXPECT_EQ(ss::chain_dword_at(store, records::championship_size + 4), 5u);
    store.byte_area.set_u32(174, 0x12345678);
    EXPECT_EQ(ss::chain_dword_at(store, chain_length - 4), 0x12345678u);
    // All four bytes must lie inside the chain; here the fourth is one past it, and the result is
    // empty rather than a part of a dword.
    EXPECT_EQ(ss::chain_dword_at(store, chain_length - 3), std::nullopt);
    // The offset is 2^64 - 2. Adding 4 would wrap round to 2, so a bounds check on that sum would
    // let the read through.
    EXPECT_EQ(ss::chain_dword_at(store, ~std::uint64_t{0} - 1), std::nullopt);
}

TEST(StageRecords, AFieldIsReadOnADwordInsideItsRecord) {
    std::vector<std::uint8_t> record(records::stage_record_size, 0);
    record[160] = 7;
    // A record is 164 bytes, so 160 is its last dword. An offset must be a multiple of 4, and 164
    // is already the next record's.
    EXPECT_EQ(*ss::record_word_at(record, 160), 7);
    EXPECT_EQ(ss::record_word_at(record, 2).error(), Error::bad_input("a record's field off a dword"));
    EXPECT_EQ(ss::record_word_at(record, 164).error(), Error::bad_input("a record's field past its end"));
}

TEST(StageRecords, ARecordIndexIsCheckedAgainstItsTable) {
    records::StagesStore store{};
    struct Case {
        StageTableRef ref;
        const char* refusal;
    };
    // Each ref is kind, slot and record. A stage table has records 0 to 6 and the championship 0
    // to 65; the index just after them is the end word and has its own refusal, apart from
    // anything further on.
    const Case cases[] = {
        {{1, 3, 6}, nullptr},
        {{1, 3, 7}, "a table's end mark read as a record"},
        {{1, 3, 8}, "a record index past its table's end"},
        {{0, 0, 65}, nullptr},
        {{0, 0, 66}, "a table's end mark read as a record"},
        {{2, 9, 67}, "a record index past its table's end"},
        {{1, 0, -1}, "a record index before its table"},
    };
    for (const Case& c : cases) {
        const auto record = ss::record_of(store, c.ref);
        if (c.refusal == nullptr) EXPECT_TRUE(record.ok()) << c.ref.record;
        else EXPECT_EQ(record.error(), Error::bad_input(c.refusal)) << c.ref.record;
    }
    // A bad record index is refused with an error, but a slot past the twelve stage tables panics,
    // so callers must have checked the slot.
    EXPECT_THROW((void)ss::record_of(store, {1, 12, 0}), Panic);
    // These bytes include the four of the end word, unlike the table sizes used for the options
    // state.
    EXPECT_EQ(ss::read_stage_records(store, 0, 0).size(), 66u * 164 + 4);
    EXPECT_EQ(ss::read_stage_records(store, 1, 11).size(), 7u * 164 + 4);
}

TEST(StageRecordHolders, ANameRunsOnToItsNulAndFitsSixtyFourBytes) {
    test::StageTablesBuilder tables;
    const StageTableRef ref{1, 2, 3};
    // A name that fills its 32 bytes runs on into `fastest_nation` up to the NUL.
    tables.bytes(ref, rf::fastest_name, std::string(32, 'A') + "BC");
    // The last argument picks the name: 0 the fastest holder's, 1 the time trial's.
    const auto full = ss::record_holder_name(tables.store, ref, 0);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->length, 34u);
    EXPECT_EQ(full->bytes[33], 'C');
    EXPECT_EQ(full->bytes[34], 0);

    // 64 bytes running on into the next record pass; 65 do not.
    tables.bytes(ref, rf::time_trial_name, std::string(64, 'x'));
    EXPECT_EQ(ss::record_holder_name(tables.store, ref, 1)->length, 64u);
    tables.bytes(ref, rf::time_trial_name, std::string(65, 'x'));
    EXPECT_EQ(ss::record_holder_name(tables.store, ref, 1).error(),
              Error::bad_input("a record holder's name past its room"));

    // The last record's name with no NUL left in the table's bytes.
    test::StageTablesBuilder endless;
    // The fill covers the end word too. The name of the last record therefore meets the end of the
    // table's 1,152 bytes before it has run its 64, and the search stops there instead of going on
    // into table 1.
    endless.store.stage_tables.put_bytes(0, std::vector<std::uint8_t>(records::stage_table_stride, 'z'));
    EXPECT_EQ(ss::record_holder_name(endless.store, {1, 0, 6}, 1).error(),
              Error::bad_input("a record holder's name without its end"));
}

TEST(StageRecordHolders, TheFastestHolderChangesOnlyForAGreaterFigure) {
    test::StageTablesBuilder tables;
    const StageTableRef ref{0, 0, 12};
    tables.field(ref, rf::fastest_speed, 1'050).bytes(ref, rf::fastest_name, "Old");
    std::vector<std::uint32_t> asked;
    // The callback notes each slot it is asked for, which shows whether a name was fetched at all.
    // Its name fills the 32 bytes without a NUL, so a copy that kept the last byte for one would
    // show.
    const records::NameOfSlot name_of = [&](std::uint32_t slot) -> Result<std::array<std::uint8_t, 32>> {
        asked.push_back(slot);
        std::array<std::uint8_t, 32> name{};
        name.fill('N');
        return name;
    };
    ASSERT_TRUE(ss::update_fastest(tables.store, ref, 0, {1'050, 2, 7, 9}, name_of));
    EXPECT_TRUE(asked.empty()) << "a tie keeps the holder";
    EXPECT_EQ(ss::record_holder_name(tables.store, ref, 0)->length, 3u);

    // One more than the old figure is enough, and 3 is the highest player allowed. The name is
    // asked for by the candidate's second number, 2, not by the player.
    ASSERT_TRUE(ss::update_fastest(tables.store, ref, 3, {1'051, 2, 7, 9}, name_of));
    const auto record = *ss::record_of(tables.store, ref);
    EXPECT_EQ(asked, std::vector<std::uint32_t>{2});
    EXPECT_EQ(ss::field_i32(record, rf::fastest_speed), 1'051);
    EXPECT_EQ(ss::field_i32(record, rf::fastest_nation), 7);
    EXPECT_EQ(ss::field_i32(record, rf::fastest_car), 9);
    EXPECT_EQ(record[rf::fastest_name + 31], 'N');

    struct Case {
        StageTableRef ref;
        std::uint32_t player;
        records::FastestCandidate candidate;
        const char* refusal;
    };
    // The figure 2,000 would beat the 1,051 now held, so these fail on their checks and not on the
    // comparison. The candidate's second number is refused both at 0 and at 5.
    const Case refusals[] = {
        {ref, 4, {2'000, 1, 0, 0}, "a current player past 3"},
        {ref, 0, {2'000, 5, 0, 0}, "a player without a name"},
        {ref, 0, {2'000, 0, 0, 0}, "a player without a name"},
        {{1, 0, 7}, 0, {2'000, 1, 0, 0}, "a table's end mark read as a record"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(ss::update_fastest(tables.store, c.ref, c.player, c.candidate, name_of).error(),
                  Error::bad_input(c.refusal))
            << c.refusal;
    // Three of the refused calls named this very record, and its figure has not moved.
    EXPECT_EQ(ss::field_i32(*ss::record_of(tables.store, ref), rf::fastest_speed), 1'051);
}

TEST(StageTableBytes, EveryTableRoundTripsItsRecordsAndKeepsItsEndWord) {
    test::StageTablesBuilder tables;
    for (const StageTableRef& table : records::thirteen_tables) {
        const std::size_t size = ss::table_size(table.kind);
        // The size counts records only: 7 * 164 = 1,148 and 66 * 164 = 10,824. The end word is
        // left out, so writing a table back cannot disturb it.
        EXPECT_EQ(size, table.stage_table() ? 1'148u : 10'824u);
        std::vector<std::uint8_t> bytes(size);
        // Cut to a byte, the values take 256 steps to repeat, so a copy shifted by fewer bytes
        // than that would not compare equal. Slot 3 of kind 1 starts 4, 11, 18.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + table.slot + table.kind);
        ss::set_table_bytes(tables.store, table.kind, table.slot, bytes);
        EXPECT_EQ(ss::table_bytes(tables.store, table.kind, table.slot), bytes) << table.slot;
    }
    // The end words stand untouched between the tables.
    EXPECT_EQ(tables.store.championship_end.u32(0), 0u);
    for (std::uint32_t slot = 0; slot < 12; ++slot)
        EXPECT_EQ(ss::read_stage_records(tables.store, 1, slot).back(), 0) << slot;

    // Whole records are written from the front; a trailing part and anything past the table not.
    records::StagesStore store{};
    // 170 bytes are one record of 164 and 6 over; the 6 are dropped, so byte 164 stays 0.
    ss::set_table_bytes(store, 1, 3, std::vector<std::uint8_t>(170, 0xAB));
    const auto back = ss::table_bytes(store, 1, 3);
    EXPECT_EQ(back[163], 0xAB);
    EXPECT_EQ(back[164], 0);
    // Far more than a table's 1,148 bytes: seven records are taken, and neither the end word nor
    // table 1 behind it may change.
    ss::set_table_bytes(store, 1, 0, std::vector<std::uint8_t>(20'000, 1));
    EXPECT_EQ(ss::read_stage_records(store, 1, 0)[records::stage_table_size], 0) << "the end word is kept";
    EXPECT_EQ(ss::table_bytes(store, 1, 1)[0], 0);
    EXPECT_THROW(ss::table_bytes(store, 1, 12), Panic);
}

TEST(StagesStoreChain, ATrackPastTheEntriesReadsOnThroughTheRegions) {
    records::StagesStore store{};
    store.track_entries.set_u32(35 * 64 + 12, 777);
    EXPECT_EQ(*ss::track_entry_word(store, 35, records::track_word::stage_length), 777u);
    // An entry is 64 bytes, so the track is shifted up by 6 bits. In 32 bits that drops the six
    // high bits set here, and the read lands on track 35 again.
    EXPECT_EQ(*ss::track_entry_word(store, 0xFC000000u | 35, records::track_word::stage_length), 777u);
    // Track 36's word 3 lies in region 3 (its third fixed word), word 13 in stage list A's fourth row.
    EXPECT_EQ(*ss::track_entry_word(store, 36, records::track_word::stage_length), 0x7556E8u);
    // Counted from the end of the 36 entries, word 0 is region 2, words 1 to 5 region 3, 6 to 9
    // region 4 and 10 to 16 list A. Word 13 is therefore row 3, which holds slot 5 - 3 = 2.
    EXPECT_EQ(*ss::track_entry_word(store, 36, records::track_word::course), 0x737FC2u + 1152 * 2);
    // The last whole word of the chain, and the first past it.
    const std::uint32_t last = (2304 + 4 + 20 + 16 + 84 + 10824 + 4 + 13824 + 176 - 4) / 4;
    EXPECT_TRUE(ss::track_entry_word(store, last / 16, last % 16).ok());
    EXPECT_EQ(ss::track_entry_word(store, (last + 1) / 16, (last + 1) % 16).error().text,
              "a track entry's field past the stage tables");
}

TEST(BuiltInStageTables, EveryRecordHasItsTagTrackAndPack) {
    records::StagesStore store{};
    records::build_stage_tables(store);
    const std::int32_t pack = static_cast<std::int32_t>(store.header.u32(4));
    for (std::uint32_t slot = 0; slot < 12; ++slot) {
        // Every rally has two tables, since the first six slots run backwards: slots 5 and 6 are
        // both rally 0, slots 0 and 11 both rally 5.
        const std::uint32_t rally = slot < 6 ? 5 - slot : slot - 6;
        EXPECT_EQ(ss::field_i32(*ss::record_of(store, {1, slot, 0}), rf::tag), records::record_tag::welcome);
        for (std::int32_t n = 1; n < 7; ++n) {
            const auto record = *ss::record_of(store, {1, slot, n});
            EXPECT_EQ(ss::field_i32(record, rf::tag), records::record_tag::stage);
            const auto track = static_cast<std::uint32_t>(ss::field_i32(record, rf::track));
            // Six tracks to a rally: rally 0 starts at track 0, and rally 5's sixth stage is 6 * 5
            // + 6 - 1 = 35, the last track entry.
            EXPECT_EQ(track, 6 * rally + static_cast<std::uint32_t>(n) - 1);
            // The course is a two-digit number, the rally + 2 and then the stage: 21 for the very
            // first, 76 for the very last.
            EXPECT_EQ(*ss::track_entry_word(store, track, records::track_word::course), 10 * (rally + 2) + n);
            EXPECT_GT(*ss::track_entry_word(store, track, records::track_word::stage_length), 0u);
            for (std::size_t c = 0; c < 4; ++c) EXPECT_GT(ss::field_i32(record, rf::class_times + 4 * c), 1000);
            EXPECT_EQ(ss::field_i32(record, rf::pack_id), pack);
        }
        // The builder must write the end words as well; in an empty store they are 0, which marks
        // no end.
        EXPECT_EQ(ss::read_stage_records(store, 1, slot).back(), 0xFF);
    }
    const auto tag = [&](std::int32_t r) { return ss::field_i32(*ss::record_of(store, {0, 0, r}), rf::tag); };
    // Each rally: its welcome, its stages in pairs each followed by a service area, its end.
    for (std::int32_t section = 0; section < 6; ++section) {
        SCOPED_TRACE(section);
        // A section is 11 records: the welcome, three groups of two stages and a service area, and
        // the end. Six of them fill the 66 records exactly.
        const std::int32_t at = 11 * section;
        EXPECT_EQ(tag(at), records::record_tag::welcome);
        for (const std::int32_t service : {3, 6, 9}) {
            EXPECT_EQ(tag(at + service - 2), records::record_tag::stage);
            EXPECT_EQ(tag(at + service - 1), records::record_tag::stage);
            EXPECT_EQ(tag(at + service), records::record_tag::service_area);
        }
    }
    EXPECT_EQ(tag(10), records::record_tag::section_end);
    EXPECT_EQ(tag(65), records::record_tag::last_section_end);
    EXPECT_EQ(store.championship_end.u32(0), 0xFFFFFFFFu);
    // The best-times store counts the records by their first word: the 36 stages.
    const auto championship = ss::read_stage_records(store, 0, 0);
    // The counter takes the records and the end word as two spans. Both look into `championship`,
    // which must stay alive until the count is done.
    const saves::StageRecords counted{std::span(championship).first(records::championship_size),
                                      std::span(championship).subspan(records::championship_size)};
    EXPECT_EQ(*saves::counted_records(counted), 36u);
}

}  // namespace
}  // namespace zelk

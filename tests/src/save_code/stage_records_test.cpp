// A save code's stage records taken into this machine's stage tables: only the record the row
// names, only when it is of the same stage, and only the fields that travel.
#include "save_code/stage_records.hpp"

#include <gtest/gtest.h>

#include "zelk/test/stage_tables.hpp"

namespace zelk::save_code {
namespace {

namespace ss = records::stages_store;
namespace rf = records::record_field;
using saves::code::StageRecordRow;

// A record of stage `track` whose every other byte is `fill`.
std::vector<std::uint8_t> stage_record(std::uint32_t track, std::uint8_t fill) {
    // The fill goes in first so that the two words set after it survive. The tag becomes zero
    // whatever the fill, so two records of one stage differ only in their fill bytes.
    std::vector<std::uint8_t> record(records::stage_record_size, fill);
    ss::set_field(record, rf::tag, 0);
    ss::set_field(record, rf::track, track);
    return record;
}

TEST(CodeStageRecords, OnlyTheNamedRecordOfTheSameStageTakesTheTravellingFields) {
    test::StageTablesBuilder tables;
    const records::StageTableRef target{1, 4, 2};
    std::ranges::copy(stage_record(9, 0x22), ss::record_mut(tables.store, target)->begin());
    // Championship record 3 gets stage 9 too, before the snapshot is taken. The last row below
    // names it with a record of only 100 bytes, and the championship table must still come out
    // unchanged.
    tables.field({0, 0, 3}, rf::track, 9);
    const records::StagesStore before = tables.store;

    // A row gives the record's index first, so 2, 1, 4 here is the same place as the target's 1,
    // 4, 2.
    const StageRecordRow same{stage_record(9, 0x77), 2, 1, 4};
    StageRecordRow other_stage = same;
    ss::set_field(other_stage.record, rf::track, 10);
    const std::vector<StageRecordRow> rows{
        same,
        other_stage,
        {stage_record(9, 0x55), 7, 1, 4},   // the table's end mark
        {stage_record(9, 0x55), 2, 1, 12},  // a table past the twelve
        {stage_record(9, 0x55), 66, 0, 0},  // the championship table's end mark
        {std::vector<std::uint8_t>(100, 0x55), 3, 0, 0},
    };
    take_stage_records(tables.store, rows);

    const auto record = *ss::record_of(tables.store, target);
    for (std::size_t k = 0; k < records::stage_record_size; ++k) {
        // Two stretches travel: from class_times up to but not including race_stage, and from
        // fastest_name to the record's end. The old value comes from a freshly built record
        // because the tag and track words are not 0x22.
        const bool taken = (k >= rf::class_times && k < rf::race_stage) || k >= rf::fastest_name;
        const std::uint8_t was = stage_record(9, 0x22)[k];
        EXPECT_EQ(record[k], taken ? 0x77 : was) << k;
    }
    // Nothing else changed: the other tables, the end words, the championship table.
    records::StagesStore expected = before;
    // The target's new bytes, checked just above, go into the snapshot, so comparing whole tables
    // shows a write at any other place.
    std::ranges::copy(record, ss::record_mut(expected, target)->begin());
    EXPECT_TRUE(tables.store.stage_tables == expected.stage_tables);
    EXPECT_TRUE(tables.store.championship == before.championship);
    EXPECT_TRUE(tables.store.championship_end == before.championship_end);
}

TEST(CodeStageRecords, TheOptionsTablesGoThroughTheStoreAndBack) {
    options::model::RecordsPart part;
    std::ranges::copy(stage_record(5, 0x11), part.events[11].all_mut().begin() + records::stage_record_size * 6);
    std::ranges::copy(stage_record(5, 0x11), part.championship.all_mut().begin() + records::stage_record_size * 65);
    const options::model::RecordsPart before = part;
    // Both rows name the last record of their table, 6 and 65, the highest indexes before the end
    // marks at 7 and 66.
    take_stage_records(part, std::vector<StageRecordRow>{{stage_record(5, 0x66), 6, 1, 11}, {stage_record(5, 0x66), 65, 0, 0}});
    for (const std::span<const std::uint8_t> table : {std::span<const std::uint8_t>(part.events[11].all()),
                                                      std::span<const std::uint8_t>(part.championship.all())}) {
        const auto last = table.last(records::stage_record_size);
        EXPECT_EQ(last[rf::class_times], 0x66);
        EXPECT_EQ(last[rf::time_trial_car + 3], 0x66);
        EXPECT_EQ(last[rf::race_stage], 0x11);
    }
    // Putting the two written tables back to their old contents lets one comparison cover the rest
    // of the part.
    options::model::RecordsPart untouched = part;
    untouched.events[11] = before.events[11];
    untouched.championship = before.championship;
    EXPECT_TRUE(untouched == before) << "the other tables as they were";
}

TEST(CodeStageRecords, AHolderNamedAsAPlayerMarksTheRecord) {
    std::vector<std::uint8_t> record(records::stage_record_size, 0);
    const std::vector<std::string> players{"Ann", "Bo"};
    EXPECT_FALSE(held_by_a_player(record, players)) << "no holder";
    // The record's zero bytes end the name after "Bo". Writing "Bob" over it next shows that the
    // whole name is compared, not its beginning.
    std::ranges::copy(std::string_view("Bo"), record.begin() + rf::time_trial_name);
    EXPECT_TRUE(held_by_a_player(record, players));
    std::ranges::copy(std::string_view("Bob"), record.begin() + rf::time_trial_name);
    EXPECT_FALSE(held_by_a_player(record, players));
    // The time trial name is still "Bob", so only the fastest holder's name can make this match.
    std::ranges::copy(std::string_view("Ann"), record.begin() + rf::fastest_name);
    EXPECT_TRUE(held_by_a_player(record, players));
}

}  // namespace
}  // namespace zelk::save_code

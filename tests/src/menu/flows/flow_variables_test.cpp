// The flow variables by number: what each reads and writes, the refused accesses left pending
// for the next step (the first one wins), and the fields of the current stage record.
#include "menu/flow/flow_variables.hpp"

#include <gtest/gtest.h>

#include "menu/flow/run_step.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu::flow_game {
namespace {

using flow::FlowStep;
using flow::run_step;

// The refusal the next step gives, or none.
std::optional<std::string> next_step_refusal(flow::FlowContext& flow) {
    // Step 78 succeeds on a fresh harness, so an error here comes from an earlier variable access.
    // Running it also uses the refusal up: asking twice gives the text first and then nothing.
    const flow::StepResult result = run_step(flow, FlowStep{78});
    if (result.ok()) return std::nullopt;
    return result.error().text;
}

TEST(FlowVariables, EachNumberReadsBackWhatWasWritten) {
    // Word variables keep any value; the index, where one is taken, is 1.
    for (const std::uint8_t n : {1, 3, 4, 8, 12, 14, 17, 22, 23, 24, 26}) {
        test::FlowHarness h;
        // The value needs more than 16 bits and differs for each number (0x1234D for variable 8),
        // so a store that kept only a byte or a half word would fail.
        write_variable(h.flow, variable_id(n), 0x12345u + n);
        EXPECT_EQ(read_variable(h.flow, variable_id(n)), 0x12345u + n) << int{n};
        // Reads and writes return no error of their own, so a refused access can be seen only in
        // pending_refusal or in the next step.
        EXPECT_FALSE(h.flow.pending_refusal) << int{n};
    }
    test::FlowHarness h;
    // The index picks the player: variable 10 with index 2 is the word at byte 136 of player 2's
    // record.
    write_variable(h.flow, variable_id(10, 2), 4567);
    EXPECT_EQ(system::owner::read(h.owners.players->players[2], [](const PlayerRecord& r) { return r.u32(136); }), 4567u);
    EXPECT_EQ(read_variable(h.flow, variable_id(10, 2)), 4567u);
    // The third argument picks the second of the two progress words. Writing 9 there and then 8 to
    // the first shows that neither write touches the other.
    write_variable(h.flow, variable_id(16, 0, true), 9);
    write_variable(h.flow, variable_id(16), 8);
    EXPECT_EQ(h.menu.flow_store.read()->championship_progress, (std::array<std::uint32_t, 2>{8, 9}));
    // The right stores hold them.
    write_variable(h.flow, variable_id(22), 3);
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.section; }), 3u);
    write_variable(h.flow, variable_id(26), 40);
    EXPECT_EQ((*h.menu.options_store.read())[speech_volume_word], 40u);
}

// Only the exact value 1 is kept. Each variable is set to 1 first, so the 0 read after writing 2
// is a real change.
TEST(FlowVariables, FlagsKeepOneAndMakeAnythingElseZero) {
    for (const std::uint8_t n : {0, 5, 6, 7, 11, 13, 18, 19, 20, 21}) {
        test::FlowHarness h;
        write_variable(h.flow, variable_id(n), 1);
        EXPECT_EQ(read_variable(h.flow, variable_id(n)), 1u) << int{n};
        write_variable(h.flow, variable_id(n), 2);
        EXPECT_EQ(read_variable(h.flow, variable_id(n)), 0u) << int{n};
        // The low byte of 0x101 is 1, so a comparison of that byte alone would wrongly keep the
        // flag.
        write_variable(h.flow, variable_id(n), 0x101);
        EXPECT_EQ(read_variable(h.flow, variable_id(n)), 0u) << int{n};
    }
}

TEST(FlowVariables, ModesOutsideTheirValuesAreRefusedAndKept) {
    struct Case {
        std::uint8_t number;
        // The accepted values need not be a run: variable 2 takes 3 and 19 but refuses 4, and
        // variable 15 takes 1 and 2 but refuses 3.
        std::uint32_t kept, good, bad;
        std::string_view refusal;
    } cases[] = {{2, 3, 19, 4, unknown_event_mode}, {15, 1, 2, 3, unknown_class_mode}};
    for (const Case& c : cases) {
        test::FlowHarness h;
        write_variable(h.flow, variable_id(c.number), c.kept);
        write_variable(h.flow, variable_id(c.number), c.bad);
        // The refused write leaves the old value in place, and this read does not use up the
        // refusal, which is still there for the next step.
        EXPECT_EQ(read_variable(h.flow, variable_id(c.number)), c.kept);
        EXPECT_EQ(next_step_refusal(h.flow), std::string(c.refusal));
        write_variable(h.flow, variable_id(c.number), c.good);
        EXPECT_EQ(read_variable(h.flow, variable_id(c.number)), c.good);
        // The earlier refusal was taken by the step above, and the good write has left no new one.
        EXPECT_EQ(next_step_refusal(h.flow), std::nullopt);
    }
}

TEST(FlowVariables, ClearedFiguresAreWordsFiveAndSixOfThePlayersResults) {
    test::FlowHarness h;
    {
        auto results = h.menu.results_store.write();
        // The two runs of values, 50 to 53 and 60 to 63, do not overlap, so a figure read back
        // names both its player and its word.
        for (std::int32_t p = 0; p < 4; ++p) {
            results->players[p][result_word::total_before] = 50 + p;
            results->players[p][result_word::total_after] = 60 + p;
        }
    }
    // Indexes 0 to 3 give total_before and 4 to 7 total_after, player by player. Index 5 is
    // therefore 4 + 1: players[1], with 60 + 1 = 61.
    EXPECT_EQ(read_variable(h.flow, variable_id(9, 5)), 61u);  // word 6 of player 2
    EXPECT_EQ(read_variable(h.flow, variable_id(9, 2)), 52u);
    write_variable(h.flow, variable_id(9, 3), 7);
    EXPECT_EQ(h.menu.results_store.read()->players[3][result_word::total_before], 7);
    EXPECT_FALSE(h.flow.pending_refusal);
    // Index 8 is the first past the two rows of four. A refused read gives 0, which is also a
    // possible figure, so only the pending refusal tells them apart.
    EXPECT_EQ(read_variable(h.flow, variable_id(9, 8)), 0u);
    EXPECT_EQ(next_step_refusal(h.flow), std::string(figure_past_eight));
}

TEST(FlowVariables, TheFirstOfTwoRefusalsStaysPending) {
    test::FlowHarness h;
    // The fields of a stage record can be read but not written, so this leaves the first refusal;
    // the read after it, past the eight figures, makes the second.
    write_variable(h.flow, variable_id(25, 4), 1);
    (void)read_variable(h.flow, variable_id(9, 9));
    EXPECT_EQ(next_step_refusal(h.flow), std::string(record_written));
    // The second refusal was dropped and not queued: once the first is taken, the next step runs
    // freely.
    EXPECT_EQ(next_step_refusal(h.flow), std::nullopt);
    // A number past the table is refused the same way.
    EXPECT_EQ(read_variable(h.flow, variable_id(27)), 0u);
    EXPECT_EQ(next_step_refusal(h.flow), std::string(variable_past_table));
}

TEST(FlowVariables, StageRecordFieldsComeThroughTheCurrentRecord) {
    test::FlowHarness h;
    // No step has found a record yet, so even a position that is good later on is refused.
    EXPECT_EQ(read_variable(h.flow, variable_id(25, 8)), 0u);
    EXPECT_EQ(next_step_refusal(h.flow), std::string(record_not_found));

    // A record found: its fields by byte position, tag first.
    ASSERT_TRUE(run_step(h.flow, FlowStep{13, 0, 0, 0, 2}).ok());
    // The expected values are read straight from the store, for the same kind and section as the
    // record found by step 13, so the test does not depend on what the tables hold.
    const std::vector<std::uint8_t> table = system::owner::read(h.owners.system->stage_tables, [](const records::StagesStore& s) {
        return records::stages_store::read_stage_records(s, 0, 0);
    });
    // The step asked for record 2, which starts two whole records into the table.
    const std::size_t at = 2 * records::stage_record_size;
    EXPECT_EQ(read_variable(h.flow, variable_id(25, 0)), static_cast<std::uint32_t>(records::stages_store::field_i32(table, at)));
    EXPECT_EQ(read_variable(h.flow, variable_id(25, 12)),
              static_cast<std::uint32_t>(records::stages_store::field_i32(table, at + 12)));
    // Position 6 is inside the record but not a multiple of 4, while 164 below is a multiple of 4
    // and fails for lying past the end. Each check is thus met alone.
    EXPECT_EQ(read_variable(h.flow, variable_id(25, 6)), 0u);
    EXPECT_EQ(next_step_refusal(h.flow), "a record's field off a dword");
    EXPECT_EQ(read_variable(h.flow, variable_id(25, 164)), 0u);
    EXPECT_EQ(next_step_refusal(h.flow), "a record's field past its end");

    // At the table's end: position 0 reads the end word, any other is refused.
    h.flow.current_record = records::StageTableRef{1, 4, 7};
    const std::vector<std::uint8_t> stage = system::owner::read(h.owners.system->stage_tables, [](const records::StagesStore& s) {
        return records::stages_store::read_stage_records(s, 1, 4);
    });
    EXPECT_EQ(read_variable(h.flow, variable_id(25, 0)),
              static_cast<std::uint32_t>(records::stages_store::field_i32(stage, records::stage_table_size)));
    EXPECT_EQ(read_variable(h.flow, variable_id(25, 4)), 0u);
    EXPECT_EQ(next_step_refusal(h.flow), std::string(end_mark_read));
}

TEST(FlowVariables, SteppingTheSectionMovesTheChampionshipOn) {
    test::FlowHarness h;
    system::owner::write(h.menu.events, [](EventStore& e) { e.section = 2; });
    step_variable(h.flow, variable_id(22));
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.section; }), 3u);
    // The largest 32-bit value shows the overflow: one step on wraps round to 0 and is not refused
    // or held at the top.
    write_variable(h.flow, variable_id(14), 0xFFFFFFFFu);
    step_variable(h.flow, variable_id(14));
    EXPECT_EQ(read_variable(h.flow, variable_id(14)), 0u);
}

}  // namespace
}  // namespace zelk::menu::flow_game

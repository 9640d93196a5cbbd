// The time trial's records over synthetic stage tables and best times: the stage's time-trial
// holder, the best-time check, the new marks, a new row written over the last and ordered, the
// chosen record's limits and the best-times table of each stage group.
#include <gtest/gtest.h>

#include <cstring>

#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/event_flow/time_trial_records.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/flow/start_event.hpp"
#include "menu/prepare/default_best_times.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu::event_flow {
namespace {

namespace rf = records::record_field;
namespace row = saves::best_time_row;

constexpr std::uint32_t chosen_slot = 6;  // stage group 0's first list entry is stage table 6
constexpr std::int32_t chosen_record = 2;
// Written to the records' event_slot field, which picks the block of best-times rows a stage uses.
constexpr std::uint32_t chosen_block = 3;

// Sets up one chosen stage and one current player, index 1, whose name, nation and car number
// differ from zero so that a copied field can be told from an untouched one.
class TimeTrialRecords : public ::testing::Test {
  protected:
    test::FlowHarness h;

    void SetUp() override {
        // Eight blocks, numbered 0 to 7, so 8 is the first block number the steps must refuse.
        h.make_stage_best_times(8);
        choose(0, chosen_record);
        // Records 0 to 6 of both tables name the same block, so with_row looks at the rows the
        // steps work on when a test changes the stage group.
        for (std::uint32_t slot : {5u, chosen_slot})
            for (std::int32_t r = 0; r < 7; ++r) set_record_field({1, slot, r}, rf::event_slot, chosen_block);
        set_record_field(chosen(), rf::time_trial_speed, 500);
        system::owner::write(h.owners.players->players[1], [](PlayerRecord& r) {
            r.set_u32(player_field::name_slot, 2);
            r.set_u32(player_field::nationality, 7);
            r.set_u32(player_field::car_number, 9);
        });
        const std::string name = "Second Player";
        // Names lie 32 bytes apart and slots count from 1, so the player's slot 2 starts at byte
        // (2 - 1) * 32 = 32.
        ASSERT_TRUE(names_store::write_names(h.owners.players->names, 32, name, "test"));
        set_current(1);
    }

    records::StageTableRef chosen() const { return {1, chosen_slot, chosen_record}; }
    // Takes the group and record unchecked, which lets tests choose the end mark (7), a record
    // past it (8) or a group past the last (4).
    void choose(std::uint32_t group, std::uint32_t record) {
        system::owner::write(h.menu.events, [&](EventStore& e) {
            e.stage_group = group;
            e.stage = 0;
            e.entry = record;
        });
    }
    void set_current(std::uint32_t n) {
        system::owner::write(h.menu.events, [&](EventStore& e) { e.current_player = n; });
    }
    void set_player(std::size_t field, std::int32_t value) {
        system::owner::write(h.owners.players->players[1], [&](PlayerRecord& r) { r.set_i32(field, value); });
    }
    // The looked-up record is dereferenced directly, so ref must name a record the tables hold;
    // the end mark will not do.
    void set_record_field(const records::StageTableRef& ref, std::size_t at, std::uint32_t value) {
        system::owner::write(h.owners.system->stage_tables, [&](records::StagesStore& s) {
            records::stages_store::set_field(*records::stages_store::record_mut(s, ref), at, value);
        });
    }
    // Returns a copy, so a test can hold the bytes from before a step and compare them with those
    // after it.
    std::vector<std::uint8_t> record_bytes() {
        return system::owner::read(h.owners.system->stage_tables, [&](const records::StagesStore& s) {
            const auto record = *records::stages_store::record_of(s, chosen());
            return std::vector<std::uint8_t>(record.begin(), record.end());
        });
    }
    // Row n (0..9) of the chosen block of a best-times table.
    template <typename Fn>
    void with_row(std::size_t table, std::size_t n, Fn&& fn) {
        // Row n of the block is record 3 * rows_per_block + n of the table. A failed ASSERT leaves
        // this helper alone, not the calling test, and fn is then not run.
        ASSERT_TRUE(h.owners.saves->best_times_store->table(table).with_records([&](saves::TableRecords& rows) {
            fn(rows.record(chosen_block * saves::rows_per_block + n));
        }));
    }
    void set_row_time(std::size_t n, std::int32_t time) {
        // The time is the four bytes from offset 20, the same ones row::time_of reads back.
        with_row(default_best_times::stage_times_table, n, [&](std::span<std::uint8_t> r) { std::memcpy(r.data() + 20, &time, 4); });
    }
    EventStore events() { return system::owner::read(h.menu.events, [](const EventStore& e) { return e; }); }
};

TEST_F(TimeTrialRecords, TheHolderIsTakenOnlyByAGreaterFigure) {
    // Equal to the 500 the fixture put in the record, so nothing may be taken; the name's first
    // byte staying 0 shows that no part of the holder was written.
    set_player(player_field::figure, 500);
    ASSERT_TRUE(update_time_trial_holder(h.flow));
    EXPECT_EQ(records::stages_store::field_i32(record_bytes(), rf::time_trial_speed), 500);
    EXPECT_EQ(record_bytes()[rf::time_trial_name], 0);

    set_player(player_field::figure, 501);
    ASSERT_TRUE(update_time_trial_holder(h.flow));
    const std::vector<std::uint8_t> record = record_bytes();
    EXPECT_EQ(records::stages_store::field_i32(record, rf::time_trial_speed), 501);
    EXPECT_EQ(records::stages_store::field_i32(record, rf::time_trial_nation), 7);
    EXPECT_EQ(records::stages_store::field_i32(record, rf::time_trial_car), 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[rf::time_trial_name])), "Second Player");
    EXPECT_EQ(records::stages_store::field_i32(record, rf::fastest_speed), 0);  // the other holder stays
}

// The name is looked up after the figure has beaten the record: at 500 against 500 the missing
// name does not matter, at 900 it refuses the step.
TEST_F(TimeTrialRecords, ANamelessPlayerIsRefusedOnlyWhenItWouldTakeTheRecord) {
    set_player(player_field::name_slot, 0);
    set_player(player_field::figure, 500);
    EXPECT_TRUE(update_time_trial_holder(h.flow));
    set_player(player_field::figure, 900);
    // The whole record is compared, so a speed or nation written ahead of the refusal would show.
    const std::vector<std::uint8_t> before = record_bytes();
    const Status refused = update_time_trial_holder(h.flow);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, names_store::player_without_name);
    EXPECT_EQ(record_bytes(), before);
}

TEST_F(TimeTrialRecords, ATimeEqualToTheTenthEntersTheBestTimes) {
    // Row 9 is the last of the ten, the time a new one has to equal or beat.
    set_row_time(9, 1'000);
    for (const auto& [time, enters] : {std::pair{1'000, true}, std::pair{999, true}, std::pair{1'001, false}}) {
        // The 7 is neither answer, so reading 0 for 1'001 proves the check writes its "no" as
        // well. Clearing show_best_times keeps a 1 from the case before from passing for this
        // one's.
        system::owner::write(h.menu.events, [](EventStore& e) { e.show_best_times = 0; e.best_time_beaten = 7; });
        set_player(player_field::time, time);
        ASSERT_TRUE(check_best_time(h.flow));
        EXPECT_EQ(events().best_time_beaten, enters ? 1 : 0) << time;
        EXPECT_EQ(events().show_best_times, enters ? 1 : 0) << time;
    }
}

TEST_F(TimeTrialRecords, TheRecordIndexAtTheTablesEndPassesTheLocatorButNotTheSteps) {
    // The tables hold records 0 to 6 and then the end mark at 7. The locator lets 7 through, and
    // each step refuses it when it reads the record; 8 is already refused by the locator.
    choose(0, 7);
    const auto located = current_stage_record(h.owners);
    ASSERT_TRUE(located);
    EXPECT_EQ(located->record, 7);
    using Step = Status (*)(flow::FlowContext&);
    for (const Step step : {Step{update_time_trial_holder}, Step{check_best_time}, Step{clear_best_time_marks}}) {
        const Status refused = step(h.flow);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().text, end_mark_as_record);
    }
    choose(0, 8);
    EXPECT_EQ(current_stage_record(h.owners).error().text, record_past_end);
    EXPECT_EQ(check_best_time(h.flow).error().text, record_past_end);
    choose(4, 0);
    EXPECT_EQ(current_stage_record(h.owners).error().text, stage_kind_past_four);
}

TEST_F(TimeTrialRecords, StageGroupOneUsesItsOwnTableAndTheOtherGroupsTheOther) {
    for (const std::uint32_t group : {0u, 1u, 2u, 3u}) {
        // Both tables are marked again on every pass, because the pass before cleared one of them.
        // Group 0 clears the stage times, for example, and group 1 then expects to find them still
        // marked.
        for (const std::size_t table : {default_best_times::slot_times_b_table, default_best_times::stage_times_table})
            with_row(table, 4, [](std::span<std::uint8_t> r) { row::set_new_mark(r, 1); });
        choose(group, chosen_record);
        ASSERT_TRUE(clear_best_time_marks(h.flow)) << group;
        // Only group 1 keeps its times in the b table; 0, 2 and 3 share the stage times.
        const std::size_t cleared = group == 1 ? default_best_times::slot_times_b_table : default_best_times::stage_times_table;
        const std::size_t kept = group == 1 ? default_best_times::stage_times_table : default_best_times::slot_times_b_table;
        with_row(cleared, 4, [&](std::span<std::uint8_t> r) { EXPECT_EQ(row::new_mark_of(r), 0u) << group; });
        with_row(kept, 4, [&](std::span<std::uint8_t> r) { EXPECT_EQ(row::new_mark_of(r), 1u) << group; });
    }
}

TEST_F(TimeTrialRecords, ABlockPastTheTableAndAnAbsentTableAreRefused) {
    set_record_field(chosen(), rf::event_slot, 8);
    EXPECT_EQ(check_best_time(h.flow).error().text, stage_past_best_times);
    // Back to a valid block, so the cleared table is the one thing left to refuse.
    set_record_field(chosen(), rf::event_slot, chosen_block);
    h.owners.saves->best_times_store->table(default_best_times::stage_times_table).clear();
    EXPECT_EQ(clear_best_time_marks(h.flow).error().text,
              h.owners.saves->best_times_store->table(default_best_times::stage_times_table).absence());
}

TEST_F(TimeTrialRecords, ANewRowTakesTheLastPlaceByItsFieldsAndRisesAboveGreaterTimesOnly) {
    // Kept times 100 .. 800, then 0xFFFFFFFF, which is greater than any time compared unsigned.
    for (std::size_t n = 0; n < 8; ++n) set_row_time(n, static_cast<std::int32_t>(100 * (n + 1)));
    set_row_time(8, -1);
    // The filler makes any byte that put_best_time_row leaves alone recognisable afterwards.
    with_row(default_best_times::stage_times_table, 9, [](std::span<std::uint8_t> r) {
        std::fill(r.begin(), r.end(), std::uint8_t{0xEE});
    });
    // The new row's bytes use the table row's own offsets: time at 20, name at 32.
    row::NewRow fresh;
    std::int32_t time = 300;
    std::memcpy(fresh.bytes.data() + 20, &time, 4);
    // Four bytes, to take the terminating zero along; without it the name read back would run on
    // into the filler.
    std::memcpy(fresh.bytes.data() + 32, "NEW", 4);
    fresh.bytes[24] = 0x11;  // the total: not a field of the new row
    fresh.ref = saves::PlayerNameRef{0, 1, 0};
    // Replaces row 9 and moves nothing; the new time stands out of order until order_best_times
    // runs.
    ASSERT_TRUE(put_best_time_row(h.owners, fresh));
    with_row(default_best_times::stage_times_table, 9, [](std::span<std::uint8_t> r) {
        EXPECT_EQ(row::time_of(r), 300);
        EXPECT_EQ(row::new_mark_of(r), 1u);
        EXPECT_EQ(r[24], 0xEE);  // the bytes that are no field of the new row stay
        EXPECT_EQ(r[76], 0xEE);  // an optional item it does not carry
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 32)), "NEW");
    });

    // From place 9 the 300 passes 0xFFFFFFFF and 800 down to 400, then stops below the kept 300,
    // at place 3. With a signed comparison the -1 would count as the smallest time instead of
    // staying last.
    ASSERT_TRUE(order_best_times(h.owners));
    std::vector<std::int32_t> times;
    for (std::size_t n = 0; n < 10; ++n)
        with_row(default_best_times::stage_times_table, n, [&](std::span<std::uint8_t> r) { times.push_back(row::time_of(r)); });
    EXPECT_EQ(times, (std::vector<std::int32_t>{100, 200, 300, 300, 400, 500, 600, 700, 800, -1}));
    with_row(default_best_times::stage_times_table, 3, [](std::span<std::uint8_t> r) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 32)), "NEW");  // below the kept equal time
        EXPECT_EQ(row::new_mark_of(r), 1u);
    });
}

TEST_F(TimeTrialRecords, StepSeventyTwoEntersTheCurrentPlayersTimeAtItsPlace) {
    // Ten times, 100 to 1000. The new 250 replaces the 1000 in the last row and rises to place 2,
    // so the 1000 is missing from the expected list.
    for (std::size_t n = 0; n < 10; ++n) set_row_time(n, static_cast<std::int32_t>(100 * (n + 1)));
    set_player(player_field::time, 250);
    // Bit 17 alone: stored low byte first, 0x20000 has its 0x02 in the third byte, which is the
    // one looked at below at offset + 2.
    system::owner::write(h.owners.players->cheats, [](CheatWords& c) { c.bits = 0x20000; });
    ASSERT_TRUE(menu::flow::run_step(h.flow, menu::flow::FlowStep{72}).ok());
    std::vector<std::int32_t> times;
    for (std::size_t n = 0; n < 10; ++n)
        with_row(default_best_times::stage_times_table, n, [&](std::span<std::uint8_t> r) { times.push_back(row::time_of(r)); });
    EXPECT_EQ(times, (std::vector<std::int32_t>{100, 200, 250, 300, 400, 500, 600, 700, 800, 900}));
    with_row(default_best_times::stage_times_table, 2, [](std::span<std::uint8_t> r) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + row::name.at)), "Second Player");
        EXPECT_EQ(r[row::nationality.at], 7);
        EXPECT_EQ(r[row::car_number.at], 9);
        EXPECT_EQ(r[row::after_total.at + 2], 0x02) << "the cheat word";
        EXPECT_EQ(row::new_mark_of(r), 1u);
    });

    // Its refusals, each before anything is written: no name, the table's end mark.
    set_player(player_field::name_slot, 0);
    EXPECT_EQ(insert_best_time(h.owners).error().text, "a player without a name");
    // Each cause is put right before or along with the next one, so that every refusal has a
    // single reason.
    set_player(player_field::name_slot, 2);
    choose(0, 7);
    EXPECT_EQ(insert_best_time(h.owners).error().text, end_mark_as_record);
    // Players are numbered 0 to 3 here, which makes 4 the first number past them.
    set_current(4);
    choose(0, chosen_record);
    EXPECT_EQ(insert_best_time(h.owners).error().text, "a current player past the four");
}

TEST(SlotName, ASlotNamesItsThirtyTwoBytesAndOnlySlotsOneToFour) {
    test::FlowHarness h;
    // Slot 4 starts at byte (4 - 1) * 32 = 96, and the six letters of the name fill bytes 0 to 5
    // of the slot.
    ASSERT_TRUE(names_store::write_names(h.owners.players->names, 96, std::string("Fourth"), "test"));
    const auto fourth = names_store::slot_name(h.owners.players->names, 4);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->u8(0), 'F');
    EXPECT_EQ(fourth->u8(5), 'h');
    // Slot 0, the value of a player with no name, and slot 5, past the last, get the same refusal
    // text.
    for (const std::uint32_t slot : {0u, 5u})
        EXPECT_EQ(names_store::slot_name(h.owners.players->names, slot).error().text, names_store::player_without_name);
}

}  // namespace
}  // namespace zelk::menu::event_flow

// The steps of the screens that show one stage, over the owners on an 800 x 600 screen: the
// stage choices' items, the race state's stage word and the chosen group (53, 59, 67), the
// section's stage with and without its result line (43, 52), the arcade's next stage and best
// times page (63, 64), the time trial's best times page (68), and their refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "owner_screen.hpp"
#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/best_times/best_times_views.hpp"
#include "screens/stages/stage_facts.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/steps/stage_detail_steps.hpp"
#include "screens/steps/stage_results_step.hpp"
#include "screens/steps/stage_steps.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace stage_detail_steps_test {

namespace rf = records::record_field;
namespace tn = saves::table_number;

// The built-in stage tables, each table's first record titled 700 + its slot and every record's
// holder named and its stage in block 1; the four stage best-times tables of three blocks.
struct StageRig {
    // The members are built before this body runs, so the owners and the memory list are ready to
    // use here.
    StageRig() {
        system::owner::write(owners.system->stage_tables, [](records::StagesStore& store) {
            store = records::StagesStore{};
            records::build_stage_tables(store);
            for (std::uint32_t slot = 0; slot < records::stage_table_count; ++slot)
                for (std::int32_t r = 0; r < 7; ++r) {
                    // Slots are addressed as kind, table and record. Kind 1 holds the stage
                    // tables, with record 0 as the title and records 1 to 6 as stages, which is
                    // where the "/6" in the headings comes from.
                    auto record = *records::stages_store::record_mut(store, {1, slot, r});
                    if (r == 0) records::stages_store::set_field(record, rf::name_string, 700 + slot);
                    records::stages_store::set_field(record, rf::event_slot, 1);
                    // The lengths count the closing zero, 7 for "Holder" and 6 for "Trial", so the
                    // name ends there whatever the field held before.
                    std::memcpy(record.data() + rf::fastest_name, "Holder", 7);
                    std::memcpy(record.data() + rf::time_trial_name, "Trial", 6);
                }
            // Kind 0 is the championship table of 66 records, which the tests reach through group
            // 0 and the section steps. It gets no time trial holder.
            for (std::int32_t r = 0; r < 66; ++r) {
                auto record = *records::stages_store::record_mut(store, {0, 0, r});
                records::stages_store::set_field(record, rf::event_slot, 1);
                std::memcpy(record.data() + rf::fastest_name, "Holder", 7);
            }
        });
        for (const std::size_t t : {tn::rally_times_0, tn::rally_times_1, tn::time_trial_times_0, tn::time_trial_times_1}) {
            saves::TypedTable& table = owners.saves->best_times_store->table(t);
            EXPECT_TRUE(table.create_at_size(list, 3 * saves::row_block_size));
            EXPECT_TRUE(table.with_records([](saves::TableRecords& rows) {
                for (std::size_t k = 0; k < rows.count; ++k) {
                    std::memcpy(rows.record(k).data() + 32, "Name", 5);
                    // Not every table has name references, so they are set only where the list is
                    // there.
                    if (!rows.refs.empty()) rows.refs[k] = saves::PlayerNameRef{1, 0, 0};
                }
            }));
        }
    }
    // Sets the group, the stage and the entry in a single write to the event store, which the
    // stage choice and time trial steps read. The best times choice of opcode 70 lives elsewhere
    // and is not touched.
    void choose(std::uint32_t group, std::uint32_t stage, std::uint32_t entry) {
        system::owner::write(owners.screens->events, [&](EventStore& e) {
            e.stage_group = group;
            e.stage = stage;
            e.entry = entry;
        });
    }
    // The current menu: the stage choice's own, or the first with exactly `items` items.
    void use_menu(std::optional<std::size_t> items = std::nullopt) {
        // Without a count the stage choice's own menu is taken. If no menu has the wanted number
        // of items, this one also stays in use.
        std::uint16_t menu = owners.screens->menu_numbers[stage_choice_field];
        if (items)
            for (std::uint16_t m = 0; m < 99; ++m)
                if (menu::menus_store::menu_items(owners.screens->menus_store, m).size() == *items) {
                    menu = m;
                    break;
                }
        // The store counts menus from 1 and keeps 0 for no menu, while shown_menu is the plain
        // index. Menu 4 is thus stored as 5.
        owners.screens->loop_store.write()->current_menu = menu + 1u;
        shown_menu = menu;
    }
    // Reads from the menu last set by use_menu, so that has to be called first.
    std::uint32_t item(std::size_t k) {
        return menu::menus_store::menu_items(owners.screens->menus_store, shown_menu)[k].read()->text;
    }
    std::uint32_t race_stage() { return owners.session->race.state.read()->u32(race::state_cell::stage_number); }
    std::uint32_t race_track() { return owners.session->race.state.read()->u32(race::state_cell::track); }
    // Goes through the opcode table, as the numbers are what the tests pin down. Success comes
    // back as an empty string, so one comparison covers both outcomes.
    std::string run(std::uint8_t opcode) {
        const Status status = opcode_steps()[opcode](owners);
        return status ? std::string() : status.error().text;
    }

    // The order of the members matters: owners refers into the harness, and the screen is built on
    // owners, so both must come after it.
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    test::OwnerScreen screen{owners, {0, 1, 2, 11, 12, 13, 14, 15, 16, 17, 26, 48}};
    memory::MemoryListState list;
    std::uint16_t shown_menu = 0;
};

// Each test keeps to one rig: the sink typefaces of a process have room for two.
TEST(StageChoiceStep, ItemsRaceStageWordSecondHeadingAndBestTime) {
    StageRig rig;
    // A one-item menu: refused before anything is written.
    rig.use_menu(1);
    rig.choose(1, 0, 3);
    const std::uint32_t kept = rig.item(0);
    // A value the step would not write for entry 3, so that a refused run can be seen to have left
    // the word alone.
    rig.owners.session->race.state.write()->set_u32(race::state_cell::stage_number, 9);
    EXPECT_EQ(rig.run(53), no_current_menu_to_write);
    EXPECT_EQ(rig.item(0), kept);
    EXPECT_EQ(rig.race_stage(), 9u);
    // The call also wipes the screen, so here it serves as a check and elsewhere as the reset
    // between two runs.
    EXPECT_FALSE(rig.screen.drawn_and_cleared());
    rig.choose(0, 6, 1);  // the end mark of group 0's list: no table
    EXPECT_EQ(rig.run(53), no_record_table_selected);

    rig.use_menu();
    rig.choose(1, 0, 3);
    // The expected table is found by the same lookup the step needs. Its slot gives the title, as
    // the rig named the first record of each table 700 + slot.
    const records::StageTableRef ref = table_ref_of(*records::stage_list_entry(1, 0), 3);
    EXPECT_EQ(rig.run(53), "");
    // The group's title is 832 + group, here 832 + 1.
    EXPECT_EQ(rig.item(0), 833u);
    EXPECT_EQ(rig.item(1), 700u + ref.slot);
    // Entry 3 of the table's six stages.
    EXPECT_NE(rig.owners.screens->text_buffers.second_heading.read_text()->find(" 3/6: "), std::string::npos);
    EXPECT_TRUE(rig.screen.lit_in(420, 440, 508, 520)) << "the best time's name";
    // The stage number goes into the race state's stage word and the card's race word (the
    // track entry's word 13, the course the race loads) into its track.
    const std::uint32_t race_word = system::owner::read(rig.owners.system->stage_tables, [&](const records::StagesStore& s) {
        return stage_facts(s, ref, {})->word_13;
    });
    EXPECT_EQ(rig.race_stage(), 3u);
    EXPECT_EQ(rig.race_track(), race_word);
    // A second run in the same state would not get through if the first had kept a lock.
    EXPECT_EQ(rig.run(53), "") << "the tables' locks were given back";
}

TEST(TimeTrialSteps, TheChosenGroupAndTheTimeTrialHolder) {
    StageRig rig;
    rig.use_menu();
    for (const std::uint32_t group : {0u, 1u}) {
        SCOPED_TRACE(group);
        rig.choose(group, 0, 2);
        // Neither group is 7, so finding the group here afterwards proves that the step wrote it.
        // It is put back before opcode 59 for the same reason.
        rig.owners.screens->state_store.write()->chosen_group = 7;
        EXPECT_EQ(rig.run(67), "");
        EXPECT_EQ(rig.owners.screens->state_store.read()->chosen_group, group);
        EXPECT_EQ(rig.item(0), 832u + group);
        EXPECT_TRUE(rig.screen.lit_in(420, 440, 531, 543)) << "the time trial holder's name";
        // Clears what opcode 67 drew, or its pixels could pass for those of opcode 59.
        rig.screen.drawn_and_cleared();

        rig.owners.screens->state_store.write()->chosen_group = 7;
        EXPECT_EQ(rig.run(59), "");
        EXPECT_EQ(rig.owners.screens->state_store.read()->chosen_group, group);
        EXPECT_TRUE(rig.screen.lit_in(600, 800, 177, 189)) << "the second stage heading";
        rig.screen.drawn_and_cleared();

        // Only this group's time trial table is emptied, so the pass for group 1 still finds its
        // own.
        rig.owners.saves->best_times_store->table(saves::stage_times_table(true, group)).clear();
        EXPECT_EQ(rig.run(67), no_time_trial_table);
    }
    // There are titles for groups 0 and 1 only, so 2 is the first group that both steps refuse.
    rig.choose(2, 0, 2);
    EXPECT_EQ(rig.run(59), group_past_title);
    EXPECT_EQ(rig.run(67), group_past_title);
}

TEST(SectionStageSteps, TheResultLineOnlyWhereTheStageViewShowsIt) {
    struct Case {
        std::uint8_t opcode;
        std::uint32_t mode, skipped;
        bool line;
    };
    StageRig rig;
    // Opcode 43 shows the line even with mode 3 and a skipped page. Opcode 52 needs mode 2 and no
    // skipped page, and the last two cases break one of these conditions each.
    for (const Case& c : {Case{43, 3, 1, true}, Case{52, 2, 0, true}, Case{52, 2, 1, false}, Case{52, 3, 0, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.opcode) << " " << c.mode << " " << c.skipped);
        system::owner::write(rig.owners.screens->events, [&](EventStore& e) {
            e.section = 0;
            e.champ.record = 4;
            e.skipped_pages = c.skipped;
        });
        rig.owners.screens->champ_store.write()->event_mode = c.mode;
        // Empties the heading by putting a zero in its first byte. Without this the text from one
        // run of opcode 52 would still be there for the next case.
        ASSERT_TRUE(rig.owners.screens->text_buffers.second_heading.write_at(0, std::string_view("\0", 1), "test"));
        EXPECT_EQ(rig.run(c.opcode), "");
        EXPECT_EQ(rig.screen.lit_in(0, 800, 145, 157), c.line);
        // Opcode 52 writes the second heading and opcode 43 leaves it empty, whether or not the
        // result line is shown.
        EXPECT_EQ(!rig.owners.screens->text_buffers.second_heading.read_text()->empty(), c.opcode == 52);
        EXPECT_TRUE(rig.screen.lit_in(420, 440, 508, 520)) << "the best time's name";
        rig.screen.drawn_and_cleared();
    }
}

TEST(ArcadeStageSteps, TheLevelsTableTheNextStageAndItsBestTimesPage) {
    struct Case {
        std::uint32_t level, stage;
        std::string_view refusal;
    };
    StageRig rig;
    // Level 5 with stage 2 is the good case. Level 6 meets the end mark of the list and level 7
    // lies past it; in the same way stage 7 meets the end mark after records 0 to 6 and stage 8
    // lies past it.
    for (const Case& c : {Case{5, 2, {}}, Case{6, 2, records::end_mark_as_table}, Case{7, 2, arcade_level_past_list},
                          Case{5, 7, end_mark_as_record}, Case{5, 8, record_index_past_end}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.stage);
        for (const std::uint8_t opcode : {63, 64}) {
            rig.owners.screens->arcade_store.write()->arcade_level = c.level;
            rig.owners.screens->arcade_store.write()->arcade_stage = c.stage;
            EXPECT_EQ(rig.run(opcode), c.refusal) << int(opcode);
            if (c.refusal.empty() && opcode == 64) {
                // Ten rows, 25 apart, the last at 240 + 9 * 25 = 465.
                for (std::uint32_t row = 0; row < 10; ++row) EXPECT_TRUE(rig.screen.lit_in(230, 300, 240 + 25 * row, 252 + 25 * row));
            }
            rig.screen.drawn_and_cleared();
        }
    }
    // With the times emptied the record is still found, and the two opcodes now differ: the stage
    // view and the best times page each have their own refusal. It also shows that level 5 takes
    // its times from this table.
    rig.owners.saves->best_times_store->table(tn::rally_times_1).clear();
    rig.owners.screens->arcade_store.write()->arcade_level = 5;
    rig.owners.screens->arcade_store.write()->arcade_stage = 2;
    EXPECT_EQ(rig.run(63), no_stage_record_or_times);
    EXPECT_EQ(rig.run(64), no_times_table);
}

TEST(TimeTrialBestTimesPage, TheGroupsTimeTrialTable) {
    StageRig rig;
    rig.choose(1, 0, 2);
    EXPECT_EQ(rig.run(68), "");
    EXPECT_TRUE(rig.screen.lit_in(230, 300, 240, 252));
    // Emptying the table of group 1 makes its page refuse, while group 0 below still draws from
    // its own table.
    rig.owners.saves->best_times_store->table(tn::time_trial_times_1).clear();
    EXPECT_EQ(rig.run(68), no_times_table);
    rig.choose(0, 0, 2);
    EXPECT_EQ(rig.run(68), "");
}

TEST(StageResultsStep, TheGroupsTableItsItemsAndTheOverallWalk) {
    StageRig rig;
    rig.use_menu(5);  // Back, then the stage set, the table kind, the rally and the stage
    // Hides the rig's function of the same name. Opcode 70 takes its choice from the championship
    // store, not from the events.
    const auto choose = [&](std::uint32_t group, std::uint32_t stage, std::uint32_t number, std::uint8_t flag) {
        rig.owners.screens->champ_store.write()->best_times_choice = {group, stage, number, flag};
    };
    choose(1, 0, 2, 0);
    EXPECT_EQ(rig.run(70), "");
    const records::StageTableRef ref = table_ref_of(*records::stage_list_entry(1, 0), 2);
    // The first item is 411 + group and the second 413 + flag, so group 1 with flag 0 gives 412
    // and 413. The flag picks the time trial and turns the second into 414 below.
    EXPECT_EQ((std::array{rig.item(1), rig.item(2), rig.item(3)}), (std::array{412u, 413u, 700u + ref.slot}));
    for (std::int32_t row = 0; row < 10; ++row) EXPECT_TRUE(rig.screen.lit_in(230, 300, 240 + 25 * row, 252 + 25 * row));
    EXPECT_TRUE(rig.screen.lit_in(370, 380, 497, 509)) << "the holder's line";
    EXPECT_NE(rig.owners.screens->text_buffers.second_heading.read_text()->find(" 2/6: "), std::string::npos);
    choose(1, 0, 2, 1);
    EXPECT_EQ(rig.run(70), "");
    EXPECT_EQ((std::array{rig.item(1), rig.item(2)}), (std::array{412u, 414u}));

    // Two groups with two kinds each make four tables, so group 2 has none.
    choose(2, 0, 2, 1);
    EXPECT_EQ(rig.run(70), results_table_past_four);
    // Records 0 to 6 are followed by the end mark at 7, so 8 is already past the end.
    choose(1, 0, 8, 0);
    EXPECT_EQ(rig.run(70), record_index_past_end);
    // Group 0 outside the time trial walks the championship table.
    choose(0, 0, 0, 0);
    // Stages are counted from 1 on this walk, so 0 is refused and not taken as the first.
    EXPECT_EQ(rig.run(70), stage_number_zero);
    choose(0, 0, 1, 0);
    EXPECT_EQ(rig.run(70), "");
    EXPECT_EQ(rig.item(1), 411u);
    // 0 means that no menu is current, so there are no items to write and the step refuses.
    rig.owners.screens->loop_store.write()->current_menu = 0;
    EXPECT_EQ(rig.run(70), no_menu_records_or_times);
}

TEST(StageResultsStep, TheOverallWalkCountsSectionsThenStages) {
    records::StagesStore stages{};
    const auto tag = [&](std::int32_t r, std::uint32_t value) {
        records::stages_store::set_field(*records::stages_store::record_mut(stages, {0, 0, r}), rf::tag, value);
    };
    // Tag 9 is neither a stage (0) nor the end of a section (4), so the walk passes over these
    // records.
    for (std::int32_t r = 0; r < 66; ++r) tag(r, 9);
    tag(0, 0), tag(2, 0), tag(3, 4), tag(5, 0), tag(6, 0), tag(9, 4), tag(10, 0);
    // Section 0 has its stages at records 0 and 2, and the 4 at record 3 closes it. Section 1 then
    // has 5 and 6, closed at 9, and section 2 has only 10. The second stage of section 0 is
    // therefore record 2, not 1.
    EXPECT_EQ(*overall_stage_record(stages, 0, 2), 2);
    EXPECT_EQ(*overall_stage_record(stages, 1, 2), 6);
    EXPECT_EQ(*overall_stage_record(stages, 2, 1), 10);
    EXPECT_EQ(overall_stage_record(stages, 2, 0).error().text, stage_number_zero);
    // Only two section ends exist, so the search for section 3 runs off the 66 records, as does
    // the search for a second stage in section 2.
    EXPECT_EQ(overall_stage_record(stages, 3, 1).error().text, record_past_record_table);
    EXPECT_EQ(overall_stage_record(stages, 2, 2).error().text, record_past_record_table);
}

}  // namespace stage_detail_steps_test
}  // namespace zelk::screens

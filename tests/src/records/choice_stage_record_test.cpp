// The stage record a stage choice stands on: by the choice's flag, the event's stage choice, the
// arcade's level and stage, or the event's section and record, each with its refusals, which are
// the stage tables step's too (its map overlay is the menu pictures' test's).
#include "menu/stage_choice/stage_tables_for_choice.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "owners/access.hpp"

namespace zelk::test {
namespace {

struct Choice {
    std::uint8_t flag;
    std::uint32_t a, b, c;  // flag 0: group, stage, entry; 1: level, stage; else section, record
    records::StageTableRef found;
    const char* refusal;
};

TEST(ChoiceStageRecord, EachKindOfChoiceFindsItsRecordOrIsRefused) {
    const std::string_view none = "no stage tables for the choice: the original reads through null";
    const Choice cases[] = {
        {0, 0, 0, 1, {1, 6, 1}, nullptr},
        {0, 1, 5, 6, {1, 0, 6}, nullptr},
        {0, 0, 6, 1, {}, none.data()},
        {0, 0, 14, 1, {}, "a stage list read past the lists"},
        {0, 4, 0, 1, {}, "a stage group past the four"},
        {0, 1, 0, 7, {}, "a record index past its table's end"},
        {1, 0, 3, 0, {1, 5, 3}, nullptr},
        {1, 5, 6, 0, {1, 0, 6}, nullptr},
        {1, 6, 0, 0, {}, "a stage list's end mark read as a table"},
        {1, 7, 0, 0, {}, "an arcade level past the list"},
        {1, 2, 7, 0, {}, "a record index past its table's end"},
        // The built-in championship table: each section is eleven records ended by its header.
        {2, 0, 3, 0, {0, 0, 3}, nullptr},
        {2, 2, 4, 0, {0, 0, 26}, nullptr},
        {2, 5, 10, 0, {0, 0, 65}, nullptr},
        {2, 5, 11, 0, {}, "a table's end mark read as a record"},
        {2, 7, 0, 0, {}, "no such section in the record table"},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.flag) << " " << c.a << " " << c.b << " " << c.c);
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        owners->screens->champ_store.write()->stage_choice_flag = c.flag;
        system::owner::write(owners->screens->events, [&](EventStore& e) {
            e.stage_group = c.a, e.stage = c.b, e.entry = c.c;
            e.section = c.a, e.champ.record = c.b;
        });
        owners->screens->arcade_store.write()->arcade_level = c.a;
        owners->screens->arcade_store.write()->arcade_stage = c.b;
        const auto found = menu::choice_stage_record(*owners);
        if (c.refusal) {
            ASSERT_FALSE(found);
            EXPECT_EQ(found.error().text, c.refusal);
            const Status step = menu::stage_tables_for_choice(*owners);
            ASSERT_FALSE(step);
            EXPECT_EQ(step.error().text, c.refusal) << "the step's own refusal";
        } else {
            ASSERT_TRUE(found) << found.error().text;
            EXPECT_EQ(found->kind, c.found.kind);
            EXPECT_EQ(found->slot, c.found.slot);
            EXPECT_EQ(found->record, c.found.record);
        }
    }
}

}  // namespace
}  // namespace zelk::test

// The best times screen's step over the owners (opcode 83): the event's stage of the
// championship table under its section's heading, its ten best from the rallies' first
// best-times table and the holder's line on an 800 x 600 screen, and its refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "owner_screen.hpp"
#include "owners/access.hpp"
#include "screens/steps/best_times_steps.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace best_times_step_test {

namespace rf = records::record_field;

std::string step_error(Owners& owners) {
    const Status status = draw_best_times_step(owners);
    return status ? std::string() : status.error().text;
}

void stand_at(Owners& owners, std::uint32_t section, std::uint32_t record) {
    system::owner::write(owners.screens->events, [&](EventStore& e) {
        e.section = section;
        e.champ.record = record;
    });
}

TEST(BestTimesStep, TheStagesRowsAndItsHoldersLine) {
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    test::OwnerScreen screen(owners, {0, 11, 12, 14, 15, 16, 17, 26, 48});
    // Texts that read as their numbers: the section's title and the stage line's label have words.
    ASSERT_TRUE(string_table::write_lexicon_room(owners.language->strings, test::numbered_lexicon(1500)));
    string_table::publish_lexicon(owners.language->strings);
    system::owner::write(owners.system->stage_tables, [](records::StagesStore& store) {
        store = records::StagesStore{};
        records::build_stage_tables(store);
        auto record = *records::stages_store::record_mut(store, {0, 0, 4});
        records::stages_store::set_field(record, rf::event_slot, 1);
        records::stages_store::set_field(record, rf::fastest_speed, 1'000);
        std::memcpy(record.data() + rf::fastest_name, "Holder", 6);
    });
    stand_at(owners, 0, 4);
    // No rallies' best times yet.
    EXPECT_EQ(step_error(owners), no_section_or_times);

    memory::MemoryListState list;
    saves::TypedTable& table = owners.saves->best_times_store->table(saves::table_number::rally_times_0);
    ASSERT_TRUE(table.create_at_size(list, 3 * saves::row_block_size));
    ASSERT_TRUE(table.with_records([](saves::TableRecords& rows) {
        for (std::size_t k = 0; k < rows.count; ++k) {
            std::memcpy(rows.record(k).data() + 32, "Name", 4);
            if (!rows.refs.empty()) rows.refs[k] = saves::PlayerNameRef{1, 0, 0};
        }
    }));
    const std::string drawn = step_error(owners);
    ASSERT_EQ(drawn, "");
    for (std::uint32_t row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(screen.lit_in(0, 800, 240 + 25 * row, 240 + 25 * row + 12));
    }
    EXPECT_TRUE(screen.lit_in(370, 380, 507, 519)) << "the holder's name";
    // Over them the section's title and the stage's line, both ending at x 747.
    EXPECT_TRUE(screen.lit_in(600, 748, 119, 131)) << "the section's title";
    EXPECT_TRUE(screen.lit_in(600, 748, 145, 157)) << "the stage's line";
    // The table's lock was given back: the step runs again.
    EXPECT_EQ(step_error(owners), "");

    // A section the table does not hold.
    stand_at(owners, 40, 1);
    EXPECT_EQ(step_error(owners), no_section_or_times);
    stand_at(owners, 0, 70);
    EXPECT_EQ(step_error(owners), "a record index past its table's end");
}

}  // namespace best_times_step_test
}  // namespace zelk::screens

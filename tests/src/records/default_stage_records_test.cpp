// Default record holders for the empty stage record tables: the tables' order, the four draws a
// stage, the tables left alone, the count of a table's records and the drivers' refusals.
#include "records/default_stage_records.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "owners/access.hpp"
#include "saves/default_stage_tables.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/test/stage_tables.hpp"

namespace zelk {
namespace {

namespace ds = records::default_stage_records;
namespace ss = records::stages_store;
namespace rf = records::record_field;
using records::StageTableRef;

// Driver d is named "Driver {text id}" and carries nation d * 10 + 5 and car d * 10 + 6.
class DefaultStageRecords : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    Flagged<DriversTable> drivers;
    std::uint32_t random = 0x2468ACE1u;
    std::map<std::uint16_t, std::string> named;
    saves::DefaultsContext context{[](const saves::LogItem&) {}, random, *session, drivers,
                                   [this](std::uint16_t id) -> Result<std::string> {
                                       const auto found = named.find(id);
                                       return found != named.end() ? found->second : fmt::format("Driver {}", id);
                                   }};
    // Every table's records are welcome records (tag 5) but record 1, a stage: one stage a table.
    test::StageTablesBuilder tables;

    DefaultStageRecords() {
        for (std::uint32_t d = 0; d < 180; ++d) {
            const std::size_t at = d * driver_record_size;
            drivers.value.set_u32(at, d);
            drivers.value.set_u32(at + 20, d * 10 + 5);
            drivers.value.set_u32(at + 24, d * 10 + 6);
        }
        tables.championship_tags({5, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, -1});
        for (std::uint32_t slot = 0; slot < 12; ++slot) {
            for (std::int32_t r = 0; r < 7; ++r) tables.field({1, slot, r}, rf::tag, r == 1 ? 0 : 5);
            tables.store.stage_tables.set_u32(slot * records::stage_table_stride + records::stage_table_size,
                                              0xFFFFFFFFu);
        }
    }
    Status fill() { return ds::fill_empty_tables(tables.store, random, saves::stage_record_holders(context)); }
    std::int32_t field(const StageTableRef& ref, std::size_t at) { return ss::field_i32(*ss::record_of(tables.store, ref), at); }
    std::string name(const StageTableRef& ref, std::uint32_t which) {
        const auto holder = *ss::record_holder_name(tables.store, ref, which);
        return std::string(holder.bytes.begin(), holder.bytes.begin() + static_cast<std::ptrdiff_t>(holder.length));
    }
};

TEST_F(DefaultStageRecords, TheTablesAreFilledInTheirOrderFourDrawsAStage) {
    const std::uint32_t first_word = random;
    // Stage table 3 has a holder already: it is left, and draws nothing.
    tables.bytes({1, 3, 0}, rf::fastest_name, "Kept");
    ASSERT_TRUE(fill());
    std::uint32_t expect = first_word;
    const auto draw = [&] { return math::next_random(expect) % 170; };
    for (const StageTableRef& table : records::thirteen_tables) {
        const StageTableRef stage{table.kind, table.slot, 1};
        if (table.stage_table() && table.slot == 3) {
            EXPECT_EQ(field(stage, rf::fastest_speed), 0);
            EXPECT_EQ(name({1, 3, 0}, 0), "Kept");
            continue;
        }
        const std::uint32_t driver_a = draw(), value_a = draw(), driver_b = draw(), value_b = draw();
        SCOPED_TRACE(fmt::format("table {} slot {}", table.kind, table.slot));
        EXPECT_EQ(name(stage, 0), fmt::format("Driver {}", 1445 + driver_a));
        EXPECT_EQ(field(stage, rf::fastest_speed), static_cast<std::int32_t>(1000 + value_a));
        EXPECT_EQ(field(stage, rf::fastest_nation), static_cast<std::int32_t>(driver_a * 10 + 5));
        EXPECT_EQ(field(stage, rf::fastest_car), static_cast<std::int32_t>(driver_a * 10 + 6));
        EXPECT_EQ(name(stage, 1), fmt::format("Driver {}", 1445 + driver_b));
        EXPECT_EQ(field(stage, rf::time_trial_speed), static_cast<std::int32_t>(1000 + value_b));
        EXPECT_EQ(field(stage, rf::time_trial_car), static_cast<std::int32_t>(driver_b * 10 + 6));
        // The welcome records around the stage get no holders.
        EXPECT_EQ(field({table.kind, table.slot, 0}, rf::fastest_speed), 0);
        EXPECT_EQ(field({table.kind, table.slot, 2}, rf::fastest_speed), 0);
    }
    EXPECT_EQ(random, expect) << "four draws for each of the twelve stages filled";
}

// The front end fills the tables each time it is prepared. Tables whose first record is a welcome
// record are filled once: a second fill draws nothing and keeps every holder, the one a player set
// since among them (once each visit of a stage page named new holders, and a player's speed record
// went at the next return to the menus).
TEST_F(DefaultStageRecords, ASecondFillKeepsTheHoldersTheFirstGaveAndAPlayersRecord) {
    ASSERT_TRUE(fill());
    tables.bytes({1, 4, 1}, rf::fastest_name, std::string("Player").append(26, '\0'));
    tables.field({1, 4, 1}, rf::fastest_speed, 1234);
    const records::StagesStore once = tables.store;
    const std::uint32_t word = random;
    ASSERT_TRUE(fill());
    EXPECT_EQ(random, word) << "nothing drawn";
    EXPECT_TRUE(tables.store.championship == once.championship);
    EXPECT_TRUE(tables.store.stage_tables == once.stage_tables);
    EXPECT_EQ(name({1, 4, 1}, 0), "Player");
    EXPECT_EQ(field({1, 4, 1}, rf::fastest_speed), 1234);
}

TEST_F(DefaultStageRecords, ATableWithoutATagOfMinusOneEndsAtItsEndWord) {
    test::StageTablesBuilder early = tables;
    tables.championship_tags({}, 0xFFFFFFFFu);  // 66 stages, the end word -1
    ASSERT_TRUE(fill());
    EXPECT_NE(field({0, 0, 65}, rf::fastest_speed), 0);
    EXPECT_NE(field({0, 0, 0}, rf::fastest_speed), 0);
    // A table whose record 0 is -1 is counted from record 1 on.
    early.championship_tags({-1, 0, -1});
    std::uint32_t word = 1;
    ASSERT_TRUE(ds::fill_empty_tables(early.store, word, saves::stage_record_holders(context)));
    EXPECT_NE(ss::field_i32(*ss::record_of(early.store, {0, 0, 1}), rf::fastest_speed), 0);
    EXPECT_EQ(ss::field_i32(*ss::record_of(early.store, {0, 0, 3}), rf::fastest_speed), 0);
}

TEST_F(DefaultStageRecords, RefusalsLeaveTheTablesAsTheyWere) {
    const records::StagesStore before = tables.store;
    tables.championship_tags({}, 7);  // no end anywhere: the bytes run out
    const records::StagesStore endless = tables.store;
    EXPECT_EQ(fill().error(), Error::bad_input("a record past the record table"));
    EXPECT_TRUE(tables.store.championship == endless.championship);
    tables.store = before;

    struct Case {
        std::uint32_t name_entry;
        std::string text;  // of every driver's name
        const char* refusal;
    };
    const Case cases[] = {
        {180, "", "a driver's name entry past the 180"},
        {1'024, "", "a driver whose name entry is far past the table"},
        {0, std::string(33, 'n'), "a driver's name longer than its place"},
    };
    for (const Case& c : cases) {
        for (std::uint32_t d = 0; d < 180; ++d) {
            drivers.value.set_u32(d * driver_record_size, c.name_entry);
            if (!c.text.empty()) named[static_cast<std::uint16_t>(1445 + d)] = c.text;
        }
        EXPECT_EQ(fill().error(), Error::bad_input(c.refusal)) << c.refusal;
        EXPECT_TRUE(tables.store.championship == before.championship) << c.refusal;
        EXPECT_TRUE(tables.store.stage_tables == before.stage_tables) << c.refusal;
    }
    // A 32-byte name fills its field.
    for (std::uint32_t d = 0; d < 180; ++d) named[static_cast<std::uint16_t>(1445 + d)] = std::string(32, 'm');
    ASSERT_TRUE(fill());
}

}  // namespace
}  // namespace zelk

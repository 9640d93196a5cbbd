// The event flows' standings steps run the standings code: the history built (kind 18), points
// given (20, 23), places cleared and numbered (24, 26, 33, 34), the rally standings built (31)
// the computer drivers timed on a stage walk (30) and the history sorted (19, 21, 25).
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "game_data/drivers_store.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "saves/stage_best_times.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/standings/standings_tables.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/driver_names.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::test {
namespace {

namespace cf = menu::standings::champ_field;

class StandingsFlow : public ::testing::Test {
  protected:
    FlowHarness h;
    memory::MemoryListState list;

    void SetUp() override {
        saves::BestTimesStore& store = *h.owners.saves->best_times_store;
        ASSERT_TRUE(store.table(5).create_at_size(list, 312004).ok());
        ASSERT_TRUE(store.table(6).create_at_size(list, 240004).ok());
        ASSERT_TRUE(store.table(2).create_at_size(list, 36 * saves::row_block_size).ok());
        system::owner::write(h.owners.players->drivers, [](DriversTable& t) {
            for (std::uint32_t slot = 0; slot < 180; ++slot) t.set_i32(slot * driver_record_size, slot < 30 ? slot : -1);
        });
        for (std::uint32_t k = 0; k < 30; ++k)
            set_driver_name(h.owners.language->strings, strings::first_driver_id + k, 720 + 16 * k, "D" + std::to_string(k));
        system::owner::write(h.menu.events, [](EventStore& e) { e.player_count = 1; });
        system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) {
            r.set_u32(player_field::name_slot, 1);
            r.set_u32(player_field::player_class, 0);
            r.set_u32(player_field::entry, 1);
        });
    }
    Status step(std::uint8_t kind) {
        menu::flow::StepResult result = menu::flow::run_step(h.flow, menu::flow::FlowStep{kind, 0, 0, 0, 0});
        if (!result.ok()) return result.error();
        return ok();
    }
    std::int32_t champ(std::size_t n, std::size_t at) {
        std::int32_t value = 0;
        EXPECT_TRUE(h.owners.saves->best_times_store->table(6).with_records([&](const saves::TableRecords& r) {
            value = menu::standings::field(r, n, at);
        }).ok());
        return value;
    }
};

TEST_F(StandingsFlow, TheStandingsStepsWorkOnTheTables) {
    ASSERT_TRUE(step(18).ok());
    EXPECT_EQ(*menu::standings::count_b(*h.owners.saves->best_times_store), 30u);
    EXPECT_EQ(champ(89, cf::player), 1);
    ASSERT_TRUE(step(20).ok());
    EXPECT_EQ(champ(0, cf::stage_points), 20);  // the first of class 0
    ASSERT_TRUE(step(23).ok());
    EXPECT_EQ(champ(0, cf::overall_points), -1);  // class 0 takes no overall points: the driver's -1 stays
    ASSERT_TRUE(step(26).ok());
    EXPECT_EQ(champ(29, cf::place), 30);
    ASSERT_TRUE(step(24).ok());
    EXPECT_EQ(champ(29, cf::place), 0);
    ASSERT_TRUE(step(31).ok());
    EXPECT_EQ(*menu::standings::count_a(*h.owners.saves->best_times_store), 30u);
    ASSERT_TRUE(step(34).ok());
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.placed_count; }), 30u);
    EXPECT_EQ(players_store::record(h.owners, 0).i32(player_field::number_all_a), 0);  // entry 89 lies past the count
    ASSERT_TRUE(step(33).ok());
}

TEST_F(StandingsFlow, TheHistorySortStepsOrderTheFirst180ByTheirColumn) {
    // Steps 19, 21 and 25 sort by the key of column 0 rising, of column 2 and of column 1 falling.
    struct Case {
        std::uint8_t kind;
        std::size_t key_at;
        bool falling;
    } cases[] = {{19, 52, false}, {21, 52 + 2 * 28, true}, {25, 52 + 28, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ASSERT_TRUE(h.owners.saves->best_times_store->table(6).with_records([&](saves::TableRecords& r) {
            for (std::size_t n = 0; n <= 180; ++n) {
                const auto key = static_cast<std::uint32_t>((n * 37) % 181);
                for (const std::size_t at : {52u, 80u, 108u}) std::memcpy(r.record(n).data() + at, &key, 4);
            }
        }).ok());
        h.menu.draw_work_store.write()->ranked_count = 0;
        ASSERT_TRUE(step(c.kind).ok());
        for (std::size_t n = 0; n + 1 < 180; ++n) {
            const std::int32_t a = champ(n, c.key_at), b = champ(n + 1, c.key_at);
            EXPECT_TRUE(c.falling ? a >= b : a <= b) << n;
        }
        EXPECT_EQ(champ(180, c.key_at), static_cast<std::int32_t>((180 * 37) % 181));  // past the sorted records
        EXPECT_EQ(h.menu.draw_work_store.read()->ranked_count, 179u);
    }
}

TEST_F(StandingsFlow, AStageWalkTimesTheComputerDrivers) {
    system::owner::write(h.menu.events, [](EventStore& e) { e.champ = {}; });
    // The event's record (section 0, record 0) with class times and a stage length on track 3.
    system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
        auto record = *records::stages_store::record_mut(s, {0, 0, 0});
        for (std::size_t c = 0; c < 4; ++c)
            records::stages_store::set_field(record, records::record_field::class_times + 4 * c, 50000);
        records::stages_store::set_field(record, records::record_field::track, 3);
        s.track_entries.set_u32(3 * 64 + 12, 4000);
    });
    const Status walked = step(30);
    ASSERT_TRUE(walked.ok()) << walked.error().text;
    const std::int32_t time = system::owner::read(
        h.owners.players->drivers, [](const DriversTable& t) { return t.i32(driver_field::stage_time); });
    EXPECT_GT(time, 0);
}

// After a championship stage: the player's top speed into the stage's record where it beats the
// fastest (step 40), the player's time into the stage's ten best times where it enters them (41).
TEST_F(StandingsFlow, TheStagesRecordsTakeThePlayersSpeedAndTime) {
    namespace rf = records::record_field;
    system::owner::write(h.menu.events, [](EventStore& e) { e.champ = {}; });
    system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
        auto record = *records::stages_store::record_mut(s, {0, 0, 0});
        records::stages_store::set_field(record, rf::fastest_speed, 500);
        records::stages_store::set_field(record, rf::event_slot, 3);
    });
    ASSERT_TRUE(names_store::write_names(h.owners.players->names, 0, std::string("Pat\0", 4), "test"));
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) {
        r.set_i32(player_field::figure, 700);
        r.set_i32(player_field::nationality, 6);
        r.set_i32(player_field::car_number, 11);
        r.set_i32(player_field::time, 450);
    });
    const auto fastest = [&](std::size_t at) {
        return system::owner::read(h.owners.system->stage_tables, [&](const records::StagesStore& s) {
            return records::stages_store::field_i32(*records::stages_store::record_of(s, {0, 0, 0}), at);
        });
    };
    ASSERT_TRUE(step(40).ok());
    EXPECT_EQ(fastest(rf::fastest_speed), 700);
    EXPECT_EQ(fastest(rf::fastest_nation), 6);
    EXPECT_EQ(fastest(rf::fastest_car), 11);
    EXPECT_EQ(fastest(rf::fastest_name), 0x746150);  // "Pat"
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_i32(player_field::figure, 600); });
    ASSERT_TRUE(step(40).ok());
    EXPECT_EQ(fastest(rf::fastest_speed), 700) << "a slower figure keeps the record";

    // Block 3 of the stages' best times keeps the times 100 .. 1000.
    const auto block_times = [&] {
        std::vector<std::int32_t> times;
        EXPECT_TRUE(h.owners.saves->best_times_store->table(2).with_records([&](saves::TableRecords& r) {
            for (std::size_t n = 0; n < 10; ++n) times.push_back(saves::best_time_row::time_of(r.record(30 + n)));
        }).ok());
        return times;
    };
    ASSERT_TRUE(h.owners.saves->best_times_store->table(2).with_records([&](saves::TableRecords& r) {
        for (std::size_t n = 0; n < 10; ++n) {
            const auto time = static_cast<std::int32_t>(100 * (n + 1));
            std::memcpy(r.record(30 + n).data() + saves::best_time_row::time.at, &time, 4);
        }
    }).ok());
    ASSERT_TRUE(step(41).ok());
    EXPECT_EQ(block_times(), (std::vector<std::int32_t>{100, 200, 300, 400, 450, 500, 600, 700, 800, 900}));
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.show_best_times; }), 1);

    // A time past the last kept one enters nothing.
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_i32(player_field::time, 5000); });
    ASSERT_TRUE(step(41).ok());
    EXPECT_EQ(block_times().back(), 900);
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.show_best_times; }), 0);
}

// The built-in stage tables as the game starts with them: every stage of every rally of the
// championship is timed for the computer drivers, by the section walk (30) and by the stage the
// drivers drive (36), with the stage length of the stage's track entry (each entry given a length
// of its own here: the built-in courses share theirs).
TEST_F(StandingsFlow, EveryStageOfTheBuiltInChampionshipIsTimed) {
    system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
        records::build_stage_tables(s);
        for (std::uint32_t entry = 0; entry < 36; ++entry)
            s.track_entries.set_u32(entry * records::track_entry_size + 4 * records::track_word::stage_length, 100 + entry);
    });
    system::owner::write(h.owners.players->drivers, [](DriversTable& t) {
        for (std::uint32_t slot = 0; slot < 180; ++slot) {
            t.set_i32(slot * driver_record_size, static_cast<std::int32_t>(slot % 30));
            t.set_u32(slot * driver_record_size + driver_field::state, drivers_store::running);
            t.set_u32(slot * driver_record_size + driver_field::driver_class, slot % 4);
        }
        t.set_i32(180 * driver_record_size, -1);
    });
    const auto stage_time = [&](std::uint32_t slot) {
        return system::owner::read(h.owners.players->drivers,
                                   [&](const DriversTable& t) { return t.i32(slot * driver_record_size + driver_field::stage_time); });
    };
    h.owners.session->race.random_state[0] = 0x2468ACE1u;
    std::set<std::uint32_t> lengths;
    for (std::uint32_t section = 0; section < 6; ++section) {
        SCOPED_TRACE(section);
        system::owner::write(h.menu.events, [&](EventStore& e) {
            e.champ = {};
            e.section = section;
        });
        const Status walked = step(30);
        ASSERT_TRUE(walked.ok()) << debug_form(walked.error());
        EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.champ.leg_end; }),
                  section == 5 ? 1u : 0u);
        // A section's six stages: records 1, 2, 4, 5, 7 and 8, a service area after each pair.
        for (const std::uint32_t record : {1u, 2u, 4u, 5u, 7u, 8u}) {
            SCOPED_TRACE(record);
            system::owner::write(h.menu.events, [&](EventStore& e) { e.champ.record = record; });
            const Status driven = step(36);
            ASSERT_TRUE(driven.ok()) << debug_form(driven.error());
            lengths.insert(system::owner::read(h.menu.events, [](const EventStore& e) { return e.stage_length; }));
            EXPECT_GT(stage_time(3), 0);  // a class 3 driver
        }
    }
    EXPECT_GT(lengths.size(), 6u) << "each stage reads the length of its own track entry";
    EXPECT_EQ(lengths.count(0), 0u);
}

}  // namespace
}  // namespace zelk::test

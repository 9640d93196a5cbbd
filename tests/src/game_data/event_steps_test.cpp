/*
 * Runs the steps of an event against hooks that write down each request instead of drawing,
 * waiting or calculating. The fixture fills EventStepOps with such hooks and zeroes the stage
 * records. A test then shapes the records and the event store, calls one step, and compares the
 * log of calls and the stored fields. The log keeps growing within a test, so it is cleared before
 * each run that is compared. The stages' best times table is absent until a test creates it, and
 * the steps that need it report that.
 */
#include "game_data/event_steps.hpp"
#include "saves/stage_best_times.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "game_data/cars_store.hpp"
#include "game_data_fixture.hpp"

namespace zelk::test {
namespace {

namespace pf = player_field;
using event_steps::EventStepOps;

// The steps over scripted neighbours: a game clock that only the sleeps move, every call noted.
class EventSteps : public GameDataTest {
  protected:
    // Starts away from 0, so a time taken from this clock cannot be confused with a field that was
    // never set.
    std::uint32_t clock = 5000;
    std::vector<std::uint32_t> sleeps;
    std::vector<std::string> calls;
    std::vector<std::uint32_t> loops_current;  // the current player at each loop run
    int keys_after = -1;                       // polls until a key counts as pressed; -1 never
    EventStepOps ops;

    // Runs before each test. The hooks point into the fixture, so a test can replace a single one,
    // or the data behind it, and keep the rest.
    void SetUp() override {
        ops.show_menu_frame = [this] { return note("frame"); };
        ops.run_loop = [this](std::uint32_t loop) {
            loops_current.push_back(events().current_player);
            return note("loop " + std::to_string(loop));
        };
        ops.follow_window = [] {};
        ops.now = [this] { return clock; };
        ops.sleep = [this](std::uint32_t ms) {
            sleeps.push_back(ms);
            // Moving the clock by the time asked for lets a timed wait come to its end at once,
            // without real time passing.
            clock += ms;
        };
        ops.quit = [] { return false; };
        // With keys_after at 2, two polls say no and the third says yes. The count is then -1, so
        // later polls say no until it is set again.
        ops.take_key = [this] { return keys_after >= 0 && keys_after-- == 0; };
        ops.calc_cpu_times = [this] { return note("cpu times"); };
        ops.standings_caption = [this](std::uint32_t page) { return note("caption " + std::to_string(page)); };
        // The name is the slot's digit, so slot 1 gives '1' and a test can tell from one byte
        // whose name was used. This holds for slots 0 to 9.
        ops.name_of = [](std::uint32_t slot) -> Result<Image<32>> {
            Image<32> name;
            name.set_u8(0, static_cast<std::uint8_t>('0' + slot));
            return name;
        };
        ops.set_item_value = [this](std::uint32_t item, const event_steps::ItemValue& v) {
            return note(fmt_item(item, v));
        };
        // Every stage record an ordinary one of event 0, record 66 the table's end.
        write_stages([](std::uint32_t, std::uint8_t* r) { std::memset(r, 0, records::stage_record_size); });
    }
    // Succeeds every time, so a hook can return its result directly. A test that needs a failure
    // has to replace the hook.
    Status note(std::string call) {
        calls.push_back(std::move(call));
        return ok();
    }
    // Item 3 with value 369, first 0 and second 3 becomes "3:369,0,3".
    static std::string fmt_item(std::uint32_t item, const event_steps::ItemValue& v) {
        return std::to_string(item) + ":" + std::to_string(v.value) + "," + std::to_string(v.first) + "," +
               std::to_string(v.second);
    }
    EventStore events() {
        return system::owner::read(owners->screens->events, [](const EventStore& e) { return e; });
    }
    template <typename Fn>
    void change(Fn&& fn) {
        system::owner::write(owners->screens->events, std::forward<Fn>(fn));
    }
    // Each of the records 0..65 through fn; record 66 is the end mark.
    template <typename Fn>
    void write_stages(Fn&& fn) {
        system::owner::write(owners->system->stage_tables, [&](records::StagesStore& t) {
            for (std::uint32_t i = 0; i < records::championship_records; ++i)
                fn(i, t.championship.data() + i * records::stage_record_size);
            // All bits set reads as -1 in the first word, which is what marks the end of the
            // table.
            t.championship_end.set_u32(0, 0xFFFFFFFFu);
        });
    }
    // Writes just the kind of each record and leaves its other words alone. Records past the list
    // get kind 4, the end of a section, so a walk that runs too far meets an end instead of an old
    // record.
    void set_kinds(const std::vector<std::uint32_t>& kinds) {
        write_stages([&](std::uint32_t i, std::uint8_t* r) {
            const std::uint32_t kind = i < kinds.size() ? kinds[i] : 4;
            std::memcpy(r + records::record_field::tag, &kind, 4);
        });
    }
    // The stages' best times with one event's block.
    void make_stage_best_times() {
        memory::MemoryListState list;
        // One block makes event 0 the only valid event, so event 1 is the nearest one past the
        // table. ASSERT_TRUE needs a function that returns void, and on failure it leaves this
        // helper, not the test that called it.
        ASSERT_TRUE(owners->saves->best_times_store->table(2).create_at_size(list, saves::row_block_size).ok());
    }
};

// The row is the player's position, held to at most 171, and the page starts at the first row of
// its block of ten. Position 20 lies in 11 to 20 and opens page 11, while 21 opens page 21.
// Position 200 is first held to 171, so the page is 171 and not 191.
TEST_F(EventSteps, TheStandingsOpenOnTheFirstPlayersPage) {
    struct Case {
        std::uint32_t position, row, page;
    };
    const Case cases[] = {{5, 5, 1}, {10, 10, 1}, {20, 20, 11}, {21, 21, 21}, {171, 171, 171}, {200, 171, 171}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> standings(3 * event_steps::standings_entry_size, 0);
        const auto put = [&](std::size_t entry, std::size_t word, std::uint32_t v) {
            // Words are four bytes wide, so word 18 of entry 1 lies 72 bytes into the second
            // entry.
            std::memcpy(standings.data() + entry * event_steps::standings_entry_size + 4 * word, &v, 4);
        };
        put(0, 3, 1);  // word 8 still 0: not a player
        // An entry counts as a player only with both word 3 and word 8 set. Taking entry 0 by
        // mistake would show as row 0, since its position is never written.
        put(1, 3, 1);
        put(1, 8, 1);
        put(1, 18, c.position);
        calls.clear();
        ASSERT_TRUE(players_store::find_first_player(*owners, standings, ops).ok());
        EXPECT_EQ(events().standings_row, c.row) << c.position;
        EXPECT_EQ(events().standings_page, c.page) << c.position;
        // The order matters: the caption for the page is set before the loop that shows it runs.
        EXPECT_EQ(calls, (std::vector<std::string>{"caption " + std::to_string(c.page), "loop 40"}));
    }
    // With no player in the standings the step must give an error and not fall back on a row.
    const std::vector<std::uint8_t> none(event_steps::standings_entry_size, 0);
    EXPECT_EQ(players_store::find_first_player(*owners, none, ops).error().text,
              "Unable to locate player (find1stplayer)");
}

// The current record is counted from the start of the section, so record 0 of section 1 is record
// 3 of the table. The walk times the drivers at each stage and stops at the section's or the leg's
// end.
TEST_F(EventSteps, TheDriversWalkTheCurrentSectionsRecordsToItsEnd) {
    make_stage_best_times();
    set_player_count(2);
    // Section 0: a welcome, a stage and its end; section 1 (after record 2): a welcome, a stage, a
    // service and the leg's end.
    set_kinds({5, 0, 4, 5, 0, 1, 3});
    change([](EventStore& e) { e.section = 1; });
    ASSERT_TRUE(drivers_store::advance_sections(*owners, ops).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"cpu times"}));
    EventStore e = events();
    // The counters go up once for each move to the next record: 3 to 4, 4 to 5 and 5 to 6 make
    // three.
    EXPECT_EQ(e.section_counters, (std::array<std::uint32_t, 4>{3, 3, 3, 3}));
    EXPECT_EQ(e.champ.leg_end, 1);
    EXPECT_EQ(e.section_kind, 1);
    // With two players taking part, player 1 is given the time-out in both words, and player 2,
    // past the count, keeps its 0.
    EXPECT_EQ(player_word(1, pf::time), players_store::time_out);
    EXPECT_EQ(player_word(1, pf::total), players_store::time_out);
    EXPECT_EQ(player_word(2, pf::time), 0u);

    // From section 0's second record: its stage, then the section's end, which sets no leg end.
    change([](EventStore& e) {
        e.section = 0;
        e.champ.record = 1;
        // Cleared by hand because the walk before set it to 1, which would hide whether this walk
        // sets it.
        e.champ.leg_end = 0;
    });
    calls.clear();
    ASSERT_TRUE(drivers_store::advance_sections(*owners, ops).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"cpu times"}));
    e = events();
    // The counters carry on from 3 and gain one for the single move from record 1 to record 2.
    EXPECT_EQ(e.section_counters, (std::array<std::uint32_t, 4>{4, 4, 4, 4}));
    EXPECT_EQ(e.champ.leg_end, 0);

    // From record 63, a stage, the walk runs past 64 records before it calculates any times.
    set_kinds(std::vector<std::uint32_t>(records::championship_records, 0));
    change([](EventStore& e) { e.champ.record = 63; });
    calls.clear();
    EXPECT_EQ(drivers_store::advance_sections(*owners, ops).error().text, "a walk past 64 records");
    // The length of the walk is checked before the first calculation, so a refused walk has asked
    // for no times.
    EXPECT_TRUE(calls.empty());
    // Record 63 is accepted as a start and fails later in the walk, while 64 is refused as a
    // start.
    change([](EventStore& e) { e.champ.record = 64; });
    EXPECT_EQ(drivers_store::advance_sections(*owners, ops).error().text, "a record past the table");
}

// The built-in championship: each of its six rallies opens with a welcome record, then runs its
// six stages in pairs, a service area after each pair; the walk from any of them reaches the rally's end, and the
// last one's is the leg's end. Each stage is timed as the current record, and the walk leaves
// the current record where it began.
TEST_F(EventSteps, TheDriversWalkEveryRallyOfTheBuiltInChampionship) {
    make_stage_best_times();
    // Replaces the plain note with one that adds the current record, which shows that the walk
    // moves the record on before it asks for times.
    ops.calc_cpu_times = [this] { return note("cpu times " + std::to_string(events().champ.record)); };
    system::owner::write(owners->system->stage_tables, [](records::StagesStore& t) { records::build_stage_tables(t); });
    for (std::uint32_t section = 0; section < 6; ++section) {
        SCOPED_TRACE(section);
        // Each rally starts with the counters and the leg end at 0. Without this the counters
        // would reach 20 at the second rally.
        change([&](EventStore& e) {
            e.section = section;
            e.champ.record = 0;
            e.champ.leg_end = 0;
            e.section_counters = {};
        });
        calls.clear();
        const Status walked = drivers_store::advance_sections(*owners, ops);
        ASSERT_TRUE(walked) << walked.error().text;
        // Record 0 is the welcome and 3, 6 and 9 are service areas, so no times are asked for
        // there.
        EXPECT_EQ(calls, (std::vector<std::string>{"cpu times 1", "cpu times 2", "cpu times 4", "cpu times 5",
                                                   "cpu times 7", "cpu times 8"}));
        EXPECT_EQ(events().champ.record, 0u);
        // Ten moves lead from the welcome at 0 to the end record at 10: six stages, three service
        // areas and the end.
        EXPECT_EQ(events().section_counters, (std::array<std::uint32_t, 4>{10, 10, 10, 10}));
        EXPECT_EQ(events().champ.leg_end, section == 5 ? 1 : 0);
    }
}

// The checks come in a fixed order. The record's range is looked at first, so record 64 gives its
// own error even while the best times table is still absent.
TEST_F(EventSteps, TheCurrentEventIsCheckedAgainstTheStagesBestTimes) {
    change([](EventStore& e) { e.champ.record = 64; });
    EXPECT_EQ(event_store::current_event_index(*owners).error().text, "a record past the table");
    change([](EventStore& e) { e.champ.record = 2; });
    EXPECT_EQ(event_store::current_event_index(*owners).error().text,
              owners->saves->best_times_store->table(2).absence());
    make_stage_best_times();
    EXPECT_EQ(event_store::current_event_index(*owners).value(), 0u);
    write_stages([](std::uint32_t i, std::uint8_t* r) {
        // Only the current record 2 is moved to event 1. The table holds one block, for event 0,
        // so the lookup must refuse it.
        const std::uint32_t event = i == 2 ? 1 : 0;
        std::memcpy(r + records::record_field::event_slot, &event, 4);
    });
    EXPECT_EQ(event_store::current_event_index(*owners).error().text, "an event past the stages' best times");
    // The records are all of kind 0 here, so nothing ends section 0 and there is no section 1 to
    // find.
    change([](EventStore& e) { e.section = 1; });
    EXPECT_EQ(event_store::current_event_index(*owners).error().text, "no such section in the record table");
    EXPECT_EQ(event_steps::section_exists(*owners, 0).value(), true);
    EXPECT_EQ(event_steps::section_exists(*owners, 1).value(), false);
}

// The new time sits in the last of the event's ten rows and has to reach its place by swaps that
// use the menu's name as their spare room.
TEST_F(EventSteps, TheNewBestTimeRisesWithTheMenusNameAsTheSwapName) {
    make_stage_best_times();
    change([](EventStore& e) { e.menu_name.put_text(0, "menu"); });
    ASSERT_TRUE(owners->saves->best_times_store->table(2)
                    .with_records([](saves::TableRecords& rows) {
                        for (std::uint32_t i = 0; i < 10; ++i) {
                            // Rows 0 to 8 are in order already, from 100 to 108. The 1 in row 9
                            // beats them all, so it has to pass every row.
                            const std::uint32_t time = i == 9 ? 1 : 100 + i;
                            std::memcpy(rows.record(i).data() + 20, &time, 4);
                            rows.record(i)[32] = static_cast<std::uint8_t>('a' + i);
                        }
                    })
                    .ok());
    ASSERT_TRUE(event_store::exchange_stage_best_name(*owners, 0).ok());
    ASSERT_TRUE(owners->saves->best_times_store->table(2)
                    .with_records([](saves::TableRecords& rows) {
                        std::uint32_t time = 0;
                        std::memcpy(&time, rows.record(0).data() + 20, 4);
                        EXPECT_EQ(time, 1u);
                        // The name has to travel with its time: 'j' was written to row 9 together
                        // with the 1.
                        EXPECT_EQ(rows.record(0)[32], 'j');
                    })
                    .ok());
    // The text "menu" is lost. The store keeps the name moved by the last swap, the 'a' that was
    // in row 0, so a caller must not expect its menu name to survive.
    EXPECT_EQ(events().menu_name.text(0), "a");
    EXPECT_EQ(event_store::exchange_stage_best_name(*owners, 1).error().text, "an event past the stages' best times");
}

// The players are taken in turn, each against the entry as it stands then, so an earlier player's
// new speed is the one a later player has to beat.
TEST_F(EventSteps, TheFastestSpeedTakesThePlayersThatBeatIt) {
    std::vector<std::pair<std::uint32_t, event_steps::FastestEntry>> written;
    event_steps::FastestEntry kept{100, {}, 0, 0};
    ops.fastest = [&](std::uint32_t) -> Result<event_steps::FastestEntry> { return kept; };
    ops.set_fastest = [&](std::uint32_t record, const event_steps::FastestEntry& entry) {
        written.emplace_back(record, entry);
        // Reading back what was just written is what makes player 1 meet 150 and not the old 100.
        kept = entry;
        return ok();
    };
    set_player_count(2);
    set_player_word(0, pf::figure, 150);
    set_player_word(0, pf::nationality, 7);
    set_player_word(0, pf::car_number, 12);
    // 120 would beat the first 100, so a second write would show that the speeds were compared
    // with the old entry.
    set_player_word(1, pf::figure, 120);  // below the new 150
    change([](EventStore& e) { e.champ.record = 3; });
    ASSERT_TRUE(players_store::record_fastest_speeds(*owners, ops).ok());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, 3u);
    EXPECT_EQ(written[0].second.speed, 150);
    EXPECT_EQ(written[0].second.name.u8(0), '1');
    EXPECT_EQ(written[0].second.nationality, 7u);
    EXPECT_EQ(written[0].second.car_number, 12u);

    set_player_word(1, pf::name_slot, 0);
    // Player 1's 120 does not beat 150 and still gives this error, so a missing name is refused
    // whatever the speed.
    EXPECT_EQ(players_store::record_fastest_speeds(*owners, ops).error().text, "a player without a name");
    // Puts the name back, so that the next error can only come from the record.
    set_player_word(1, pf::name_slot, 2);
    write_stages([](std::uint32_t i, std::uint8_t* r) {
        // The first word of record 5 is made -1, the table's end mark, which must not be used as a
        // stage even inside the table's range.
        const std::int32_t first = i == 5 ? -1 : 0;
        std::memcpy(r, &first, 4);
    });
    change([](EventStore& e) { e.champ.record = 5; });
    EXPECT_EQ(players_store::record_fastest_speeds(*owners, ops).error().text, "a table's end mark read as a record");
}

// Items 3 to 6 belong to players 1 to 4. With two players, items 5 and 6 are cleared, and with
// four there is nothing to clear.
TEST_F(EventSteps, TheMenuItemStepsSetTheirItems) {
    struct Case {
        std::function<Status()> step;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {[&] { return event_steps::clear_option_items(ops); }, {"3:0,1,0", "4:0,1,0", "5:0,1,0", "6:0,1,0"}},
        {[&] { return event_steps::caption_option_items(ops); }, {"3:369,0,3", "4:370,0,3", "5:371,0,3", "6:372,0,3"}},
        {[&] { return event_steps::clear_items_past_players(ops, 2); }, {"5:0,1,0", "6:0,1,0"}},
        {[&] { return event_steps::clear_items_past_players(ops, 4); }, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        ASSERT_TRUE(c.step().ok());
        // The captions' values rise with the items, from 369 for item 3 to 372 for item 6.
        EXPECT_EQ(calls, c.items);
    }
    ops.set_item_value = [](std::uint32_t item, const event_steps::ItemValue&) -> Status {
        // Item 3 succeeds and item 4 fails, so the error has to come out of the middle of the run
        // and not just from its first item.
        if (item == 4) return Error::bad_input("an item past the in-game options");
        return ok();
    };
    EXPECT_EQ(event_steps::clear_option_items(ops).error().text, "an item past the in-game options");
}

}  // namespace
}  // namespace zelk::test

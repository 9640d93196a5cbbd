// Recorded times: the best-time check after a stage over fake best-times steps, and the
// recording of the current player's stage time at a row of a stage table.
#include "game_data/best_time_check.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_data/names_store.hpp"
#include "game_data_fixture.hpp"

namespace zelk {
namespace {

using cheats_store::TimeRecord;

// Gives the tests fake best-times steps that write down what the check asks for, plus helpers that
// fill players and read state back. Tests set the players and their count first, then run the
// check with the result of `steps()` and look at `inserted`, `names_updated` and the event store.
// The fakes hold on to the fixture, so they read `best` at the time of the call and must not
// outlive the test.
class RecordedTimes : public test::GameDataTest {
  protected:
    std::uint32_t best = 60'000;
    std::vector<std::pair<std::uint32_t, TimeRecord>> inserted;
    std::vector<std::uint32_t> names_updated;
    // Counts calls of the event step alone; the best-time step leaves it unchanged.
    int lookups = 0;

    best_time_check::BestTimeSteps steps() {
        // The order must match the members of `BestTimeSteps`: event row, best time, insertion,
        // names update.
        return {
            [this]() -> Result<best_time_check::EventRow> {
                ++lookups;
                return best_time_check::EventRow{5, 2};
            },
            [this](std::uint32_t event) -> Result<std::uint32_t> {
                EXPECT_EQ(event, 5u);
                return best;
            },
            [this](std::uint32_t event, const TimeRecord& record) -> Status {
                inserted.emplace_back(event, record);
                return ok();
            },
            [this](std::uint32_t event) -> Status {
                names_updated.push_back(event);
                return ok();
            },
        };
    }
    // Player n: name slot n + 1, the time, class n, nationality 10 + n, car 20 + n, entry 1.
    void set_player(std::uint32_t n, std::uint32_t time) {
        // Name slots count from 1, so 0 stands for a player without a name. The values differ from
        // player to player and field to field, so a record filled from the wrong player or field
        // shows up.
        set_player_word(n, player_field::name_slot, n + 1);
        set_player_word(n, player_field::time, time);
        set_player_word(n, player_field::player_class, n);
        set_player_word(n, player_field::nationality, 10 + n);
        set_player_word(n, player_field::car_number, 20 + n);
        set_player_word(n, player_field::entry, 1);
    }
    EventStore events() {
        // Hands back a copy, so call it again after a check to see the new state.
        return system::owner::read(owners->screens->events, [](const EventStore& e) { return e; });
    }
    std::uint64_t code_of(std::uint32_t player, std::uint8_t place) {
        // Changes the current player as a side effect, and that choice stays in place after the
        // call. The player's words must already be set, as the code is worked out from them.
        set_current_player(player);
        return *cheats_store::time_code(*owners, place);
    }
};

TEST_F(RecordedTimes, AnEqualOrLowerTimeBeatsTheBestTime) {
    // Names lie 32 bytes apart: player 1 has slot 2, so the name starts at (2 - 1) * 32 = 32, and
    // player 2's at 64.
    ASSERT_TRUE(names_store::write_names(owners->players->names, 32, "Bea", "a name").ok());
    ASSERT_TRUE(names_store::write_names(owners->players->names, 64, "Cy", "a name").ok());
    set_player_count(4);
    set_player(0, best + 1);
    set_player(1, best);
    set_player(2, best - 1);
    set_player(3, best + 50);
    // Place 2 is the second value of the fake event row {5, 2}, which the check is expected to use
    // for its codes.
    const std::uint64_t code_1 = code_of(1, 2), code_2 = code_of(2, 2);

    ASSERT_TRUE(best_time_check::check_best_times(*owners, steps()).ok());
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(names_updated, (std::vector<std::uint32_t>{5, 5}));
    const TimeRecord& equal = inserted[0].second;
    EXPECT_EQ(inserted[0].first, 5u);
    EXPECT_EQ(equal.player_number, 2u);
    EXPECT_EQ(equal.name_index, 1u);
    EXPECT_EQ(equal.time, best);
    EXPECT_EQ(equal.time_code, code_1);
    EXPECT_EQ(equal.player_class, 1u);
    EXPECT_EQ(equal.nationality, 11u);
    EXPECT_EQ(equal.car_number, 21u);
    EXPECT_EQ(equal.entry, 1u);
    // Four bytes are compared so that the terminating zero counts too.
    EXPECT_EQ(std::memcmp(equal.name.data(), "Bea", 4), 0);
    EXPECT_EQ(inserted[1].second.player_number, 3u);
    EXPECT_EQ(inserted[1].second.time_code, code_2);
    EXPECT_EQ(std::memcmp(inserted[1].second.name.data(), "Cy", 3), 0);
    // The last player did not beat it; one of them did.
    EXPECT_EQ(events().best_time_beaten, 0);
    EXPECT_EQ(events().show_best_times, 1);
    EXPECT_EQ(events().current_player, 3u);
    // Seven calls of the event step: one, plus one for each of the four players, plus one for each
    // of the two beaten times.
    EXPECT_EQ(lookups, 1 + 4 + 2);
}

TEST_F(RecordedTimes, NoBeatenTimeRecordsNothing) {
    set_player_count(1);
    set_player(0, best + 1);
    // Starts from 1 so that the 0 expected below can only come from the check clearing it.
    system::owner::write(owners->screens->events, [](EventStore& e) { e.show_best_times = 1; });
    ASSERT_TRUE(best_time_check::check_best_times(*owners, steps()).ok());
    EXPECT_TRUE(inserted.empty());
    EXPECT_EQ(events().show_best_times, 0);
    EXPECT_EQ(events().best_time_beaten, 0);
}

TEST_F(RecordedTimes, TheCheckRefusesBeforeItLooksAnythingUp) {
    struct Case {
        const char* name;
        std::uint32_t count;
        std::uint32_t second_name_slot;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"no players", 0, 2, "a player count of 0 or past 4"},
        {"five players", 5, 2, "a player count of 0 or past 4"},
        {"a player without a name slot", 2, 0, "a player without a name"},
        {"a name slot past the four", 2, 5, "a player without a name"},
    };
    for (const Case& c : cases) {
        lookups = 0;
        // Each player equals the best time, which would count as beaten, so an empty `inserted`
        // shows that the refusal came first. The slot of player 1 is overwritten afterwards
        // because `set_player` puts 2 there.
        for (std::uint32_t n = 0; n < 4; ++n) set_player(n, best);
        set_player_word(1, player_field::name_slot, c.second_name_slot);
        set_player_count(c.count);
        EXPECT_EQ(best_time_check::check_best_times(*owners, steps()).error(), Error::bad_input(c.text)) << c.name;
        EXPECT_EQ(lookups, 0) << c.name;
        EXPECT_TRUE(inserted.empty()) << c.name;
    }
}

TEST_F(RecordedTimes, AStepsErrorEndsTheCheck) {
    set_player_count(2);
    set_player(0, best);
    set_player(1, best);
    best_time_check::BestTimeSteps failing = steps();
    // Only the insertion is replaced; the other steps still record their calls.
    failing.insert = [](std::uint32_t, const TimeRecord&) -> Status {
        return Error::bad_input("an event past the stages' best times");
    };
    EXPECT_EQ(best_time_check::check_best_times(*owners, failing).error(),
              Error::bad_input("an event past the stages' best times"));
    // The names step follows a successful insertion, so a failed one leaves no update behind. The
    // current player stays 0, as the check ends before it reaches player 1.
    EXPECT_TRUE(names_updated.empty());
    EXPECT_EQ(events().current_player, 0u);
}

TEST_F(RecordedTimes, AStageTimeIsRecordedAtItsRowWithThePlaceOfTheRow) {
    using TablePlace = records::StageTableRef;
    const TablePlace rally{1, 3, 0};
    system::owner::write(owners->system->stage_tables, [](records::StagesStore& store) {
        // Row 2 of table {1, 3} gets event slot 6, and that slot is the place that goes into the
        // time code below.
        auto row = *records::stages_store::record_mut(store, {1, 3, 2});
        records::stages_store::set_field(row, records::record_field::event_slot, 6);
        records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, 65}),
                                         records::record_field::event_slot, 0);
    });
    set_player(0, 61'234);
    // Also makes player 0 the current one, whose time the two recordings below take.
    const std::uint64_t code = code_of(0, 6);

    struct Call {
        TablePlace table;
        std::uint32_t row;
        TimeRecord record;
    };
    std::vector<Call> calls;
    const cheats_store::RecordInsertion insert = [&](const TablePlace& at, std::uint32_t row,
                                                     const TimeRecord& record) -> Status {
        calls.push_back({at, row, record});
        return ok();
    };
    ASSERT_TRUE(cheats_store::record_stage_time(*owners, rally, 2, insert).ok());
    ASSERT_TRUE(cheats_store::record_stage_time(*owners, TablePlace{0, 0, 0}, 65, insert).ok());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].table.stage_table());
    EXPECT_EQ(calls[0].table.slot, 3u);
    EXPECT_EQ(calls[0].row, 2u);
    EXPECT_EQ(calls[0].record.time_code, code);
    EXPECT_EQ(calls[0].record.time, 61'234u);
    EXPECT_EQ(calls[0].record.player_number, 1u);
    EXPECT_FALSE(calls[1].table.stage_table());
    EXPECT_EQ(calls[1].row, 65u);
    EXPECT_EQ(calls[1].record.time_code, code_of(0, 0));  // that row's place is 0

    struct Case {
        const char* name;
        TablePlace table;
        std::uint32_t row, current, name_slot;
        const char* text;
    };
    // A stage table's end mark is at row 7 and the overall table's at row 66, so the last usable
    // rows are 6 and 65. Row 8 is past the stage table altogether and gets a different error.
    const std::vector<Case> refusals = {
        {"row 7 of a stage table", rally, 7, 0, 1, "a table's end mark read as a record"},
        {"row 66 of the overall table", TablePlace{0, 0, 0}, 66, 0, 1, "a table's end mark read as a record"},
        {"row 8 of a stage table", rally, 8, 0, 1, "a record index past its table's end"},
        {"no current player", rally, 0, 4, 1, "a current player past the four"},
        {"a player without a name", rally, 0, 0, 0, "a player without a name"},
    };
    for (const Case& c : refusals) {
        // Both values are set anew in each case, so the bad player 4 does not carry over into the
        // case after it.
        set_current_player(c.current);
        set_player_word(0, player_field::name_slot, c.name_slot);
        EXPECT_EQ(cheats_store::record_stage_time(*owners, c.table, c.row, insert).error(), Error::bad_input(c.text))
            << c.name;
    }
    // Still the two successful calls: a refusal comes before the insertion is called.
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace zelk

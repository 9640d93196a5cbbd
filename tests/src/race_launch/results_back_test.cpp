// A race slot's results back into the player's record through its rally result entry: a car that
// raced gives its time and its highest speed in tenths, any other slot the no-time and the
// stood-down entry; each slot reads its own race record.
#include "race/launch/results_back.hpp"

#include <gtest/gtest.h>

#include "game_data/players_store.hpp"

namespace zelk::race {
namespace {

namespace fe = state_cell;

std::size_t race_record(std::uint32_t slot) {
    return fe::race_records + std::size_t{slot} * fe::race_record_size;
}

TEST(ResultsBack, ARacedSlotGivesItsTimeAndAnyOtherTheNoTimeAndStandsDown) {
    struct Case {
        std::uint32_t slot, state, time;
        std::uint32_t want_time, want_entry;
    };
    const Case cases[] = {
        {0, 2, 12'345, 12'345, 1}, {3, 2, 99, 99, 1},  // the entry stays as it was
        {1, 0, 12'345, 3'600'000, 6}, {2, 1, 500, 3'600'000, 6}, {0, 3, 500, 3'600'000, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " state " << c.state);
        StateRecord state;
        for (std::uint32_t s = 0; s < 4; ++s) {  // every other slot raced with another time
            state.set_u32(race_record(s), 2);
            state.set_u32(race_record(s) + 8, 7'000 + s);
        }
        state.set_u32(race_record(c.slot), c.state);
        state.set_u32(race_record(c.slot) + 8, c.time);
        state.set_f32(race_record(c.slot) + 16, 123.4f);  // the car's highest speed
        PlayerRecord record;
        record.set_u32(player_field::figure, 77);
        record.set_u32(player_field::entry, 1);
        record.set_u32(player_field::time, 42);
        record.set_u32(player_field::total, 4'242);
        ASSERT_TRUE(player_results_back(record, state, c.slot).ok());
        EXPECT_EQ(record.u32(player_field::time), c.want_time);
        EXPECT_EQ(record.u32(player_field::entry), c.want_entry);
        EXPECT_EQ(record.u32(player_field::figure), c.state == 2 ? 1230u : 77u) << "the speed in tenths, rounded";
        EXPECT_EQ(record.u32(player_field::total), 4'242u) << "the total is the event's to add";
    }
}

TEST(ResultsBack, ASlotPastTheFourIsRefusedAndTheRecordKept) {
    StateRecord state;
    PlayerRecord record;
    record.set_u32(player_field::time, 42);
    const Status back = player_results_back(record, state, 4);
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.error().text, "a race slot past the four");
    EXPECT_EQ(record.u32(player_field::time), 42u);
    EXPECT_EQ(record.u32(player_field::entry), 0u);
}

}  // namespace
}  // namespace zelk::race

// A player's rally result entry from the race state cell's player records and what the player
// finished with: the rating, the kept words, and the result or the mark of none.
#include "race/rally/player_result.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "zelk/base/math/x87.hpp"

namespace zelk::race::rally {
namespace {

struct RallyResult : ::testing::Test {
    StateRecord players;
    PlayerFinish finish;
    ResultEntry entry;
    // Player p's word w is 1000 p + w, so an entry shows whose record it took.
    RallyResult() {
        for (std::uint32_t p = 0; p < 4; ++p)
            for (std::size_t w = 0; w < player_words; ++w)
                players.set_u32(state_cell::car_records + p * state_cell::car_record_size + 4 * w,
                                static_cast<std::uint32_t>(1000 * p + w));
        finish.finish[31] = 0x31;
        finish.set_up[0] = 0x50;
        finish.result.detail[63] = 0x63;
    }
};

TEST_F(RallyResult, APlayerWithoutAResultGetsTheNoResultTimeAndState) {
    for (const std::uint32_t kind : {0u, 1u, 3u}) {
        finish.result = {kind, 123, 2, {}, 7.0f};
        entry.detail[0] = 0xAA;
        ASSERT_TRUE(player_result_entry(entry, players, finish, 2).ok());
        EXPECT_EQ(entry.time, 3'600'000u) << kind;
        EXPECT_EQ(entry.state, 6u) << kind;
        EXPECT_EQ(entry.result, 0) << "no result taken";
        EXPECT_EQ(entry.detail[0], 0xAA) << "the details are not the player's";
    }
    // The record's pieces are the player's all the same, from player 2's record of the state cell.
    EXPECT_EQ(entry.word_9, 2009u);
    EXPECT_EQ(entry.record[0], 2000u);
    EXPECT_EQ(entry.record[36], 2036u);
    EXPECT_EQ(entry.kept, (std::array<std::uint32_t, 6>{2022, 2027, 2030, 2035, 2065, 2066}));
    EXPECT_EQ(entry.finish[31], 0x31);
    EXPECT_EQ(entry.set_up[0], 0x50);
    // (2010 + 2011 + 2012 + 2013) / 10 + 2014 * 6 / 10
    EXPECT_EQ(entry.rating, 804 + 1208);
}

TEST_F(RallyResult, AResultIsRoundedByTheThreadsModeAndTakenInTenths) {
    struct Case {
        std::uint16_t control_word;
        float result;
        std::int32_t tenths;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {x87::initial_control_word, 2.5f, 20},          // nearest, ties to even
        {x87::initial_control_word, 3.5f, 40},
        {x87::initial_control_word, -7.6f, -80},
        {x87::initial_control_word, nan, 0},
        {x87::initial_control_word, 1e9f, 1'410'065'408},  // times 10 in 32 bits
        {x87::initial_control_word, 3e9f, -10},            // clamped to 2^31 - 1 first
        {x87::initial_control_word | 0x0400, 2.5f, 20},  // down
        {x87::initial_control_word | 0x0400, -2.5f, -30},
        {x87::initial_control_word | 0x0800, 2.1f, 30},  // up
        {x87::initial_control_word | 0x0C00, -2.9f, -20},  // toward zero
    };
    const std::uint16_t before = x87::control_word();
    for (const Case& one : cases) {
        x87::load_control_word(one.control_word);
        finish.result.kind = result_kind;
        finish.result.time = 95'000;
        finish.result.state = 1;
        finish.result.result = one.result;
        const Status filled = player_result_entry(entry, players, finish, 1);
        x87::load_control_word(before);
        ASSERT_TRUE(filled.ok());
        EXPECT_EQ(entry.result, one.tenths) << one.result << " in word " << std::hex << one.control_word;
        EXPECT_EQ(entry.time, 95'000u);
        EXPECT_EQ(entry.state, 1u);
        EXPECT_EQ(entry.detail[63], 0x63);
        EXPECT_EQ(entry.word_9, 1009u);
    }
}

TEST_F(RallyResult, APlayerPastThreeIsRefused) {
    const Status past = player_result_entry(entry, players, finish, 4);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a player past 3");
}

}  // namespace
}  // namespace zelk::race::rally

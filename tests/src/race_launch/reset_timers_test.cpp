// The race start's timers and the cars' two random words: the credits race's start value, the
// cleared words, and eight consecutive steps of the game's random word, a 0 given as 1.
#include "race/launch/race_init_steps.hpp"

#include <gtest/gtest.h>

#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

// The session serves as built, with its eight car blocks already in place. The random word is kept
// in the fixture because reset_timers takes it by reference and moves it on.
class ResetTimers : public ::testing::Test {
  protected:
    std::unique_ptr<Session> s = session::build_session();
    std::uint32_t random = 0x2468ACE1;  // the game's random word
    // The index counts four-byte words, so word 6 is byte 24 of the car's block; set_word uses the
    // same measure.
    std::uint32_t word(std::uint32_t car, std::size_t w) {
        return blocks_store::car_blocks_ref(*s)->u32(car * blocks::car_size + w * 4);
    }
    void set_word(std::uint32_t car, std::size_t w, std::uint32_t value) {
        session::car_blocks_mut(*s)->set_u32(car * blocks::car_size + w * 4, value);
    }
    void set_credits(std::uint32_t value) {
        blocks_store::borrow_blocks_store_mut(*s)->set_u32(blocks_store::word_at(blocks_store::credits_race_word), value);
    }
};

// The credits word works as a flag: 1 and 7 both start words 6 and 9 at 800, and 0 starts them at
// 0.
TEST_F(ResetTimers, TimersStartAtEightHundredOnlyInTheCreditsRace) {
    for (const auto& [credits, want] : {std::pair{0u, 0u}, std::pair{1u, 800u}, std::pair{7u, 800u}}) {
        SCOPED_TRACE(credits);
        set_credits(credits);
        // The words are filled with 5 again for each case, so a 0 found later was written by this
        // reset and is not left from the one before.
        for (std::uint32_t car = 0; car < 8; ++car) {
            set_word(car, 6, 5);
            set_word(car, 9, 5);
            set_word(car, 10, 5);
            session::car_blocks_mut(*s)->set_u8(car * blocks::car_size + 3366, 5);
        }
        ASSERT_TRUE(reset_timers(*s, random).ok());
        for (std::uint32_t car = 0; car < 8; ++car) {
            EXPECT_EQ(word(car, 6), want) << car;
            EXPECT_EQ(word(car, 9), want) << car;
            // Word 10 and the byte at 3366 are cleared in the credits race too.
            EXPECT_EQ(word(car, 10), 0u) << car;
            EXPECT_EQ(blocks_store::car_blocks_ref(*s)->u8(car * blocks::car_size + 3366), 0u) << car;
        }
    }
}

TEST_F(ResetTimers, EachCarTakesTheNextRandomWordInCarOrder) {
    random = 0x13579BDF;
    // A second copy of the seed is stepped beside the game's word. Comparing car by car fixes the
    // order in which cars draw, not just the set of values.
    std::uint32_t expect = 0x13579BDF;
    ASSERT_TRUE(reset_timers(*s, random).ok());
    for (std::uint32_t car = 0; car < 8; ++car) {
        const std::uint32_t r = math::next_random(expect);
        EXPECT_EQ(word(car, 7), r) << car;
        // Words 7 and 8 hold the same draw. A separate draw for each would leave the random word
        // sixteen steps on instead of eight.
        EXPECT_EQ(word(car, 8), r) << car;
    }
    EXPECT_EQ(random, expect) << "the word ends at the eighth step";
    // Guards against a generator that stands still, which would pass the comparisons above.
    EXPECT_NE(word(0, 7), word(1, 7));
}

// A word of 0 stays 0 through every step: each car gets 1 and the word itself keeps its 0.
TEST_F(ResetTimers, AZeroStepGivesTheCarOne) {
    random = 0;
    ASSERT_TRUE(reset_timers(*s, random).ok());
    for (std::uint32_t car = 0; car < 8; ++car) EXPECT_EQ(word(car, 7), 1u) << car;
    EXPECT_EQ(random, 0u);
}

TEST_F(ResetTimers, ACarPlaceWithoutItsBlockIsRefused) {
    // Empties the sixth car place. One missing block is enough for the whole reset to report
    // failure.
    blocks_store::borrow_blocks_store_mut(*s)->set_u32(blocks_store::word_at(blocks_store::car_places_word + 5), 0);
    EXPECT_FALSE(reset_timers(*s, random).ok());
}

}  // namespace
}  // namespace zelk::race

// The eight-car replay's step: the step table grown and filled while recording, the state put
// back while playing, and the cars that take part.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "drive/replay_step.hpp"
#include "zelk/base/memory/blocks.hpp"

namespace zelk::drive {
namespace {

struct ReplayStepTest : ::testing::Test {
    StepTable table;
    std::optional<std::vector<Image<32>>> list = std::vector<Image<32>>(2);
    std::vector<std::uint8_t> car = std::vector<std::uint8_t>(blocks::car_size, 0);
    ReplayStepState state{1, 1, 1, &list, 0, 0};
    void SetUp() override { (*list)[1].set_u8(28, 0x08); }  // car 1 takes part
    void put(std::size_t at, std::uint32_t v) { std::memcpy(car.data() + at, &v, 4); }
    std::uint32_t get(std::size_t at) const {
        std::uint32_t v;
        std::memcpy(&v, car.data() + at, 4);
        return v;
    }
    std::uint32_t present(std::size_t step, std::uint32_t c) const {
        std::uint32_t v;
        std::memcpy(&v, table.records[step].data() + c * step_slot_size, 4);
        return v;
    }
};

TEST_F(ReplayStepTest, RecordingGrowsTheTableToTheRecordStep) {
    state.record_step = 5;
    put(216, 111);
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    ASSERT_EQ(table.records.size(), 6u);
    for (std::size_t step = 0; step < 5; ++step)
        for (std::uint32_t c = 0; c < 8; ++c) EXPECT_EQ(present(step, c), 0u);
    EXPECT_EQ(present(5, 1), 1u);
    EXPECT_EQ(present(5, 0), 0u);

    state.record_step = 99;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(table.records.size(), 100u);
    state.record_step = 100;
    EXPECT_EQ(replay_v2_step(table, state, car).error().text, step_past_hundred);
    EXPECT_EQ(table.records.size(), 100u);
}

TEST_F(ReplayStepTest, ALockBrokenByAFailedHolderIsTakenAllTheSame) {
    try {
        PoisonGuard holder(table.lock);
        panic("a holder failing inside the step table's lock");
    } catch (const Panic&) {
    }
    ASSERT_TRUE(table.lock.poisoned());
    state.record_step = 2;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(present(2, 1), 1u);
    EXPECT_EQ(table.lock.state(), 0u);  // released again
}

TEST_F(ReplayStepTest, PlayingPutsBackOnlyTheKeptFields) {
    // Block places of the fields the replay record keeps at 308, 472, 1612 and 388.
    put(216, 111);        // position x
    put(368, 0x4400);     // engine speed (a word kept to 1/1024: a whole number of 1024s)
    put(1428, 77);        // steering with trim
    put(296, 5 << 10);    // spin x (kept to 1/1024 too)
    put(600, 0xAAAA);     // not kept
    put(24, 900);         // the step clock: in the record, not in the step's state
    state.record_step = 3;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());

    std::fill(car.begin(), car.end(), 0);
    put(600, 0xBBBB);
    state.mode = 2;
    state.play_step = 3;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(get(216), 111u);
    EXPECT_EQ(get(368), 0x4400u);
    EXPECT_EQ(get(1428), 77u);
    EXPECT_EQ(get(296), 5u << 10);
    EXPECT_EQ(get(600), 0xBBBBu);
    EXPECT_EQ(get(24), 0u);
    for (std::size_t at : {308u, 472u, 1612u, 388u}) EXPECT_EQ(get(at), 0u) << "no record offset written as is: " << at;

    std::fill(car.begin(), car.end(), 0);
    state.play_step = 2;  // an empty slot
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(get(216), 0u);
    state.play_step = 200;  // past the table
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(get(216), 0u);
}

// A recorded car goes on with its words as the replay keeps them, so that its play-back, which
// puts the kept words back, goes on from the state the race went on from.
TEST_F(ReplayStepTest, RecordingLeavesTheCarWithItsWordsAsKept) {
    put(216, 111);     // position x: kept whole
    put(368, 0x4500);  // engine speed: kept to 1/1024
    put(600, 0xAAAA);  // not kept
    state.record_step = 0;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(get(216), 111u);
    EXPECT_EQ(get(368), 0x4400u);
    EXPECT_EQ(get(600), 0xAAAAu);
    const std::vector<std::uint8_t> raced = car;

    std::fill(car.begin(), car.end(), 0);
    put(600, 0xAAAA);
    state.mode = 2;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(car, raced);
}

TEST_F(ReplayStepTest, OnlyCarsThatTakePartAndOnlyInTheTwoModes) {
    for (std::uint32_t mode : {0u, 3u}) {
        state.mode = mode;
        ASSERT_TRUE(replay_v2_step(table, state, car).ok());
        EXPECT_TRUE(table.records.empty()) << mode;
    }
    state.mode = 1;
    state.current_car = 0;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_TRUE(table.records.empty()) << "car 0 is not flagged";

    std::vector<Image<32>> ten(10);
    ten[9].set_u8(28, 0x08);
    EXPECT_EQ(taking_part(ten), 0x02) << "entry 9 stands for car 1";
    list = ten;
    state.current_car = 1;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(table.records.size(), 1u);
    state.eight_car = 0;
    state.record_step = 4;
    ASSERT_TRUE(replay_v2_step(table, state, car).ok());
    EXPECT_EQ(table.records.size(), 1u) << "nothing without the eight-car flag";
}

}  // namespace
}  // namespace zelk::drive

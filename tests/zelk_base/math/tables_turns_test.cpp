// The sine table rotations, the random word and the turn gates.
#include "zelk/base/math/engine_tables.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <thread>
#include <vector>

#include "mode_scope.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/math/turns.hpp"

namespace zelk {
namespace {

using test::ModeScope;

// An EngineTables payload whose sine table holds chosen entries (all others zero).
class SineTable {
  public:
    // Starts as payload_size zero bytes, so an entry that a test did not set reads as 0.0f.
    SineTable() : bytes_(engine_tables::payload_size) {}
    void set(std::uint32_t index, float value) {
        // The float is stored low byte first by shifting, which gives the same bytes on a host of
        // either byte order: 1.0f, 0x3F800000, becomes 00 00 80 3F.
        std::uint32_t b = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes_[engine_tables::sine_table_offset + 4 * index + i] =
                static_cast<std::uint8_t>(b >> (8 * i));
    }
    // Entry i gets sine s, entry i + 1,024 cosine c.
    void set_step(std::uint32_t i, float s, float c) {
        set(i, s);
        set(i + engine_tables::cosine_offset, c);
    }
    // The payload is built from the address of bytes_, so keep the SineTable alive for as long as
    // the view is in use.
    engine_tables::Payload view() const {
        return engine_tables::Payload(bytes_.data(), engine_tables::payload_size);
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

// One table step is 0x00100000 of angle, so the 32-bit circle has 4,096 steps and the cosine lies
// a quarter circle, 1,024 entries, further on. The tables in these tests are made up: step 1 holds
// sine 1 and cosine 0, which makes it act as a full quarter turn.
TEST(EngineTables, RotatePointTakesTheNearestStep) {
    SineTable table;
    table.set_step(0, 0.0f, 1.0f);
    table.set_step(1, 1.0f, 0.0f);
    EXPECT_EQ(engine_tables::sine_entry(table.view(), 1), 1.0f);
    EXPECT_EQ(engine_tables::sine_entry(table.view(), 1024), 1.0f);

    struct Step {
        std::uint32_t angle, index;
    };
    // The switch between steps lies at half a step, 0x00080000, and that halfway angle goes up.
    // Just below a full circle, 0xFFF80000 plus half a step wraps to 0, so the index comes back to
    // 0 and never reaches 4,096.
    for (Step s : {Step{0xFFF80000, 0}, Step{0x0007FFFF, 0}, Step{0x00080000, 1}, Step{0x00100000, 1}}) {
        float point[2] = {1, 0};
        EXPECT_EQ(engine_tables::rotate_point(table.view(), point, s.angle), s.index) << std::hex << s.angle;
    }
    float point[2] = {1, 0};
    engine_tables::rotate_point(table.view(), point, 0x00080000);
    EXPECT_EQ(point[0], 0.0f);
    EXPECT_EQ(point[1], 1.0f);
}

// The same reads through a block place: the live cell under a read borrow, or a plain copy.
TEST(EngineTables, ReadsThroughBlockPlaces) {
    Cell<blocks::EngineTables> cell;
    {
        // The inner scope ends the write borrow before the live place below takes its read borrow
        // of the same cell.
        auto block = session::write(cell);
        block.image().set_f32(engine_tables::sine_table_offset + 4 * 1, 1.0f);
        // Entry 1025 is the cosine that belongs to entry 1, 1,024 places further on.
        block.image().set_f32(engine_tables::sine_table_offset + 4 * 1025, 0.0f);
    }
    auto live = engine_tables::Place::live(cell);
    EXPECT_EQ(engine_tables::sine_entry(live, 1), 1.0f);
    float point[2] = {1, 0};
    EXPECT_EQ(engine_tables::rotate_point(live, point, 0x00100000), 1u);
    EXPECT_EQ(point[1], 1.0f);
    EXPECT_EQ(cell.flag(), 0);  // the borrow ends with the call

    SineTable table;
    table.set_step(1, 1.0f, 0.0f);
    auto copy = engine_tables::Place::copy(ImageCRef<engine_tables::payload_size>(table.view().data()));
    // The pair form returns the turned c and a and then the step index, leaving out the middle
    // value. The form below returns them in argument order, a, b, c, with b passed through
    // unturned.
    EXPECT_EQ(engine_tables::rotate_to_int_pair(copy, 5, 0, 3, 0x00100000), (std::array{-5, 3, 1}));
    EXPECT_EQ(engine_tables::rotate_to_ints(copy, 5, 9, 3, 0x00100000), (std::array{3, 9, -5, 1}));
}

TEST(EngineTables, RotateToIntegers) {
    SineTable table;
    table.set_step(1, 1.0f, 0.0f);
    table.set_step(2, 0.0f, 0.5f);
    // The point (c, a) = (3, 5) turned a quarter: (-5, 3).
    EXPECT_EQ(engine_tables::rotate_to_ints(table.view(), 5, 77, 3, 0x00100000), (std::array{3, 77, -5, 1}));
    EXPECT_EQ(engine_tables::rotate_to_int_pair(table.view(), 5, 77, 3, 0x00100000), (std::array{-5, 3, 1}));
    // Halving gives (2.5, 1.5): ties to even whatever the mode.
    ModeScope up(2);
    // Here c = 5 and a = 3, halved by the cosine 0.5 with a zero sine. 2.5 and 1.5 both become 2,
    // where the active upward mode would have made the first one 3.
    EXPECT_EQ(engine_tables::rotate_to_int_pair(table.view(), 3, 0, 5, 0x00200000), (std::array{2, 2, 2}));
}

TEST(EngineTables, RotationOfThreeAngles) {
    SineTable table;
    table.set_step(0, 0.0f, 1.0f);
    table.set_step(1, 1.0f, 0.0f);
    x87::Matrix4 held;
    // The fills of 5 and 6 tell the two targets apart and show which cells are written: the first
    // three columns of all four rows are replaced, while column three keeps what it held in either
    // matrix.
    held.m.fill(5);
    session::AngleRecord angles;
    angles.b = 0x00100000;  // a quarter turn about x; A and C none
    angles.matrix.m.fill(6);
    session::rotation_of(table.view(), held, angles);
    const x87::Matrix4 about_x{{1, 0, 0, 5, 0, 0, 1, 5, 0, -1, 0, 5, 0, 0, 0, 5}};
    EXPECT_EQ(held, about_x);
    EXPECT_EQ(angles.matrix, (x87::Matrix4{{1, 0, 0, 6, 0, 0, 1, 6, 0, -1, 0, 6, 0, 0, 0, 6}}));
}

TEST(RandomWord, StepsTheShiftRegister) {
    struct Step {
        std::uint32_t before, after;
    };
    // A step shifts the word right by one and puts a feedback bit in at the top. The single-bit
    // words show that bits 0, 1 and 22 each set it alone; 0x12345678 has none of those three and
    // is simply halved. Zero steps to zero, so a word that reaches it stays there.
    for (Step s : {Step{0x00000000, 0x00000000}, Step{0x00000001, 0x80000000}, Step{0x00000002, 0x80000001},
                   Step{0x00400000, 0x80200000}, Step{0x12345678, 0x091A2B3C}}) {
        std::uint32_t word = s.before;
        EXPECT_EQ(math::next_random(word), s.after) << std::hex << s.before;
        EXPECT_EQ(word, s.after);
    }
}

// The stage and the slots are shared by the whole process, so the fixture closes every gate before
// a test. A test then starts one worker, opens gates one at a time and watches passed_.
class TurnGates : public ::testing::Test {
  protected:
    void SetUp() override {
        sync::publish_stage(0);
        sync::clear_early_slots();
        sync::clear_view_slots();
    }

    // Starts a worker with `turn` that waits for it; passed() tells whether it got through.
    void start(std::uint64_t turn) {
        worker_ = std::thread([this, turn] {
            // The turn is set inside the worker, before it waits, and passed_ changes after
            // wait_for_turn returns.
            sync::set_turn(turn);
            sync::wait_for_turn();
            passed_ = true;
        });
    }
    bool passed_soon() {
        // Polls for at least a second, 500 times 2 ms, but returns as soon as the worker is
        // through.
        for (int i = 0; i < 500 && !passed_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return passed_;
    }
    bool still_waiting() {
        // The pause gives a worker that should be blocked enough time to show that it is not.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return !passed_;
    }
    void TearDown() override {
        if (worker_.joinable()) {
            // Opens the stage gate and all slots before the join; otherwise a failed expectation
            // could leave the worker waiting and the join would hang. The join itself is needed
            // because destroying a joinable std::thread ends the program.
            sync::publish_stage(1);
            for (unsigned i = 0; i < 4; ++i) {
                sync::set_early_slot(i);
                sync::set_view_slot(i);
            }
            worker_.join();
        }
    }

    std::thread worker_;
    std::atomic<bool> passed_{false};
};

// SetUp left the stage at 0 and the slots clear, yet turn 0 passes both the wait and the random
// step.
TEST_F(TurnGates, TurnZeroNeverWaits) {
    EXPECT_EQ(sync::turn(), 0u);
    sync::wait_for_turn();
    std::uint32_t word = 1;
    EXPECT_EQ(math::next_random(word), 0x80000000u);
}

// Turn 2 needs early slots 0 and 1. Slots 2 and 3 are set first to show that later slots do not
// help, and slot 0 alone is not enough.
TEST_F(TurnGates, EarlyTurnsWaitForTheSlotsBefore) {
    sync::set_early_slot(2);
    sync::set_early_slot(3);
    start(2);
    sync::set_early_slot(0);
    EXPECT_TRUE(still_waiting());
    sync::set_early_slot(1);
    EXPECT_TRUE(passed_soon());
}

TEST_F(TurnGates, StageTurnWaitsForStageOne) {
    // Stage 2 does not let turn 4 through, so the gate looks for stage 1 itself and not for a
    // stage of at least 1.
    sync::publish_stage(2);
    start(4);
    EXPECT_TRUE(still_waiting());
    sync::publish_stage(1);
    EXPECT_TRUE(passed_soon());
}

TEST_F(TurnGates, ViewTurnsWaitForTheirViewSlots) {
    start(6);
    sync::set_view_slot(0);
    sync::set_early_slot(1);  // another gate's slot does not count
    EXPECT_TRUE(still_waiting());
    sync::set_view_slot(1);
    EXPECT_TRUE(passed_soon());
}

TEST_F(TurnGates, LateTurnsWaitForAllFourViewSlots) {
    start(12);
    for (unsigned i = 0; i < 3; ++i) sync::set_view_slot(i);
    sync::set_view_slot(9);  // no such slot: ignored
    EXPECT_TRUE(still_waiting());
    sync::set_view_slot(3);
    EXPECT_TRUE(passed_soon());
}

TEST_F(TurnGates, RandomWordWaitsForTheTurn) {
    std::uint32_t word = 2;
    std::atomic<bool> stepped{false};
    std::thread worker([&] {
        sync::set_turn(1);
        // next_random waits for the turn itself, before it touches the word; there is no
        // wait_for_turn call here.
        math::next_random(word);
        stepped = true;
        sync::set_turn(0);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(stepped);
    EXPECT_EQ(word, 2u);
    sync::set_early_slot(0);
    // This local worker is not joined by TearDown. The join also makes the worker's write to word
    // visible to the check below.
    worker.join();
    EXPECT_EQ(word, 0x80000001u);
}

}  // namespace
}  // namespace zelk

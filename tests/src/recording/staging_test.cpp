// Play-back staging: a block read into the replay cell staged into the race's play-back areas,
// its state stream decoded or, when damaged, logged once and left out with cars 5 to 8 cleared;
// and the starting state a recording took (the race slots, the blocks store's pointer places)
// put back at the block's first step.
#include "drive/replay_staging.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "drive/replay_state.hpp"
#include "drive/replay_tape.hpp"
#include "zelk/core/race/replay_v2/notes.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::race::replay_staging_store {
namespace {

namespace v2 = replay_v2;

// In a block the state area comes after the frame area and the extension, so its offset is the sum
// of their sizes.
constexpr std::size_t state_area_at = v2::frame_area_size + v2::extension_size;

// Builds a block by hand with a recognisable value in each area, so a test can tell from one
// staged word where it was read.
class Staging : public ::testing::Test {
  protected:
    Staging() { prepare(); }
    // Kept apart from the constructor so that a loop over cases can go back to a fresh cell and
    // staging each time.
    void prepare() {
        cell = v2::ReplayCell{};
        staging = {};
        cell.state_area = 1;
        cell.extension = 1;
        // Bo's remote car 2 is the flagged one, which is bit 1, the 0b10 used when a stream is
        // written for these cars.
        cell.notes.cars = {{"Ann", 1, v2::first_local_player}, {"Bo", 2, v2::remote_player}};
        std::uint8_t* block = cell.block->data();
        for (std::size_t f = 0; f < tape_rows; ++f) {
            // A row is two entries of 8 bytes, so row 7's first entry is 7 * 16 bytes in and holds
            // 7.
            put(block, v2::starting_state_size + f * 16, static_cast<std::uint32_t>(f));
            // The 8 picks the row's second entry: row 9 holds 0x3009 there.
            put(block, v2::frame_area_size + f * 16 + 8, 0x3000u + static_cast<std::uint32_t>(f));
            // These rows have four entries in 32 bytes, and 24 is the start of the last: row 4
            // holds 0x8004. The rows follow the 6,672 bytes of car records.
            put(block, state_area_at + 6672 + f * 32 + 24, 0x8000u + static_cast<std::uint32_t>(f));
        }
        std::memset(block + state_area_at, 0x44, 6672);  // cars 5 to 8's records
    }
    static void put(std::uint8_t* at, std::size_t offset, std::uint32_t word) { std::memcpy(at + offset, &word, 4); }
    // The length word is at 9872, after 6,672 bytes of records and 100 rows of 32 bytes, and the
    // stream follows it at 9876. The span must fit the room left in the block, as nothing here
    // checks it.
    void stream(std::span<const std::uint8_t> bytes) {
        put(cell.block->data(), state_area_at + 9872, static_cast<std::uint32_t>(bytes.size()));
        std::memcpy(cell.block->data() + state_area_at + 9876, bytes.data(), bytes.size());
    }
    // Counts lines by how they begin, because the text after damaged_tail differs from case to
    // case.
    std::size_t damaged_lines() const {
        std::size_t count = 0;
        for (const std::string& line : log.lines()) count += line.starts_with(damaged_tail);
        return count;
    }

    test::ProgramLog log;
    v2::ReplayCell cell;
    ReplayStaging staging;
};

TEST_F(Staging, TheFrameAreaExtensionAndStateAreaReachThePlayBackAreas) {
    // Even without steps a stream has to be well formed, or staging would log it as damaged.
    const std::vector<std::uint8_t> none = v2::write_state_stream(v2::flagged_car_bits(cell.notes.cars), {}, {});
    stream(none);
    stage_replay(cell, staging);
    EXPECT_EQ(staging.tape_01[7][0].keys, 7u);
    EXPECT_EQ(staging.tape_23[9][1].keys, 0x3009u);
    EXPECT_EQ(staging.side.tape[4][3].keys, 0x8004u);
    // Snapshots start with car 5, so index 2 is car 7. Its bytes are all 0x44.
    EXPECT_EQ(staging.side.snapshots[2].u32(100), 0x44444444u);
    EXPECT_TRUE(cell.state_records.empty()) << "a stream of no steps";
    EXPECT_EQ(damaged_lines(), 0u);

    // Without the extension the tape of cars 3 and 4 is not the block's.
    ReplayStaging other;
    // The block's bytes stay as they were and only the two flags change, so the zeros below show
    // that the flags decide what is staged.
    cell.extension = 0;
    cell.state_area = 0;
    stage_replay(cell, other);
    EXPECT_EQ(other.tape_23[9][1].keys, 0u);
    EXPECT_EQ(other.side.tape[4][3].keys, 0u);
}

TEST_F(Staging, TheFlaggedCarsStatesAreDecodedStepByStep) {
    // The stream is written from the car states that the block itself holds, put into stream form
    // first. The empty second span stands for cars 5 to 8.
    std::array<v2::CarStateWords, 8> start = car_state_words(std::span(cell.block->data(), 4 * v2::staging_record_size),
                                                            {});
    for (auto& words : start) words = v2::stream_form(words);
    std::vector<v2::StateRecord> steps(2, v2::StateRecord{});
    const std::uint32_t present = 1, word = 5 << 10;
    // Slot 1 is car 2. Its first word marks it present and its state words follow, so word 4 is 4
    // + 4 * 4 = 20 bytes into the slot. Step 0 is left all zero.
    std::memcpy(steps[1].data() + v2::state_slot_size, &present, 4);
    std::memcpy(steps[1].data() + v2::state_slot_size + 4 + 4 * 4, &word, 4);
    stream(v2::write_state_stream(0b10, start, steps));
    stage_replay(cell, staging);
    ASSERT_EQ(cell.state_records.size(), 2u);
    std::uint32_t got = 0;
    std::memcpy(&got, cell.state_records[1].data() + v2::state_slot_size + 4 + 4 * 4, 4);
    EXPECT_EQ(got, word);
    std::memcpy(&got, cell.state_records[1].data(), 4);
    EXPECT_EQ(got, 0u) << "car 1 is not flagged";
}

// A bad stream costs only the state area. The damage is logged in a single line and the tape of
// the first two cars is still staged.
TEST_F(Staging, ADamagedTailIsLoggedOnceAndCarsFiveToEightAreCleared) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint32_t length;  // the stream length word, when not the bytes' own
        std::string line;
    };
    // The first byte may be at most 100, so 101 fails at once. In the second case the varint
    // starts at byte 1 and its fifth byte still asks for another, so reading stops after 6 of the
    // 7 bytes. The third length is one over the room of 42,000.
    const Case cases[] = {
        {"byte 0 is 101", {101, 0, 0, 0}, 0, std::string(damaged_tail) + ": 101 past 100"},
        {"a varint with a fifth high bit", {1, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 0,
         std::string(damaged_tail) + ": 6 past 7"},
        {"a length past the room", {1}, 42001, std::string(damaged_tail) + ": 42001 past 42000"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        log.clear();
        prepare();
        stream(one.bytes);
        // This must come after stream(), which writes the true length into the same word.
        if (one.length != 0) put(cell.block->data(), state_area_at + 9872, one.length);
        stage_replay(cell, staging);
        EXPECT_EQ(damaged_lines(), 1u);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), one.line);
        EXPECT_TRUE(cell.state_records.empty());
        // The block holds 0x44 bytes here and 0x8004 in the tape row below, so zeros mean that
        // nothing of the state area got through.
        EXPECT_EQ(staging.side.snapshots[0].u32(0), 0u);
        EXPECT_EQ(staging.side.tape[4][3].keys, 0u);
        EXPECT_EQ(staging.tape_01[7][0].keys, 7u) << "the block still plays";
    }
}

TEST_F(Staging, TheCameraEntryOfTheCurrentBlockIsWrittenBack) {
    // Block 2's entry is at byte 2 * 8 = 16 of the table, and frame_marks puts it into the first
    // eight bytes of the starting state.
    cell.current_block = 2;
    const std::uint8_t entry[8] = {9, 8, 7, 6, 5, 14, 3, 2};
    std::memcpy(cell.cameras.table.data() + 16, entry, 8);
    ASSERT_TRUE(frame_marks(cell, staging).ok());
    EXPECT_EQ(std::memcmp(staging.starting_state.data(), entry, 8), 0);
    // Blocks are counted from 0, so 5400 is one past the last entry. It must give an error and not
    // a read beyond the table.
    cell.current_block = 5400;
    const Status past = frame_marks(cell, staging);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, dword_past_record);
}

}  // namespace
}  // namespace zelk::race::replay_staging_store

namespace zelk::race::replay_staging_store {
namespace {

// The race slots and the blocks store's first 1,024 bytes of a race in the middle of its run:
// every byte its own, so a word put back in the wrong place shows.
struct StartingRace {
    std::unique_ptr<Session> session = session::build_session();
    physics::RaceSlots slots;
    // Values wrap at 256. The seeds used below, 1 and 90, differ by 89 at each byte, so no byte of
    // one race equals the same byte of the other and a missed copy cannot pass by chance.
    explicit StartingRace(std::uint8_t seed) {
        for (std::size_t i = 0; i < slots.slots.size(); ++i)
            for (std::size_t b = 0; b < physics::race_slot::size; ++b)
                slots.slots[i].data()[b] = static_cast<std::uint8_t>(seed + 7 * i + b);
        auto store = blocks_store::borrow_blocks_store_mut(*session);
        for (std::size_t b = 0; b < drive::replay_state::race_record_size; ++b)
            store->data()[b] = static_cast<std::uint8_t>(seed + 3 * b);
    }
    // Returns a copy, so a record taken before staging is not changed by it.
    std::vector<std::uint8_t> race_record() {
        auto store = blocks_store::blocks_store_ref(*session);
        return {store->data(), store->data() + drive::replay_state::race_record_size};
    }
};

TEST(StartingState, ABlocksRaceSlotsAndPointerPlacesComeBackWhenItIsStaged) {
    namespace rs = drive::replay_state;
    StartingRace recorded(1);
    const drive::Snapshot snapshot = drive::take_snapshot(*recorded.session, recorded.slots);
    ASSERT_EQ(snapshot.size(), rs::starting_state_size);
    EXPECT_TRUE(std::equal(snapshot.begin() + rs::places_at, snapshot.begin() + rs::places_at + rs::place_record_size,
                           recorded.slots.slots[0].data()));

    // The block as the recording wrote it, staged over a race whose slots and store differ.
    v2::ReplayCell cell;
    // Only the first kept_state_size bytes of the snapshot go into the block, so the rest cannot
    // help to bring anything back.
    std::memcpy(cell.block->data(), snapshot.data(), rs::kept_state_size);
    ReplayStaging staging;
    stage_replay(cell, staging);
    StartingRace played(90);
    // Taken before the starting state is put back, since the words recorded as 0 are compared with
    // it.
    const std::vector<std::uint8_t> before = played.race_record();
    stage_starting_state(*played.session, played.slots, cell, staging, 1);
    for (std::size_t i = 0; i < recorded.slots.slots.size(); ++i)
        EXPECT_EQ(played.slots.slots[i], recorded.slots.slots[i]) << "slot " << i;
    const std::vector<std::uint8_t> want = recorded.race_record(), got = played.race_record();
    for (std::size_t word = 0; word < rs::race_record_size / 4; ++word) {
        // The words the record keeps as 0 stay as the race has them.
        const bool zeroed = word == 32 || (word >= 75 && word <= 77) || (word >= 177 && word <= 180) ||
                            (word >= 193 && word <= 196);
        // Twelve words are recorded as 0 and must keep the playing race's value. Word 75, for one,
        // is bytes 300 to 303 and is compared with before, while word 74 must match the recorded
        // race.
        const std::vector<std::uint8_t>& from = zeroed ? before : want;
        EXPECT_TRUE(std::equal(got.begin() + 4 * word, got.begin() + 4 * word + 4, from.begin() + 4 * word)) << word;
    }
}

// A recorded 0 means that there is nothing to put back. Writing it would wipe the slots and
// pointer places that the running race still uses.
TEST(StartingState, AReplayRecordedWithZerosThereLeavesTheRacesOwn) {
    v2::ReplayCell cell;  // a block whose starting state after the cars' records is all zero
    ReplayStaging staging;
    stage_replay(cell, staging);
    StartingRace played(90);
    // Copied by value, because stage_starting_state is handed played.slots itself and may change
    // it.
    const physics::RaceSlots slots = played.slots;
    const std::vector<std::uint8_t> store = played.race_record();
    stage_starting_state(*played.session, played.slots, cell, staging, 1);
    for (std::size_t i = 0; i < slots.slots.size(); ++i) EXPECT_EQ(played.slots.slots[i], slots.slots[i]) << i;
    EXPECT_EQ(played.race_record(), store);
}

}  // namespace
}  // namespace zelk::race::replay_staging_store

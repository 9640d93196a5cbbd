// A replay's car records and starting state: the forms of the flags, three-state fields and the
// optional value, the words a replay does not keep, and the starting state's size and zeros.
#include <gtest/gtest.h>

#include <memory>

#include "drive/replay_state.hpp"

namespace zelk::drive::replay_state {
namespace {

using CarImage = Image<blocks::car_size>;

struct ReplayStateTest : ::testing::Test {
    std::unique_ptr<CarImage> car = std::make_unique<CarImage>();
    std::uint32_t word(const Image<car_record_size>& record, std::size_t at) const { return record.u32(at); }
    // Writes the car's record and reads it back into a fresh block.
    std::unique_ptr<CarImage> round_trip() const {
        const auto record = car_record(ImageCRef<blocks::car_size>(car->data()));
        auto back = std::make_unique<CarImage>();
        read_car(record.all(), ImageRef<blocks::car_size>(back->data()));
        return back;
    }
};

TEST_F(ReplayStateTest, FieldFormsAreWrittenAndReadBack) {
    // Each field at its block place (a word or a byte) and its word in the record.
    struct Case {
        std::size_t block;
        bool byte;
        std::size_t record;
        std::uint32_t value, stored, back;
    };
    const Case cases[] = {
        {3392, true, 56, 2, 2, 2},
        {3392, true, 56, 5, 5, 1},      // anything else reads back as 1
        {3394, true, 604, 7, 7, 2},
        {3367, true, 132, 9, 1, 1},     // a flag
        {3360, true, 72, 6, 0, 0},      // a flag carrying only bit 0
        {3361, true, 76, 3, 1, 1},
        {216, false, 308, 0x12345678, 0x12345678, 0x12345678},  // the position
        {24, false, 8, 900, 900, 900},  // the step clock
        {48, false, 36, 33, 33, 33},    // the car kind
        {3385, true, 1644, 4, 1, 1},    // pace placed
        // What a seek needs of a moving car besides its place: its turn (the orientation's
        // first and last words), its velocity, the false start's hold, whether it was in gear
        // before the start (a flag), the ground's bump factor and the splits counted.
        {152, false, 180, 0x3F7FFFE8, 0x3F7FFFE8, 0x3F7FFFE8},
        {212, false, 240, 0xBF800000, 0xBF800000, 0xBF800000},
        {312, false, 408, 0x3B0E61C1, 0x3B0E61C1, 0x3B0E61C1},
        {320, false, 416, 0x3BFF65D0, 0x3BFF65D0, 0x3BFF65D0},
        {40, false, 12, 150, 150, 150},
        {3366, true, 24, 3, 1, 1},
        {76, false, 96, 0x3F400000, 0x3F400000, 0x3F400000},
        {148, false, 64, 7, 7, 7},
    };
    for (const Case& c : cases) {
        car->clear();
        if (c.byte) car->set_u8(c.block, static_cast<std::uint8_t>(c.value));
        else car->set_u32(c.block, c.value);
        const auto record = car_record(ImageCRef<blocks::car_size>(car->data()));
        EXPECT_EQ(record.u32(c.record), c.stored) << c.record << " " << c.value;
        const auto back = round_trip();
        EXPECT_EQ(c.byte ? back->u8(c.block) : back->u32(c.block), c.back) << c.record << " " << c.value;
    }
    // The forms of record words whose fields have no place of their own in the block.
    car->clear();
    const auto record = car_record(ImageCRef<blocks::car_size>(car->data()));
    EXPECT_EQ(record.u32(568), 1u) << "state 0 is written 1";
    EXPECT_EQ(record.u32(644), 0u);
}

TEST_F(ReplayStateTest, AReadRecordWritesTheSameRecordAgain) {
    // Every byte of the block set, the formed fields to states they keep: a field read back to
    // another place, or two fields fighting over one place, shows as a changed word of the second
    // record.
    for (std::size_t at = 0; at < blocks::car_size; ++at) car->set_u8(at, static_cast<std::uint8_t>(at * 7 + 3));
    car->set_u32(0, 1);         // tyres chosen
    car->set_u32(8, 2);         // the out state's value case
    car->set_u8(3392, 2);       // automatic gearbox
    car->set_u8(3394, 1);       // racing
    const auto first = car_record(ImageCRef<blocks::car_size>(car->data()));
    const auto back = round_trip();
    const auto second = car_record(ImageCRef<blocks::car_size>(back->data()));
    for (std::size_t at = 0; at < car_record_size; at += 4) EXPECT_EQ(second.u32(at), first.u32(at)) << at;
    // One field of each kind of place, in the record where the record names it.
    struct Named {
        std::size_t record, block;
    };
    for (const Named n : {Named{8, 24}, Named{420, 324}, Named{1012, 868}, Named{1628, 1444}, Named{872, 728},
                          Named{1008, 864}}) {
        EXPECT_EQ(first.u32(n.record), car->u32(n.block)) << n.record;
        EXPECT_EQ(block_of_record(n.record), n.block) << n.record;
    }
    EXPECT_EQ(first.u32(1072), car->u8(3384) != 0 ? 1u : 0u) << "dropgear, a byte flag";
    EXPECT_FALSE(block_of_record(1072).has_value()) << "a byte field is not a word of the block";
}

TEST_F(ReplayStateTest, TheTyresAndTheOutStateAreOneWordInTheRecord) {
    struct Case {
        std::size_t block, record;
        std::uint32_t tag, value, stored;
    };
    const Case cases[] = {
        {0, 44, 0, 9, 0xFFFFFFFF},   // no tyres: -1, whatever the value word holds
        {0, 44, 1, 7, 7},
        {8, 176, 0, 0, 0xFFFFFFFF},  // the out state's first case
        {8, 176, 1, 0, 0xFFFFFFFE},  // its second
        {8, 176, 2, 5, 5},
    };
    for (const Case& c : cases) {
        car->clear();
        car->set_u32(c.block, c.tag);
        car->set_u32(c.block + 4, c.value);
        const auto record = car_record(ImageCRef<blocks::car_size>(car->data()));
        EXPECT_EQ(record.u32(c.record), c.stored) << c.record << " " << c.tag;
        const auto back = round_trip();
        EXPECT_EQ(back->u32(c.block), c.tag) << c.record << " " << c.tag;
        EXPECT_EQ(back->u32(c.block + 4), c.tag == 0 ? 0u : c.tag == 1 && c.record == 176 ? 0u : c.value);
    }
}

TEST_F(ReplayStateTest, WordsAReplayDoesNotKeepAreZeroAndLeftAloneWhenRead) {
    for (std::size_t at = 0; at < car_record_size; at += 4) car->set_u32(at, 0xA5A5A5A5);
    const auto record = car_record(ImageCRef<blocks::car_size>(car->data()));
    for (std::size_t at = 244; at <= 307; at += 4) EXPECT_EQ(record.u32(at), 0u) << at;
    for (std::size_t at : {400u, 432u, 436u}) EXPECT_EQ(record.u32(at), 0u) << at;
    auto block = std::make_unique<CarImage>();
    block->set_u32(248, 42);
    read_car(record.all(), ImageRef<blocks::car_size>(block->data()));
    EXPECT_EQ(block->u32(248), 42u);
    EXPECT_EQ(block->u32(216), 0xA5A5A5A5u) << "the position, from record 308";
}

// The camera's words (the view, its switch, the camera's place, angles, turns, zoom, shake and
// probe hints: block bytes 1480 .. 1571) are not a replay's: the record carries none of them and
// reading it leaves a block's own camera as it was. The named fields among those record words
// still come from their own places.
TEST_F(ReplayStateTest, TheCamerasWordsAreNotKept) {
    for (std::size_t at = 0; at < blocks::car_size; at += 4) car->set_u32(at, 0x5A000000u + static_cast<std::uint32_t>(at));
    const auto record = car_record(ImageCRef<blocks::car_size>(car->data()));
    auto block = std::make_unique<CarImage>();
    for (std::size_t at = 1480; at < 1572; at += 4) block->set_u32(at, 7);
    read_car(record.all(), ImageRef<blocks::car_size>(block->data()));
    for (std::size_t at = 1480; at < 1572; at += 4) {
        const auto home = block_of_record(at);
        if (home && (*home < 1480 || *home >= 1572)) {
            EXPECT_EQ(record.u32(at), car->u32(*home)) << "a named field at record " << at;
            continue;
        }
        EXPECT_EQ(record.u32(at), 0u) << at;
        EXPECT_EQ(block->u32(at), 7u) << at;
    }
}

TEST_F(ReplayStateTest, TheStartingStateHoldsFourCarsThePlacesAndTheRaceRecord) {
    std::array<std::unique_ptr<CarImage>, 4> cars;
    for (std::size_t c = 0; c < 4; ++c) {
        cars[c] = std::make_unique<CarImage>();
        cars[c]->set_u32(216, static_cast<std::uint32_t>(100 + c));
    }
    std::vector<std::uint8_t> places(8 * place_record_size, 0x11), race(race_record_size, 0x22);
    const auto state = take_starting_state({ImageCRef<blocks::car_size>(cars[0]->data()), ImageCRef<blocks::car_size>(cars[1]->data()),
                                            ImageCRef<blocks::car_size>(cars[2]->data()), ImageCRef<blocks::car_size>(cars[3]->data())},
                                           places, race);
    ASSERT_EQ(state.size(), 10256u);
    for (std::size_t i = 8656; i < 10256; ++i) ASSERT_EQ(state[i], 0) << i;
    EXPECT_EQ(state[3 * car_record_size + 308], 103);
    EXPECT_EQ(state[places_at], 0x11);
    EXPECT_EQ(state[race_record_at + 4 * 31], 0x22);
    EXPECT_EQ(state[race_record_at + 4 * 32], 0) << "race record word 32 is written as 0";
    EXPECT_EQ(state[race_record_at + 4 * 196 + 3], 0);
    EXPECT_EQ(state[race_record_at + 4 * 197], 0x22);

    std::vector<std::uint8_t> back(race_record_size, 0x99);
    read_store_record(state, race_record_at, StoreRecord::race, back);
    EXPECT_EQ(back[4 * 32], 0x99) << "zeroed words are left as the store holds them";
    EXPECT_EQ(back[4 * 33], 0x22);
}

}  // namespace
}  // namespace zelk::drive::replay_state

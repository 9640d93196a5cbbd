/*
 * Checks the functions that read or write one car's block, starting from a handle, a place or a
 * car number. Tests prepare the store, the car blocks or the car parts through short borrows, call
 * the reader, and compare the value or the error text. The borrow flag serves as a witness: 0 is
 * free, 1 one reader, -1 a writer. Several tests share a cell with a worker before writing, to
 * show that the write reaches the live data while the worker's copy stays as it was.
 */
#include "zelk/base/memory/car_block_readers.hpp"

#include <gtest/gtest.h>

#include "panic_text.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace race::blocks_store;

class CarBlockReaders : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    test::ReportCatcher reports;

    void set_store_word(std::size_t number, std::uint32_t value) {
        borrow_blocks_store_mut(*session)->set_u32(word_at(number), value);
    }
    // Car records lie back to back, so the byte position is car * car_size + offset. The borrow
    // ends with the statement, leaving the cell free for the reader under test.
    void set_car(std::uint32_t car, std::size_t offset, std::uint32_t value) {
        session::car_blocks_mut(*session)->set_u32(car * blocks::car_size + offset, value);
    }
    void set_car_byte(std::uint32_t car, std::size_t offset, std::uint8_t value) {
        session::car_blocks_mut(*session)->set_u8(car * blocks::car_size + offset, value);
    }
};

// The lit and dark rows fit one rule: with the notice valid and not stopped, a period of zero or
// less is lit steadily, and otherwise the light is on while counter mod period is below half the
// period, halved as an integer. With period 10, counter 14 leaves 4 < 5 and is lit, 15 leaves 5
// and is dark; with period 3, counter 1 is not below 3 / 2 = 1 and is dark.
TEST_F(CarBlockReaders, BlinkFollowsTheStateBytesAndThePeriod) {
    struct Case {
        std::uint8_t valid, stopped;
        std::int32_t period;
        std::uint32_t counter;
        bool lit;
    };
    const Case cases[] = {
        {1, 0, 10, 14, true}, {1, 0, 10, 15, false}, {1, 0, -1, 15, true}, {1, 0, 0, 7, true},
        {1, 1, -1, 0, false}, {0, 0, -1, 0, false},  {1, 0, 3, 1, false},  {1, 0, 10, 0xFFFFFFFBu, true},
    };
    for (const auto& c : cases) {
        set_car_byte(2, notice_valid, c.valid);
        set_car_byte(2, blink_stopped, c.stopped);
        set_car(2, blink_period, static_cast<std::uint32_t>(c.period));
        set_car(2, blink_counter, c.counter);
        auto lit = car_blink_on(session->car_blocks, car_handle(2));
        ASSERT_TRUE(lit);
        EXPECT_EQ(*lit, c.lit) << "period " << c.period << " counter " << c.counter;
    }
    // Handle 0 names no car and gives an error result, not a dark light.
    EXPECT_EQ(car_blink_on(session->car_blocks, 0).error().text, "a view's block");
    EXPECT_EQ(session->car_blocks.flag(), 0);
}

TEST_F(CarBlockReaders, ViewFlagIsBitSixOfByte944) {
    set_car_byte(4, view_flags, 0x40);
    EXPECT_TRUE(*view_car_flag(session->car_blocks, car_handle(4)));
    // Car 3 was not touched, so a flag read from the wrong record would show here.
    EXPECT_FALSE(*view_car_flag(session->car_blocks, car_handle(3)));
    EXPECT_EQ(view_car_flag(session->car_blocks, 0).error().text, "a view's block");
    // A nonzero word that is no car handle panics, while the zero handle above gives an error.
    EXPECT_EQ(test::panic_text([&] { (void)view_car_flag(session->car_blocks, view_mark(1)); }),
              "race::blocks_store::block_of refused: a car block's handle that names none");
    EXPECT_EQ(session->car_blocks.flag(), 0);
}

TEST_F(CarBlockReaders, RingObjectsAndCarRecordsNeedTheirCell) {
    {
        // The inner block ends this mutable borrow before the reader needs the same cell.
        auto parts = race::car_parts_store::parts_mut(*session);
        parts->set_u32(3 * blocks::car_parts_size + ring_object, 0xAABBCCDDu);
        parts->set_u32(3 * blocks::car_parts_size + ring_object + 60, 7);
    }
    auto object = ring_entry_object(car_handle(3), &session->car_parts);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->u32(0), 0xAABBCCDDu);
    EXPECT_EQ(object->u32(60), 7u);
    EXPECT_EQ(ring_entry_object(0, &session->car_parts).error().text, "a ring entry without its object");
    // A null cell and a zero handle are refused with the same text, so a caller cannot tell them
    // apart by it.
    EXPECT_EQ(ring_entry_object(car_handle(3), nullptr).error().text, "a ring entry without its object");

    EXPECT_EQ(car_record_block(nullptr).error().text, "a car record without its block");
    {
        auto record = car_record_block(&session->car_parts);
        ASSERT_TRUE(record);
        // The record holds a read borrow for as long as it lives. The count is 1 and not 2
        // although the ring object above is still alive, so that object holds no borrow.
        EXPECT_EQ(session->car_parts.flag(), 1);
    }
    EXPECT_EQ(session->car_parts.flag(), 0);

    // Without a cell even a well-formed handle is not accepted.
    EXPECT_FALSE(is_car_handle(nullptr, car_handle(1)));
    EXPECT_TRUE(is_car_handle(&session->car_blocks, car_handle(1)));
    EXPECT_FALSE(is_car_handle(&session->car_blocks, 0));
}

TEST_F(CarBlockReaders, NetworkPlayerCarIsWrittenThroughCopyBeforeWrite) {
    // Sharing first gives the blocks a second holder, which forces the write below to go to a
    // separate copy.
    auto worker = session::share(session->car_blocks);
    {
        auto car = network_player_car(3, *session);
        ASSERT_TRUE(car);
        EXPECT_EQ(car->car(), 3u);
        car->record().set_u32(112, 99);
        // The returned car keeps the blocks mutably borrowed until the end of this scope, so no
        // other borrow of them may be taken inside it.
        EXPECT_EQ(session->car_blocks.flag(), -1);
    }
    EXPECT_EQ(session->car_blocks.flag(), 0);
    EXPECT_EQ(worker.image().u32(3 * blocks::car_size + 112), 0u);
    EXPECT_EQ(race::blocks_store::car_blocks_ref(*session)->u32(3 * blocks::car_size + 112), 99u);

    // Car numbers run from 0 to 7, so 8 is the first refused.
    EXPECT_EQ(network_player_car(8, *session).error().text, "the network player's car");
    // Word 835 is car 3's own place. With it empty, a number in range is refused too.
    set_store_word(835, 0);
    EXPECT_EQ(network_player_car(3, *session).error().text, "the network player's car");
}

TEST_F(CarBlockReaders, Car0BlockMakesCarZeroCurrentAndKeepsItsBlock) {
    // A nonzero start value, so that the 0 read afterwards proves that the call wrote the word.
    set_store_word(1112, 5);
    set_car(0, 112, 1234);
    ASSERT_TRUE(car0_block(*session));
    EXPECT_EQ(blocks_store_ref(*session)->u32(word_at(1112)), 0u);
    EXPECT_EQ(session->current_car.read()->u32(112), 1234u);
    EXPECT_EQ(session->blocks_store.flag(), 0);

    // Word 832 is car 0's own place; emptying it takes away the handle that leads to the block.
    set_store_word(832, 0);
    EXPECT_EQ(car0_block(*session).error().text, "car 0 without its block");

    // Another holder of the store when car 0 is made current is a borrow conflict.
    set_store_word(832, car_handle(0));
    // Even a reader is enough to block the call, because making car 0 current writes to the store.
    auto holder = blocks_store_ref(*session);
    EXPECT_EQ(test::panic_text([&] { (void)car0_block(*session); }), "already borrowed");
}

TEST_F(CarBlockReaders, CarBlockCopyIsAWholeCopyOfTheNamedBlock) {
    set_car(6, 3000, 0x01020304u);
    set_store_word(1113, car_handle(6));  // place 18
    // The guard must outlive the call below, which reads through the raw data it gives.
    auto cars = race::blocks_store::car_blocks_ref(*session);
    auto copy = car_block_copy(StorePlace::live(session->blocks_store), 18, cars->data());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->u32(3000), 0x01020304u);
    // This value was not set by the test: it comes from the initial block and shows that the copy
    // holds more than the word changed above.
    EXPECT_EQ(copy->u32(56), 128u);
    EXPECT_EQ(car_block_copy(StorePlace::live(session->blocks_store), 19, cars->data()).error().text,
              "a car's block");
}

TEST_F(CarBlockReaders, PartsOfReadsTheCarsRecordFromAWorkersCopy) {
    race::car_parts_store::parts_mut(*session)->set_u32(2 * blocks::car_parts_size + 8, 77);
    auto shared = session::share(session->car_parts);
    // Kept open during the read below, which therefore has to come from the worker's copy and not
    // from the live cell. Reading 77 and not 78 confirms it.
    auto write = race::car_parts_store::parts_mut(*session);
    write->set_u32(2 * blocks::car_parts_size + 8, 78);
    auto record = race::car_parts_store::parts_of(BlockPlace<blocks::CarParts>::copy(shared), 2);
    EXPECT_EQ(record.u32(8), 77u);
}

TEST_F(CarBlockReaders, ThePartsWordOfTheCarAPlaceNames) {
    // Gives each car a different word, so the value returned tells which car was picked: 0x106 can
    // only be car 6.
    for (std::uint32_t car = 0; car < blocks::car_count; ++car)
        race::car_parts_store::parts_mut(*session)->set_u32(car * blocks::car_parts_size + 456, 0x100 + car);
    set_store_word(1113, car_handle(6));  // place 18
    set_store_word(0, car_handle(3));     // place 20, the first level row
    const auto parts = BlockPlace<blocks::CarParts>::live(session->car_parts);
    // Both places are made once and used across later store writes, which works because a live
    // place holds no borrow of its own.
    const auto store = StorePlace::live(session->blocks_store);
    EXPECT_EQ(session::car_parts_word(store, parts, 18).value(), 0x106u);
    EXPECT_EQ(session::car_parts_word(store, parts, 20).value(), 0x103u);
    // A place naming no car gives block_of's own refusal, with its trap line.
    reports.clear();
    // Word 1114 behind place 19 is still zero, so this loose place yields an error and not a
    // panic.
    EXPECT_EQ(session::car_parts_word(store, parts, 19).error().text, no_car_at_place);
    EXPECT_FALSE(reports.lines().empty());
    // A word at a car's own place that names none of the eight blocks stops the thread.
    set_store_word(car_places_word + 3, 0x12345678u);  // place 3
    EXPECT_EQ(test::panic_text([&] { (void)session::car_parts_word(store, parts, 3); }),
              "race::blocks_store::block_of refused: a car block's handle that names none");
    // From a worker's copy of the store, the copy's word counts.
    auto shared = session::share(session->blocks_store);
    // The live word now names car 1 while the shared copy keeps car 6, so the same place gives
    // 0x106 from the copy and 0x101 from the live store.
    set_store_word(1113, car_handle(1));
    EXPECT_EQ(session::car_parts_word(StorePlace::copy(shared), parts, 18).value(), 0x106u);
    EXPECT_EQ(session::car_parts_word(store, parts, 18).value(), 0x101u);
}

}  // namespace
}  // namespace zelk

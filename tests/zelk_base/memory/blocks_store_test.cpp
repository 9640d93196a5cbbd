/*
 * Checks the blocks store, an image of 32-bit words in which numbered places name cars, from its
 * initial contents to the refusals for bad words. Tests poke words through a short mutable borrow
 * and then ask the lookup functions what a place names. Places 0 to 7 read words 832 to 839,
 * places 8 to 15 the view marks from word 840, and later places a few loose words and the level
 * rows. A bad word leads to an error result or a panic depending on the place and the function,
 * and a borrow flag of 0 afterwards shows that the store was released.
 */
#include "zelk/base/memory/blocks_store.hpp"

#include <gtest/gtest.h>

#include <string>

#include "panic_text.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace race::blocks_store;

// Gives each test its own session, so words changed by one test do not reach another. The catcher
// is declared after the session and so does not exist yet while the session is built.
class BlocksStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    test::ReportCatcher reports;

    std::uint32_t word(std::size_t number) { return blocks_store_ref(*session)->u32(word_at(number)); }
    float f32(std::size_t number) { return blocks_store_ref(*session)->f32(word_at(number)); }
    // Takes a word number, which word_at turns into a byte position. The borrow is a temporary
    // that ends with the statement; were it kept, a following lookup on the live store would find
    // it already borrowed.
    void set_word(std::size_t number, std::uint32_t value) {
        borrow_blocks_store_mut(*session)->set_u32(word_at(number), value);
    }
    // Names the live store without holding a borrow, so tests can go on changing words between
    // lookups.
    StorePlace live() { return StorePlace::live(session->blocks_store); }
    // Holds a read borrow for the length of the lookup. The result is a plain number or an error,
    // so nothing refers to the image once the borrow ends.
    Result<std::uint32_t> block_of_place(std::uint32_t place) {
        auto store = blocks_store_ref(*session);
        return block_of(store.image(), place);
    }
};

TEST_F(BlocksStoreTest, InitialImageHoldsRowsHandlesStagesAndPatchSettings) {
    auto store = blocks_store_ref(*session);
    // A row is 48 characters, or 12 words, with no terminator, hence the explicit length.
    std::string row0(reinterpret_cast<const char*>(store->bytes(0, 48).data()), 48);
    EXPECT_EQ(row0, "00000000000011112222333344445566789abcdddddddddd");
    std::string row9(reinterpret_cast<const char*>(store->bytes(9 * 48, 48).data()), 48);
    EXPECT_EQ(row9, "000011112222333344445555789a8899aabbbbbbbbbbbbbb");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(store->bytes(6 * 48, 48).data()), 48),
              std::string(48, '0'));
    // 32 rows of 48 bytes fill words 0 to 383, so this is the first byte after them.
    EXPECT_EQ(store->u8(word_at(384)), 0);  // the rows end at word 383

    for (std::uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(store->u32(word_at(832 + n)), 0xCB000000u + n);
        EXPECT_EQ(store->u32(word_at(840 + n)), 0xCE000000u + n);
    }
    EXPECT_EQ(store->f32(word_at(512)), -1.0f);
    EXPECT_EQ(store->f32(word_at(528)), 1.0f);
    EXPECT_EQ(store->f32(word_at(545)), -1.0f);
    EXPECT_EQ(store->f32(word_at(570)), 1.0f);
    EXPECT_EQ(store->u32(word_at(968)), 21u);
    EXPECT_EQ(store->u32(word_at(1003)), 76u);
    EXPECT_EQ(store->u32(word_at(974)), 31u);
    EXPECT_EQ(store->u32(word_at(1004)), 9u);
    EXPECT_EQ(store->u32(word_at(1038)), 4u);  // stage 75
    // Each stage's count is the number of times on its line of the stage time table.
    std::string times(session->tables.stage_times.text(0));
    // Walks the table line by line in step with the 36 stage entries, so the order of lines must
    // match the order of words from 968 on.
    std::size_t line_start = 0;
    for (std::size_t k = 0; k < 36; ++k) {
        std::size_t line_end = times.find("\r\n", line_start);
        std::string line = times.substr(line_start, line_end - line_start);
        EXPECT_EQ(line.substr(1, 2), std::to_string(store->u32(word_at(968 + k))));
        // Three characters come before the times and each time takes four. A line of 39 characters
        // therefore gives 36 / 4 = 9, the count held for the first stage.
        EXPECT_EQ((line.size() - 3) / 4, store->u32(word_at(1004 + k))) << line;
        // Steps over both characters of the line ending; a step of one would leave the line feed
        // in front of the next line and shift the stage number.
        line_start = line_end + 2;
    }
    EXPECT_EQ(store->u32(word_at(1112)), 0u);
    EXPECT_EQ(store->u32(word_at(1118)), 6u);
    EXPECT_EQ(store->u32(word_at(1130)), 60u);
    EXPECT_EQ(store->u32(word_at(1132)), 0x387BA882u);
    // Offsets here are bytes from word 1136, in stretches of 28. Three of them take 84 bytes, or
    // 21 words, and so end where word 1157 is read as a float below.
    EXPECT_EQ(store->u8(word_at(1136) + 10), 250);
    EXPECT_EQ(store->u8(word_at(1136) + 11), 200);
    EXPECT_EQ(store->u8(word_at(1136) + 27), 30);
    EXPECT_EQ(store->u8(word_at(1136) + 28 + 12), 100);
    EXPECT_EQ(store->u8(word_at(1136) + 56 + 27), 20);
    EXPECT_EQ(store->f32(word_at(1157)), 0.2f);
    EXPECT_EQ(store->u32(word_at(1228)), 1u);
    EXPECT_EQ(store->u32(word_at(1249)), 22u);
    EXPECT_EQ(store->u32(word_at(1250)), 0u);
    EXPECT_EQ(store->u32(word_at(1251)), 12u);
    EXPECT_EQ(store->u32(word_at(1252)), 0u);
    for (std::size_t w = 1253; w <= 1262; ++w) EXPECT_EQ(store->u32(word_at(w)), 100u) << w;
    EXPECT_EQ(store->u32(word_at(1264)), 0u);
}

TEST_F(BlocksStoreTest, PlacesNameCarsAndMarks) {
    EXPECT_EQ(*block_of_place(3), 3u);
    EXPECT_TRUE(car_block_place(live(), 3));
    EXPECT_EQ(*view_mark_car(live(), 5), 5u);
    // value_or turns a place without a word into 0, so this loop cannot tell it from an empty one.
    // The check after it does: place 17 has no word at all, while the other three hold zero.
    for (std::uint32_t place : {16u, 17u, 18u, 19u}) {
        auto store = blocks_store_ref(*session);
        EXPECT_EQ(place_word(store.image(), place).value_or(0), 0u) << place;
    }
    EXPECT_FALSE(place_word(blocks_store_ref(*session).image(), 17).has_value());
    EXPECT_FALSE(car_block_place(live(), 17));
    EXPECT_EQ(place_car_number(*session, 6), 6u);
    EXPECT_EQ(session->blocks_store.flag(), 0);

    // Place 16 is the current-car word, 18 and 19 words 1113 and 1114, 20.. the level rows.
    set_word(1112, car_handle(2));
    set_word(1114, car_handle(7));
    set_word(0, car_handle(4));
    EXPECT_EQ(*block_of_place(16), 2u);
    EXPECT_EQ(*block_of_place(19), 7u);
    EXPECT_EQ(*block_of_place(20), 4u);
    // For a place that names a car, the snapshot lookup must agree with block_of.
    EXPECT_EQ(*snapshot_place(live(), 19), 7u);
}

TEST_F(BlocksStoreTest, AnEmptyOrForeignWordAtALoosePlaceIsATrapAndAnError) {
    // Place 8 holds a view mark, place 21 level characters: neither is a car.
    auto mark = block_of_place(8);
    ASSERT_FALSE(mark);
    EXPECT_EQ(mark.error().text, "a car block at no car's place");
    EXPECT_EQ(reports.last(), "trap: 0xce000000 is no car block's place");
    // Cleared so that the trap line checked next can only come from the lookup of place 18.
    reports.clear();
    auto empty = block_of_place(18);
    ASSERT_FALSE(empty);
    EXPECT_EQ(reports.last(), "trap: 0x0 is no car block's place");

    // Place 20 is word 0, whose four '0' characters make a nonzero word. That is enough for this
    // test of presence, but not for the snapshot below, which needs a real car handle.
    EXPECT_TRUE(car_block_place(live(), 20));  // character data counts as held
    auto snapshot = snapshot_place(live(), 20);
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(snapshot.error().text, "no car block's place for a snapshot");
    EXPECT_EQ(snapshot_place(live(), 17).error().text, "no car block's place for a snapshot");
}

TEST_F(BlocksStoreTest, StrictPlacesAndPlacesPastTheVariablesAreRefused) {
    // Place 20 is word 0 of the 384 row words, so 403 is the last row place and 404 the first
    // number past them. This is a panic, not an error result.
    EXPECT_EQ(test::panic_text([&] { (void)block_of_place(404); }),
              "a car block's pointer refused: a car block's number past the work's variables");
    EXPECT_EQ(test::panic_text([&] { (void)car_block_place(live(), 404); }),
              "a car block's pointer refused: a car block's number past the work's variables");
    EXPECT_EQ(session->blocks_store.flag(), 0);

    // Word 834 is place 2. A car's own place is strict: a nonzero word that names none of cars 0
    // to 7 panics, where a loose place gives an error.
    set_word(834, 0xCB000008u);  // one past the last car
    EXPECT_EQ(test::panic_text([&] { (void)block_of_place(2); }),
              "race::blocks_store::block_of refused: a car block's handle that names none");
    EXPECT_EQ(test::panic_text([&] { (void)car_block_place(live(), 2); }),
              "race::blocks_store::block_of refused: a car block's handle that names none");
    EXPECT_EQ(session->blocks_store.flag(), 0);

    set_word(834, 0);
    // Zero at a car's own place just means that no car is held, without a panic. Asking for the
    // car's number there, as below, does panic and leaves a trap line.
    EXPECT_FALSE(car_block_place(live(), 2));
    reports.clear();
    EXPECT_EQ(test::panic_text([&] { (void)place_car_number(*session, 2); }),
              "race::blocks_store::car_number refused: a car block at no car's place");
    EXPECT_EQ(reports.last(), "trap: 0x0 is no car block's place");
    EXPECT_EQ(session->blocks_store.flag(), 0);
}

TEST_F(BlocksStoreTest, BlockInCopyFindsTheCarsRecordInTheGivenBlocks) {
    auto cars = race::blocks_store::car_blocks_ref(*session);
    auto store = blocks_store_ref(*session);
    auto found = block_in_copy(store.image(), cars->data(), 5, "a car's block");
    ASSERT_TRUE(found);
    // Equal addresses show that the result points into the caller's blocks and is no copy, so it
    // is valid only as long as they are.
    EXPECT_EQ(found->data(), cars->data() + 5 * blocks::car_size);

    auto empty = block_in_copy(store.image(), cars->data(), 18, "a car's block");
    ASSERT_FALSE(empty);
    // The error text is the caller's last argument, handed back as given.
    EXPECT_EQ(empty.error().text, "a car's block");
    EXPECT_TRUE(reports.lines().empty());  // an empty place is no trap here

    // Place 9 holds view mark 1, a nonzero word of the wrong kind. Unlike the empty place above,
    // it panics and reports a trap.
    EXPECT_EQ(test::panic_text([&] { (void)block_in_copy(store.image(), cars->data(), 9, "x"); }),
              "physics::Car::at refused: a car block at no car's place");
    EXPECT_EQ(reports.last(), "trap: 0xce000001 is no car block's place");
}

TEST_F(BlocksStoreTest, ViewMarksCheckTheirNumberAndForm) {
    EXPECT_EQ(view_mark_car(live(), 8).error().text, "a car record past the eight");
    // Word 843 is mark 3. A car handle there has a valid number but the wrong form, and one such
    // word makes the lookup of all eight marks fail.
    set_word(843, car_handle(1));
    EXPECT_EQ(view_mark_car(live(), 3).error().text, "a car record off the view marks' records");
    EXPECT_EQ(view_mark_cars(live()).error().text, "a car record off the view marks' records");
    set_word(843, view_mark(6));
    auto cars = view_mark_cars(live());
    ASSERT_TRUE(cars);
    // A mark may name a car other than its own index: mark 3 now gives 6, the same car as mark 6,
    // and mark 7 is untouched.
    EXPECT_EQ((*cars)[3], 6u);
    EXPECT_EQ((*cars)[7], 7u);
}

TEST_F(BlocksStoreTest, AWorkersCopyIsReadWithoutBorrowing) {
    auto shared = session::share(session->blocks_store);
    // The mutable borrow stays open to the end of the test, so the lookups below would fail if
    // reading a copy borrowed the live store.
    auto writer = borrow_blocks_store_mut(*session);
    writer->set_u32(word_at(835), 0);  // the live store's own copy changes, the worker's does not
    auto copy = StorePlace::copy(shared);
    EXPECT_TRUE(car_block_place(copy, 3));
    EXPECT_EQ(*snapshot_place(copy, 3), 3u);
}

}  // namespace
}  // namespace zelk

/*
 * Checks how a place number, a view's car word or a handle becomes a borrowed car block, and which
 * answer a bad one gets: an error in the result, an empty optional, or a stop with a panic text.
 * The fixture writes place words and a marker at byte 100 of a car's block, and the tests read
 * them back through the borrow functions. ReportCatcher keeps the trap lines, so a quiet refusal
 * can be told from a reported one.
 */
#include "zelk/base/memory/car_borrows.hpp"

#include <gtest/gtest.h>

#include "panic_text.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace race::blocks_store;

constexpr std::string_view caller_error = "the caller's own error";

class CarBorrows : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    test::ReportCatcher reports;

    // Places 0 to 15 lie from car_places_word on, while places from 20 up count from word 0, so
    // place 25 is word 5. Do not pass 16 to 19: place - 20 would wrap below zero.
    void set_place(std::uint32_t place, std::uint32_t word) {
        std::size_t number = place < 16 ? car_places_word + place : place - 20;
        borrow_blocks_store_mut(*session)->set_u32(word_at(number), word);
    }
    void mark_car(std::uint32_t car, std::uint32_t value) {
        session::car_blocks_mut(*session)->set_u32(car * blocks::car_size + 100, value);
    }
};

TEST_F(CarBorrows, PlacesGiveTheirCarsOrTheRightRefusal) {
    mark_car(3, 33);
    // Place 0 starts with car 0's handle, place 8 with a view mark.
    EXPECT_EQ(block_ref(*session, 0)->car(), 0u);
    auto mark = block_ref(*session, 8);
    ASSERT_FALSE(mark.ok());
    EXPECT_EQ(mark.error().text, no_car_at_place);
    EXPECT_EQ(reports.last(), "trap: 0xce000000 is no car block's place");

    set_place(25, car_handle(3));
    auto named = block_ref_or(*session, 25, caller_error);
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(named->record().u32(100), 33u);

    // Cleared first, so that the empty list below proves place 17 gives the caller's error without
    // a trap line.
    reports.clear();
    auto empty = block_ref_or(*session, 17, caller_error);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().text, caller_error);
    EXPECT_TRUE(reports.lines().empty());

    set_place(3, 0);
    auto zero = block_mut_or(*session, 3, caller_error);
    ASSERT_FALSE(zero.ok());
    EXPECT_EQ(zero.error().text, caller_error);
}

TEST_F(CarBorrows, AWordThatIsNoHandleStopsOrIsRefusedByPlace) {
    // A nonzero word that is no handle stops at place 3 through either function, whereas a zero
    // there is an ordinary refusal.
    set_place(3, 0x12345678u);
    EXPECT_EQ(test::panic_text([&] { (void)block_ref(*session, 3); }),
              "race::blocks_store::block_of refused: a car block's handle that names none");
    EXPECT_EQ(test::panic_text([&] { (void)block_ref_or(*session, 3, caller_error); }),
              "race::blocks_store::block_of refused: a car block's handle that names none");

    // At place 25 the same word splits the two functions: block_ref returns no_car_at_place, while
    // block_ref_or stops instead of giving the caller's error. Both leave the trap line.
    set_place(25, 0x12345678u);
    reports.clear();
    auto refused = block_ref(*session, 25);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, no_car_at_place);
    EXPECT_EQ(reports.last(), "trap: 0x12345678 is no car block's place");
    reports.clear();
    EXPECT_EQ(test::panic_text([&] { (void)block_ref_or(*session, 25, caller_error); }),
              "physics::Car::at refused: a car block at no car's place");
    EXPECT_EQ(reports.last(), "trap: 0x12345678 is no car block's place");

    EXPECT_EQ(test::panic_text([&] { (void)block_ref(*session, 404); }),
              "a car block's pointer refused: a car block's number past the work's variables");
    EXPECT_NE(test::panic_text([&] { (void)block(*session, 17); }), "");
}

TEST_F(CarBorrows, TheCurrentCarFallsBackToCarZero) {
    struct Case {
        std::uint32_t current;
        bool use_current;
        std::uint32_t car;
    };
    // Car numbers end at 7, so 8 and 9 fall back to car 0. A false use_current ignores the number:
    // {5, false} gives 0.
    const Case cases[] = {{5, true, 5}, {5, false, 0}, {9, true, 0}, {8, true, 0}, {7, true, 7}};
    for (const Case& c : cases) {
        session->race.view.write()->set_u32(race::view_cell::current_car, c.current);
        EXPECT_EQ(current_block(*session, c.use_current).car(), c.car) << c.current;
        EXPECT_EQ(current_block_mut(*session, c.use_current).car(), c.car) << c.current;
    }
}

TEST_F(CarBorrows, PlayerBlocksFollowTheViewsCars) {
    EXPECT_FALSE(player_block(*session, 0).has_value());  // no car in view 1 yet
    // Players 0 and 1 take their car from the words of views 1 and 2. Player 3 gives car 3 with no
    // view word set for it, and player 4 has no block.
    session->race.view.write()->set_u32(race::view_cell::view2_car, car_handle(6));
    EXPECT_EQ(player_block(*session, 1)->car(), 6u);
    EXPECT_EQ(player_block(*session, 3)->car(), 3u);
    EXPECT_FALSE(player_block(*session, 4).has_value());
    session->race.view.write()->set_u32(race::view_cell::view1_car, 0xCE000001u);
    EXPECT_EQ(test::panic_text([&] { (void)player_block(*session, 0); }),
              "race::blocks_store::block_of refused: a car block's handle that names none");
}

TEST_F(CarBorrows, AWriteLeavesAWorkersCopyAsItWas) {
    mark_car(2, 7);
    // Shared before the write, so the copy must keep 7 while the session's own blocks go on to 8.
    auto worker = session::share(session->car_blocks);
    {
        // car lives only within the braces, so its mutable borrow has ended before block_ref
        // borrows the blocks below.
        auto car = block_mut(*session, 2);
        ASSERT_TRUE(car.ok());
        car->record().set_u32(100, 8);
    }
    EXPECT_EQ(worker.image().u32(2 * blocks::car_size + 100), 7u);
    EXPECT_EQ(block_ref(*session, 2)->record().u32(100), 8u);
}

TEST_F(CarBorrows, HandlesComeBackFromTheBlocksPositions) {
    // The handle follows from the block's distance to the start of the blocks: car 2 begins at 2 *
    // car_size. An image outside them has no such position and stops.
    auto cars = car_blocks_ref(*session);
    for (std::uint32_t n = 0; n < 8; ++n)
        EXPECT_EQ(handle_of_car(cars.image(), physics::CarCRef(cars->data() + n * blocks::car_size)), car_handle(n));
    Image<blocks::car_size> elsewhere;
    EXPECT_EQ(test::panic_text([&] { handle_of_car(cars.image(), physics::CarCRef(elsewhere)); }),
              "race::blocks_store::handle_of_car refused: a car that is none of the blocks");
}

TEST(CarAt, ZeroGivesTheCallersErrorAndOtherWordsStop) {
    test::ReportCatcher reports;
    EXPECT_EQ(physics::car_at(0, caller_error).error().text, caller_error);
    EXPECT_EQ(*physics::car_at(0xCB000007u, caller_error), 7u);
    // 0xCB000007 is car 7, so these are one past it, one below 0xCB000000, and 0xCB000000 without
    // its top bit. Unlike zero, none of them gets the caller's error.
    for (std::uint32_t word : {0xCB000008u, 0xCAFFFFFFu, 0x4B000000u}) {
        EXPECT_EQ(test::panic_text([&] { (void)physics::car_at(word, caller_error); }),
                  "physics::Car::at refused: a car block at no car's place");
        EXPECT_EQ(reports.last(), "trap: " + hex(word) + " is no car block's place");
    }
}

}  // namespace
}  // namespace zelk

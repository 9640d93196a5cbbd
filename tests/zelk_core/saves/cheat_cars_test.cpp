/*
 * Runs apply_cheats on small car lists and checks what each kind of cheat does to the two lists,
 * the cheat bits, the switch and the log. Bit n stands for cheat n + 1, so 1u << 2 is logged as
 * cheat 3. The lists are changed in place, while the remaining bits, the switch request and the
 * log texts come back in the result. A call that is refused must leave both lists exactly as they
 * were.
 */
#include "zelk/core/saves/cheat_cars.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zelk::cheats {
namespace {

namespace car_lists = saves::car_lists;
constexpr std::uint32_t car = car_lists::handle_base;

// The whole list is filled with end marks before the cars are copied in, so no older car remains
// behind them. The cars must fit, since the copy has no bound of its own.
void put(car_lists::CarLists& lists, std::size_t list, const car_lists::Entries& cars) {
    auto entries = lists.store_lists[list].write();
    std::fill(entries->begin(), entries->end(), car_lists::end_mark);
    std::copy(cars.begin(), cars.end(), entries->begin());
}

// The result is dereferenced without a check, so the tests call this after apply_cheats has
// succeeded, when both lists have an end.
car_lists::Entries cars_of(car_lists::CarLists& lists, std::size_t list) {
    return *car_lists::read_list(lists, list, 60);
}

TEST(CheatCars, EachKindDoesItsWork) {
    // bits_after shows whether a cheat is spent: car cheats clear their bit, while lasting and
    // switch cheats leave it set. A bit past the table also stays set, but nothing is logged for
    // it.
    struct Case {
        const char* name;
        std::uint32_t bits;
        car_lists::Entries first_before, first_after, second_after;
        std::uint32_t bits_after;
        bool switch_on;
        std::vector<std::string_view> logged;
    } cases[] = {
        {"a car cheat", 1u << 2, {car + 1}, {car + 1, car + 27}, {car + 2}, 0, false, {"Cheat 3 (Spud)"}},
        {"a car for both lists", 1u << 6, {car + 1}, {car + 1, car + 6}, {car + 2, car + 6}, 0, false,
         {"Cheat 7 (Max Power)"}},
        // A car the first list holds already is added to neither list; its bit is spent all the same.
        {"a car held already", 1u << 6, {car + 6}, {car + 6}, {car + 2}, 0, false, {"Cheat 7 (Max Power)"}},
        {"a lasting cheat", 1u << 13, {car + 1}, {car + 1}, {car + 2}, 1u << 13, false, {"Cheat 14 (No Damage)"}},
        {"a spent cheat", 1u << 10, {car + 1}, {car + 1}, {car + 2}, 0, false, {"Cheat 11"}},
        {"a switch cheat", 1u << 18, {car + 1}, {car + 1}, {car + 2}, 1u << 18, true,
         {"Cheat 19 (Reverse Sim Tracks)"}},
        {"a bit past the table", 1u << 25, {car + 1}, {car + 1}, {car + 2}, 1u << 25, false, {}},
        {"several, logged in order", (1u << 17) | (1u << 4) | 1u, {}, {car + 28}, {car + 2}, (1u << 17) | 1u, true,
         {"Cheat 1 (Unlock Arcade)", "Cheat 5 (Cow)", "Cheat 18 (Enable A8 Game)"}},
    };
    // In the last case bits 17, 4 and 0 are set. Bit 4 adds car + 28 to the empty first list and
    // is cleared, bits 0 and 17 remain, and bit 17 asks for the switch. The log runs from the
    // lowest bit up, whatever order the mask was written in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car_lists::CarLists lists;
        put(lists, car_lists::kept_list, c.first_before);
        put(lists, car_lists::second_list, {car + 2});
        const auto applied = apply_cheats(lists, c.bits);
        ASSERT_TRUE(applied.ok()) << applied.error().text;
        EXPECT_EQ(applied->bits, c.bits_after);
        EXPECT_EQ(applied->turn_switch_on, c.switch_on);
        EXPECT_EQ(applied->log_texts, c.logged);
        EXPECT_EQ(cars_of(lists, car_lists::kept_list), c.first_after);
        EXPECT_EQ(cars_of(lists, car_lists::second_list), c.second_after);
    }
}

// The first list has room for 39 cars and its end mark; the second for 44.
TEST(CheatCars, AFullOrEndlessListChangesNothing) {
    const auto numbered = [](std::size_t count) {
        car_lists::Entries cars;
        // The offsets stay within 0 to 5, so neither car + 27 of bit 2 nor car + 6 of bit 6 is
        // held already. A held car is not added, and the test for room would then prove nothing.
        for (std::size_t i = 0; i < count; ++i) cars.push_back(car + static_cast<std::uint32_t>(i % 6));
        return cars;
    };
    // Bit 13 adds no car, yet lists of 40 and 45 are refused under it: both lists must have an end
    // whatever the cheat does.
    struct Case {
        std::size_t first_cars, second_cars;
        std::uint32_t bits;
        const char* refusal;
    } cases[] = {
        {38, 0, 1u << 2, nullptr},
        {39, 0, 1u << 2, "a list of cars without room for one more"},
        // The first list takes the car, the second cannot: neither is written.
        {0, 44, 1u << 6, "a list of cars without room for one more"},
        {40, 0, 1u << 13, "a list of cars without its end"},
        {0, 45, 1u << 13, "a list of cars without its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first_cars) + " and " + std::to_string(c.second_cars));
        car_lists::CarLists lists;
        put(lists, car_lists::kept_list, numbered(c.first_cars));
        put(lists, car_lists::second_list, numbered(c.second_cars));
        // These copies take in the slots after the end mark too, so a partial write anywhere in
        // either list would show.
        const auto first = *lists.store_lists[car_lists::kept_list].read();
        const auto second = *lists.store_lists[car_lists::second_list].read();
        const auto applied = apply_cheats(lists, c.bits);
        if (!c.refusal) {
            ASSERT_TRUE(applied.ok());
            EXPECT_EQ(cars_of(lists, car_lists::kept_list).back(), car + 27);
            // From 38 cars the list grows to 39, which still leaves a slot for the end mark.
            EXPECT_EQ(cars_of(lists, car_lists::kept_list).size(), c.first_cars + 1);
            continue;
        }
        ASSERT_FALSE(applied.ok());
        EXPECT_EQ(applied.error().text, c.refusal);
        EXPECT_EQ(*lists.store_lists[car_lists::kept_list].read(), first);
        EXPECT_EQ(*lists.store_lists[car_lists::second_list].read(), second);
    }
}

}  // namespace
}  // namespace zelk::cheats

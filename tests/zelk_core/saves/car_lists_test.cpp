/*
 * Exercises the lists of car handles: reading on from one list into the next, turning handles into
 * stored car numbers and back, and adding a won car to the kept list. Handles run up to an end
 * mark and stored numbers up to -1, and much of the checking is about that end being present
 * within a list's limit. The number array holds the kept cars from slot 0 and the shown cars from
 * slot 40. Refused calls are compared by their exact text and, in several tests, by an unchanged
 * kept list.
 */
#include "zelk/core/saves/car_lists.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zelk::saves::car_lists {
namespace {

// Description n's car number is 33 - n, and the number table maps it back.
std::uint32_t number_of(std::uint32_t description) {
    return 33 - description;
}
std::array<std::uint32_t, car_count> number_table() {
    std::array<std::uint32_t, car_count> table{};
    // Taking a number from 33 undoes itself, so the same formula fills the reverse table:
    // description 2 has number 31, and table[31] holds handle_base + 2.
    for (std::uint32_t n = 0; n < car_count; ++n) table[n] = handle_base + (33 - n);
    return table;
}

// Handles repeat after 34 cars, so the car at index 38 is handle_base + 4. Each slot after the
// cars gets the end mark; a count that reaches a list's limit leaves it without an end there.
void fill(Entries& list, std::size_t cars) {
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = i < cars ? handle_base + static_cast<std::uint32_t>(i % 34) : end_mark;
}

// An index counts on past the end of one list into the next one of its kind. For kind 6, index 30
// is still in the shown list, while index 50 is entry 2 of event block 13, so 48 entries come
// before that block.
TEST(CarLists, KindsReadOnThroughTheListsInTheirOrder) {
    auto lists = std::make_unique<CarLists>();
    lists->store_lists[shown_list].write()->at(30) = 0xCA000005u;
    lists->event_blocks[13][2] = 0xCA000006u;
    lists->event_blocks[23][0] = 0xCA000007u;
    lists->event_blocks[26][29] = 0xCA000008u;
    struct Case {
        std::uint8_t kind;
        std::uint64_t index;
        std::uint32_t entry;
    };
    const Case cases[] = {{6, 30, 0xCA000005u}, {6, 50, 0xCA000006u}, {5, 0, 0xCA000007u}, {5, 100, 0xCA000008u}};
    for (const Case& c : cases) EXPECT_EQ(*next_entry(*lists, c.kind, c.index), c.entry) << int(c.kind) << " " << c.index;
    // Kind 0 reaches the repair times through nothing: it starts after them; kind 3 from list 17.
    EXPECT_EQ(next_entry(*lists, 5, 1000).error().text, "an entry of a list of cars");
    // Kinds have an upper bound as well as indexes: 7 is refused even at index 0.
    EXPECT_FALSE(next_entry(*lists, 7, 0).ok());
}

TEST(CarLists, KeptAndShownCarsGoToNumbersAndBack) {
    auto lists = std::make_unique<CarLists>();
    // Never kept: the rebuild leaves the lists alone.
    fill(*lists->store_lists[kept_list].write(), 3);
    ASSERT_TRUE(rebuild_car_lists(*lists, number_table()).ok());
    EXPECT_EQ(lists->store_lists[kept_list].read()->at(2), handle_base + 2);

    // 39 cars and the end mark use up the kept list's 40 entries, so this is the fullest list that
    // can be stored.
    fill(*lists->store_lists[kept_list].write(), 39);
    fill(*lists->store_lists[shown_list].write(), 25);
    ASSERT_TRUE(list_car_numbers(*lists, number_of).ok());
    auto numbers = *lists->numbers.read();
    EXPECT_EQ(numbers[0], 33);
    // Index 38 holds description 4, whose number is 29.
    EXPECT_EQ(numbers[38], 33 - 38 % 34);
    EXPECT_EQ(numbers[39], -1);
    // The shown list keeps 19 cars and its end mark in B's first 20 words.
    EXPECT_EQ(numbers[40 + 18], 33 - 18);
    EXPECT_EQ(numbers[40 + 19], -1);

    // Emptying the kept list first proves that the cars checked below were rebuilt from the stored
    // numbers.
    fill(*lists->store_lists[kept_list].write(), 0);
    ASSERT_TRUE(rebuild_car_lists(*lists, number_table()).ok());
    auto kept = *lists->store_lists[kept_list].read();
    EXPECT_EQ(kept[0], handle_base);
    EXPECT_EQ(kept[38], handle_base + 38 % 34);
    EXPECT_EQ(kept[39], end_mark);
    EXPECT_EQ(lists->store_lists[shown_list].read()->at(18), handle_base + 18);

    fill(*lists->store_lists[kept_list].write(), 40);
    EXPECT_EQ(list_car_numbers(*lists, number_of).error().text, "a list of cars without its end");
    lists->store_lists[kept_list].write()->at(0) = 0;
    // The end mark in slot 1 makes a list of one car. The search for the end then succeeds, and
    // the refusal has to come from the car itself.
    lists->store_lists[kept_list].write()->at(1) = end_mark;
    EXPECT_EQ(list_car_numbers(*lists, number_of).error().text, "a null car in a list");
    // The low byte 0x22 is 34, one past the offsets 0 to 33 that fill hands out.
    lists->store_lists[kept_list].write()->at(0) = 0xCA000022u;
    EXPECT_EQ(list_car_numbers(*lists, number_of).error().text, "a car description's handle that names none");
}

TEST(CarLists, StoredNumbersAreChecked) {
    struct Case {
        std::int32_t number;
        const char* text;
    };
    for (const Case& c : {Case{40, "a car number past the car table"}, Case{1024, "a car number far past the table"}}) {
        auto lists = std::make_unique<CarLists>();
        {
            auto numbers = lists->numbers.write();
            // With -1 everywhere else, the number written to slot 0 is the one car stored.
            numbers->fill(-1);
            (*numbers)[0] = c.number;
        }
        const Entries before = *lists->store_lists[kept_list].read();
        EXPECT_EQ(rebuild_car_lists(*lists, number_table()).error().text, c.text);
        // A bad number must be noticed before the kept list is touched.
        EXPECT_EQ(*lists->store_lists[kept_list].read(), before);
    }
    auto lists = std::make_unique<CarLists>();
    {
        auto numbers = lists->numbers.write();
        numbers->fill(-1);
        // Slot 0 is -1, so the kept cars are a valid empty list and the refusal comes from the
        // shown cars in slots 40 to 59.
        for (std::size_t i = 40; i < 60; ++i) (*numbers)[i] = 1;  // B: 20 numbers, no end within 20
    }
    EXPECT_EQ(rebuild_car_lists(*lists, number_table()).error().text, "a list of car numbers without its end");
}

// A won car, the shown list's car at the shown-car index, goes over the kept list's end mark while
// the kept list stays listable: 38 cars take one more, 39 do not.
TEST(CarLists, TheShownCarJoinsTheKeptCars) {
    struct Case {
        std::size_t kept_cars, shown_cars;
        std::uint32_t index;
        const char* refusal;
    } cases[] = {
        {3, 5, 4, nullptr},
        {38, 5, 0, nullptr},
        {39, 5, 0, "a list of cars without room for one more"},
        {40, 5, 0, "a list of cars without its end"},
        {3, 5, 5, "a shown car past the list"},
        {3, 0, 0, "a shown car past the list"},
        {3, 48, 0, "a list of cars without its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kept_cars) + " kept, index " + std::to_string(c.index));
        auto lists = std::make_unique<CarLists>();
        fill(*lists->store_lists[kept_list].write(), c.kept_cars);
        auto& shown = *lists->store_lists[shown_list].write();
        fill(shown, c.shown_cars);
        // Offset 33 differs from what fill puts at the tested indexes, so finding it in the kept
        // list proves the car came from this slot. The condition leaves the end mark alone when
        // the index is past the shown cars.
        if (c.shown_cars > c.index) shown[c.index] = handle_base + 33;
        const Entries before = *lists->store_lists[kept_list].read();
        const Status added = add_shown_car(*lists, c.index);
        const Entries after = *lists->store_lists[kept_list].read();
        if (c.refusal) {
            ASSERT_FALSE(added);
            EXPECT_EQ(added.error().text, c.refusal);
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_TRUE(added) << added.error().text;
        EXPECT_EQ(after[c.kept_cars], handle_base + 33);
        // The new car replaced the old end mark, so a new one must follow it. With 38 cars the new
        // car goes to slot 38 and the mark to slot 39, the last one allowed.
        EXPECT_EQ(after[c.kept_cars + 1], end_mark);
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(c.kept_cars), before.begin()));
    }
}

}  // namespace
}  // namespace zelk::saves::car_lists

// The secret cars taken out of the players' car lists: both lists pass through the scratch list,
// a list left without a car or without its end is refused before anything is written.
#include "game_data/secret_cars.hpp"

#include <gtest/gtest.h>

namespace zelk::game_data {
namespace {

namespace car_lists = saves::car_lists;

void put(car_lists::CarLists& lists, std::size_t list, Entries cars, bool end = true) {
    if (end) cars.push_back(car_lists::end_mark);
    std::copy(cars.begin(), cars.end(), lists.store_lists[list].write()->begin());
}

Entries entries(car_lists::CarLists& lists, std::size_t list) {
    return *lists.store_lists[list].read();
}

TEST(SecretCars, RemovedThroughTheScratchList) {
    car_lists::CarLists lists;
    put(lists, car_lists::secret_list, {9});
    put(lists, car_lists::kept_list, {5, 9, 12});
    put(lists, car_lists::second_list, {9, 7});
    std::uint32_t mask = 0x1FBC;
    ASSERT_TRUE(remove_secret_cars(lists, mask));
    EXPECT_EQ(*car_lists::read_list(lists, car_lists::kept_list, 59), (Entries{5, 12}));
    EXPECT_EQ(*car_lists::read_list(lists, car_lists::second_list, 45), (Entries{7}));
    const Entries scratch = entries(lists, car_lists::scratch_list);
    EXPECT_EQ(scratch[0], 7u);   // the second list's cars
    EXPECT_EQ(scratch[1], 12u);  // past them, what the first list left
    EXPECT_EQ(scratch[2], car_lists::end_mark);
    EXPECT_EQ(mask, 0u);
}

TEST(SecretCars, AListWithoutACarOrItsEndIsRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        Entries first;
        bool end;
        const char* refusal;
    } cases[] = {
        {"all secret", {9}, true, "a list of cars with none that is not secret"},
        {"empty", {}, true, "a list of cars with none that is not secret"},
        {"no end within 40", Entries(40, 3), false, "a list of cars without its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car_lists::CarLists lists;
        put(lists, car_lists::secret_list, {9});
        put(lists, car_lists::kept_list, c.first, c.end);
        put(lists, car_lists::second_list, {1, 9});
        const Entries second = entries(lists, car_lists::second_list);
        std::uint32_t mask = 0x10;
        EXPECT_EQ(remove_secret_cars(lists, mask).error().text, c.refusal);
        EXPECT_EQ(entries(lists, car_lists::second_list), second);
        EXPECT_EQ(mask, 0x10u);
    }
    // Thirty-nine cars and the end within the first 40 entries are read.
    car_lists::CarLists lists;
    put(lists, car_lists::kept_list, Entries(39, 3));
    EXPECT_EQ(car_lists::read_list(lists, car_lists::kept_list, 40)->size(), 39u);
    EXPECT_EQ(car_lists::read_list(lists, car_lists::kept_list, 0).error().text, "a list of cars without its end");
}

}  // namespace
}  // namespace zelk::game_data

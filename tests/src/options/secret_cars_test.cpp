/*
 * Checks that secret cars are taken out of two end-marked car lists by way of a shared scratch
 * list, and that lists left empty or lacking their end are refused.
 */
#include "game_data/secret_cars.hpp"

#include <gtest/gtest.h>

namespace zelk::game_data {
namespace {

std::vector<std::int32_t> ended(std::vector<std::int32_t> cars) {
    cars.push_back(list_end);
    return cars;
}

TEST(SecretCars, RemovedThroughTheScratchList) {
    CarLists lists;
    // Two items are copied: the car and its end marker.
    std::copy_n(ended({9}).begin(), 2, lists.secret.begin());
    const auto first = ended({5, 9, 12});
    std::copy(first.begin(), first.end(), lists.first.begin());
    const auto second = ended({9, 7});
    std::copy(second.begin(), second.end(), lists.second.begin());
    // Set to a nonzero value so that the clearing checked below can be seen.
    lists.unlocked_mask = 0x1FBC;
    ASSERT_TRUE(remove_secret_cars(lists));
    EXPECT_EQ(*read_list(lists.first, 59), (std::vector<std::int32_t>{5, 12}));
    EXPECT_EQ(*read_list(lists.second, 45), (std::vector<std::int32_t>{7}));
    // The first list passes through as 5, 12; the second then overwrites only the 5, so this also
    // pins the order of the lists.
    EXPECT_EQ(lists.scratch[0], 7);   // the second list's cars
    EXPECT_EQ(lists.scratch[1], 12);  // past them, what the first list left
    EXPECT_EQ(lists.unlocked_mask, 0u);

    struct Case {
        std::vector<std::int32_t> first;
        const char* refusal;
    } cases[] = {
        {ended({9}), "a list of cars with none that is not secret"},
        {ended({}), "a list of cars with none that is not secret"},
        {std::vector<std::int32_t>(59, 3), "a list of cars without its end"},
    };
    for (const Case& c : cases) {
        CarLists bad;
        std::copy_n(ended({9}).begin(), 2, bad.secret.begin());
        std::copy(c.first.begin(), c.first.end(), bad.first.begin());
        // The second list is valid, so the refusal can only come from the first.
        std::copy_n(ended({1}).begin(), 2, bad.second.begin());
        EXPECT_EQ(remove_secret_cars(bad).error().text, c.refusal);
    }
    EXPECT_EQ(read_list(std::vector<std::int32_t>{}, 0).error().text, "a list of cars without its end");
}

}  // namespace
}  // namespace zelk::game_data

// Taking the secret cars out of the two car lists at start-up, when the secret-cars switch is 0.
// The lists are the players' store lists: the secret cars (12 entries), the first car list (the
// kept list, 59), the second car list (45) and the scratch list (50), each ended by -1.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk::game_data {

using saves::car_lists::Entries;

// The cars of the list that are not secret, in their order; "a list of cars with none that is not
// secret" when none is left.
Result<Entries> cars_not_secret(const Entries& cars, const Entries& secret);

// Removes the secret cars from the first and second lists, each passing through the scratch list;
// the unlocked-cars mask becomes 0. The first list is read within its first 40 entries. Nothing is
// written when a list is refused.
Status remove_secret_cars(saves::car_lists::CarLists& lists, std::uint32_t& unlocked_mask);

}  // namespace zelk::game_data

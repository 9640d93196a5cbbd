// Taking the secret cars out of the two car lists at start-up, when the secret-cars switch is 0.
// Each list holds 32-bit car numbers ended by -1.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::game_data {

inline constexpr std::int32_t list_end = -1;

// The entries before the list's -1, at most `count` of them; "a list of cars without its end"
// when no -1 stands within `count` entries.
Result<std::vector<std::int32_t>> read_list(std::span<const std::int32_t> list, std::size_t count);

// The cars of the list that are not secret, in their order; "a list of cars with none that is not
// secret" when none is left.
Result<std::vector<std::int32_t>> cars_not_secret(const std::vector<std::int32_t>& cars,
                                                  const std::vector<std::int32_t>& secret);

// The car lists the step rewrites: the secret cars (12), the first (59) and second (45) lists and
// the scratch list (50).
struct CarLists {
    std::vector<std::int32_t> secret = std::vector<std::int32_t>(12, list_end);
    std::vector<std::int32_t> first = std::vector<std::int32_t>(59, list_end);
    std::vector<std::int32_t> second = std::vector<std::int32_t>(45, list_end);
    std::vector<std::int32_t> scratch = std::vector<std::int32_t>(50, list_end);
    std::uint32_t unlocked_mask = 0;
};

// Removes the secret cars from the first and second lists, through the scratch list; the mask
// becomes 0.
Status remove_secret_cars(CarLists& lists);

}  // namespace zelk::game_data

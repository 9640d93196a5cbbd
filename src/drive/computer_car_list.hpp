// STAND-IN until the race set-up tables' lists of computer drivers' cars land: every car gives
// an empty list, so each computer car of a network race takes the first player's car.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race::race_tables {

inline Result<std::vector<std::uint32_t>> computer_car_list(const SetupRecord&, std::uint32_t) {
    return std::vector<std::uint32_t>{};
}

}  // namespace zelk::race::race_tables

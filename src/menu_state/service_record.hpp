// The service area's record: the sixteen repair times, the twenty repair choices and time marks
// (0 or 1 each), the total time of the chosen repairs, and the four set-up values (gear ratio,
// tyre, ride height, suspension stiffness), each as being chosen, as fitted to the car and as it
// was when its box was opened.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::menu {

inline constexpr std::size_t repair_items = 20;
inline constexpr std::size_t repair_time_count = 16;

struct SetupValue {
    std::uint32_t chosen = 0, fitted = 0, opened = 0;
};

namespace setup_value {
inline constexpr std::size_t gear_ratio = 0, tyre = 1, ride_height = 2, suspension_stiffness = 3;
}

struct ServiceRecord {
    std::array<std::uint32_t, repair_time_count> repair_times{};
    std::array<std::uint8_t, repair_items> choices{}, marks{};
    std::uint32_t total = 0;
    std::array<SetupValue, 4> values{};
};

}  // namespace zelk::menu

/*
 * Builds an 84-byte table, zero but for bytes 38 to 52 (120 down to 50) and 66 to 80 (130 down to
 * 60).
 */
#include "zelk/base/memory/computer_driving_record.hpp"

namespace zelk::race {

std::array<std::uint8_t, 84> default_speed_table() {
    std::array<std::uint8_t, 84> table{};
    for (std::uint32_t row : {7u, 14u})
        for (std::uint32_t k = 0; k <= 14; ++k)
            table[row * 4 + k + 10] = static_cast<std::uint8_t>((row == 14 ? 130 : 120) - 5 * k);
    return table;
}

}  // namespace zelk::race

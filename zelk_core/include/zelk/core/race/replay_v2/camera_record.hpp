// The replay's camera record: one 8-byte camera entry for each block (bytes 0, 1, 6, 7 the
// cameras of cars 0 to 3, 2 and 3 the view options of buttons 0 and 1, 4 the block's option, 5
// its layout code), the live camera byte and the live camera words of cars 4 to 7.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/core/race/replay_v2/notes.hpp"

namespace zelk::race::replay_v2 {

inline constexpr std::size_t camera_entry_size = 8;
inline constexpr std::size_t camera_table_size = index_room * camera_entry_size;  // 43,200
static_assert(camera_table_size == 43200);

struct CameraRecord {
    std::vector<std::uint8_t> table = std::vector<std::uint8_t>(camera_table_size, 0);
    std::uint8_t live_byte = 0;
    std::array<std::uint32_t, 4> live_car_words{};  // cars 4 to 7; below 256 a camera
};

}  // namespace zelk::race::replay_v2

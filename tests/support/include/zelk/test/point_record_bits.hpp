// Whether a point record's slot is marked filled in the records' bitmap, as the tests look at it.
#pragma once

#include <cstdint>

#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene {

inline bool slot_filled(const PointTable& table, std::uint32_t slot) {
    return (table.u8(layout::bitmap_at + slot / 8) >> (slot % 8)) & 1;
}

}  // namespace zelk::scene

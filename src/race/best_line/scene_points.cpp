/*
 * Copies one signed 32-bit coordinate out of a packed point table, 12 bytes a point: index 2,
 * coordinate 1 reads bytes 28 to 31.
 */
#include "race/best_line/scene_points.hpp"

#include <cstring>

namespace zelk::race::scene_points {

Result<std::int32_t> coordinate_at(const SharedTable& points, std::uint32_t index, std::uint32_t coordinate) {
    const std::size_t at = std::size_t{index} * 12 + std::size_t{coordinate} * 4;
    auto bytes = ZELK_TRY(shared_table::read_bytes(points, at, 4));
    if (!bytes) return Error::bad_input(std::string(point_past));
    std::int32_t value;
    std::memcpy(&value, bytes->data(), 4);
    return value;
}

}  // namespace zelk::race::scene_points

// STAND-IN until the scene points of the view scene drawing land: a coordinate of a scene point
// (three i32 x, y, z) read from the course's scene points table.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::race::scene_points {

inline constexpr std::string_view point_past = "a scene point past the scene points";

// Coordinate 0..2 of point `index`; a point past the table's length is refused.
Result<std::int32_t> coordinate_at(const SharedTable& points, std::uint32_t index, std::uint32_t coordinate);

}  // namespace zelk::race::scene_points

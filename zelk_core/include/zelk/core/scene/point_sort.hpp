// The sort of a car's collision points by one word of each 12-byte point (x, y or z), ascending
// or descending, keys compared as unsigned 32-bit numbers: a partition sort with its own stack
// of pending right-hand parts, whose order among equal keys the car set-up depends on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/scene/object_shape.hpp"

namespace zelk::scene {

inline constexpr std::string_view sort_past_list = "the sort went past the list";

// Sorts the points by word `key` (0 x, 1 y, 2 z).
Status sort_points(std::span<Point3> points, std::size_t key, bool descending);

}  // namespace zelk::scene

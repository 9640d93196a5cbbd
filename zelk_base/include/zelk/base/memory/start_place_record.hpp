#pragma once

#include <cstddef>

#include "zelk/base/memory/image.hpp"

// The start place: the checkpoint and the 16.16 share of the way to the next one that a car is
// placed at (the checkpoint word is also the one the split crossing keeps), and the place it
// gave: the heading and the x, height and z of the point 0.7 above the line there.
namespace zelk::sections::start_place {
inline constexpr std::size_t checkpoint = 0;
inline constexpr std::size_t share = 4;
inline constexpr std::size_t heading = 8;
inline constexpr std::size_t x = 12;
inline constexpr std::size_t height = 16;
inline constexpr std::size_t z = 20;
inline constexpr std::size_t size = 24;
}  // namespace zelk::sections::start_place

namespace zelk::sections {
using StartPlace = Image<start_place::size>;
}

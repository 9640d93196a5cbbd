// What the marks' splines take of the scene drawing at a level load: its angle search, and the
// reading of a game file into a buffer it must fill (a file that cannot be opened gives the
// open's own text, one that ends before the buffer is full "failed to fill whole buffer").
#pragma once

#include "effects/splines.hpp"

namespace zelk::race {

inline constexpr std::string_view buffer_not_filled = "failed to fill whole buffer";

effects::SplineServices marks_spline_services();

// Opens the game file, reads the buffer's size of bytes into it and closes it.
Result<std::size_t> read_into(std::string_view game_path, std::span<std::uint8_t> buffer);

}  // namespace zelk::race

// Reading a whole game file into a caller's buffer of fixed room: a missing file, or one whose
// read fails, reads as 0 bytes and is no error; only a path the path layer refuses fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::scene {

// The bytes read (at most the buffer's size), 0 for a missing file, or the refusal.
Result<std::size_t> read_whole_file(std::string_view game_path, std::span<std::uint8_t> buffer);

}  // namespace zelk::scene

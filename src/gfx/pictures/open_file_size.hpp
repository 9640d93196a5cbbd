// The size of a file that is open in the game's file layer.
#pragma once

#include <cstdint>
#include <optional>

#include "files/open/open_files.hpp"

namespace zelk::files {

// The size as u32, or none when the id names no open file or the size cannot be read.
std::optional<std::uint32_t> open_file_size(FileId id);

}  // namespace zelk::files

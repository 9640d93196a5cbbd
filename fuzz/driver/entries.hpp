// The fuzz targets compiled into the replay program: each target's entry under its own name
// (the table is made by fuzz/CMakeLists.txt from the targets' files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelk::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// The entry of the target of this name, or null.
Entry find_entry(std::string_view name);

}  // namespace zelk::fuzz

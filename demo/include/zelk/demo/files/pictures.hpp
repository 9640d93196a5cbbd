// The PCX builders of the demo folder's pictures (pcx_file.hpp) under the names the folder's
// writer and the tests' picture builders (tests/support: png_files.hpp) share.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk/demo/pcx_file.hpp"

namespace zelk::test {

using Bytes = std::vector<std::uint8_t>;

using demo::pcx_24bit;
using demo::pcx_8bit;
using demo::pcx_code_row;
using demo::pcx_header;
using demo::pcx_palette;

}  // namespace zelk::test

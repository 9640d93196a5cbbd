// The run-length packing of a replay block: control bytes read as signed 8-bit values, each with
// its data (0 the end, -1..-128 that many bytes as they stand, 1..127 the next byte c + 1 times),
// then three zero bytes, cut to a multiple of 4.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::race::replay_v2 {

// The packed form of the bytes: its runs, the end byte, and zeros up to a multiple of 4. A pair
// of equal bytes always starts a repeat run; fewer than 3 bytes are one literal run.
std::vector<std::uint8_t> pack_runs(std::span<const std::uint8_t> bytes);

}  // namespace zelk::race::replay_v2

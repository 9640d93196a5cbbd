// Small shell operations shared by the frame, the window event pump and the screen's opening:
// the screen picture's pooled block with its changed-chunk map, the frame interval clock and the
// presence's application id.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/platform/pool/pool_bytes.hpp"

namespace zelk::pool {

struct ScreenBlock {
    PoolBytes block;
    std::vector<std::uint8_t> changed_chunks;  // one byte a chunk, 1 = changed
};
// The bytes in a pooled block of their length, with a map of length / max(chunk, 1) chunks
// all set to 1.
// Used by: nothing (the window system's table gives it, "copies the bytes into a pooled block of
// the same length", and names no step that calls it).
ScreenBlock screen_block(std::span<const std::uint8_t> bytes, std::size_t chunk_size);
// The first length bytes of a block; a block shorter than that stops the thread.
std::vector<std::uint8_t> read_block(const PoolBytes& block, std::size_t length);

}  // namespace zelk::pool

namespace zelk::shell {

// The whole microseconds since the previous call (0 when the clock went backwards), none on the
// first call. Any thread.
std::optional<std::uint64_t> frame_interval_us();

}  // namespace zelk::shell

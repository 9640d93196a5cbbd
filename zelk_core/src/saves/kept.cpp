/*
 * Finds where the pieces of an options block lie, as offsets and sizes without copying, and
 * whether four '#' bytes follow the last one.
 */
#include "zelk/core/saves/kept.hpp"

#include <algorithm>
#include <numeric>

namespace zelk::kept {

namespace {
constexpr std::size_t head_size = 16;
constexpr std::uint8_t end_byte = '#';
}  // namespace

Result<OptionsBlock> read_options_block(std::span<const std::uint8_t> block, std::span<const std::size_t> sizes) {
    const std::size_t total = std::accumulate(sizes.begin(), sizes.end(), std::size_t{0});
    if (block.size() < total + head_size + 4) return Error::bad_input("an options block too short for its pieces");
    OptionsBlock out;
    // Sizes 8 and 20 give {16, 8} and {24, 20}, with the mark at 44, so 48 bytes are needed.
    std::size_t at = head_size;
    for (const std::size_t size : sizes) {
        out.pieces.push_back({at, size});
        at += size;
    }
    const auto mark = block.subspan(at, 4);
    out.end_mark = std::all_of(mark.begin(), mark.end(), [](std::uint8_t b) { return b == end_byte; });
    return out;
}

}  // namespace zelk::kept

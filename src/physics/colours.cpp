/*
 * Adds packed colours byte by byte, so a full channel cannot carry into its neighbour: 0xF0 + 0x20
 * gives 0xFF.
 */
#include "physics/colours.hpp"

#include <algorithm>

namespace zelk::scene {

std::uint32_t add_colours(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= std::min<std::uint32_t>(sum, 255) << shift;
    }
    return out;
}

}  // namespace zelk::scene

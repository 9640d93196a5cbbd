// An 8-bit PCX file's pixels as colours: its rows (from the top) of 0xRRGGBB values, decoded by
// the game's own PCX reader and looked up in the file's palette.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk/core/gfx/pcx.hpp"

namespace zelk::test {

inline std::vector<std::vector<std::uint32_t>> colour_rows(const std::vector<std::uint8_t>& file) {
    const std::uint32_t width = (file[8] | file[9] << 8) + 1u, height = (file[10] | file[11] << 8) + 1u;
    const std::uint32_t line = file[66] | file[67] << 8;
    const std::size_t palette = file.size() - 768;
    std::size_t at = 128;
    std::vector<std::vector<std::uint32_t>> rows(1);
    gfx::decode_pcx_8bit(
        width, height, line, [&] { return at < palette - 1 ? int{file[at++]} : -1; },
        [&](std::uint8_t i) {
            const std::size_t p = palette + 3 * std::size_t{i};
            rows.back().push_back(std::uint32_t{file[p]} << 16 | std::uint32_t{file[p + 1]} << 8 | file[p + 2]);
        },
        [&] { rows.emplace_back(); });
    rows.pop_back();
    return rows;
}

}  // namespace zelk::test

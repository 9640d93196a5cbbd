// The glyph work variables: what the last glyph blit or rectangle left of its clipping.
#pragma once

#include <cstdint>
#include <string>

namespace zelk::gfx {

struct Scratch {
    std::uint32_t left_skip = 0;  // columns skipped at the left
    std::uint32_t visible_w = 0;  // columns drawn
    std::uint32_t top_skip = 0;   // rows skipped at the top
    std::uint32_t rows_left = 0;  // rows drawn
    friend bool operator==(const Scratch&, const Scratch&) = default;
};

// "Scratch { left_skip: 1, visible_w: 2, top_skip: 3, rows_left: 4 }"
std::string scratch_text(const Scratch& scratch);

}  // namespace zelk::gfx

// A short text set in one of the demo's typefaces as large as it fits a box: the coverage of its
// ink, for the pictures that carry drawn words and digits (the HUD's sheets).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/demo/glyph_sheets.hpp"

namespace zelk::demo {

// The ink's coverage (0 none to 255 full), row by row, in a box as large as the ink's own.
struct TextInk {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    std::uint8_t at(std::uint32_t x, std::uint32_t y) const { return coverage[y * width + x]; }
};

// The text (ASCII) in the typeface at the largest pixel size whose ink fits within width x
// height; none fitting, the smallest size tried (its ink may then pass the box).
TextInk fitted_text(Typeface face, std::string_view text, std::uint32_t width, std::uint32_t height);
// The texts at one pixel size, the largest at which every one's ink fits within width x height (so
// that they read as one row of words); none fitting, the smallest size tried.
std::vector<TextInk> fitted_texts(Typeface face, std::span<const std::string> texts, std::uint32_t width,
                                  std::uint32_t height);

}  // namespace zelk::demo

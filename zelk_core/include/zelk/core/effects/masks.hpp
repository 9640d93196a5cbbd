// The shape masks of the swinging shapes: the runs of each quad's two triangles painted into a
// 256 x 128 byte mask, each pixel holding the number of the last quad that covers it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::effects::masks {

inline constexpr std::string_view no_shapes = "a mask of no shapes: the loop would run round";
inline constexpr std::string_view span_outside = "a mask span outside the mask";
inline constexpr std::size_t mask_columns = 256, mask_rows = 128;

struct MaskShape {
    std::int32_t first_row = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;  // start column, length
};

// True when row*256 + start is 0 or more and, with the length, at most the mask's size.
bool span_inside(std::int32_t row, std::int32_t start, std::int32_t length);

// Fewer than two shapes and a span outside the mask are refused before anything is painted;
// then the mask is all 0xFF and shapes 2j and 2j+1 are painted with j (an odd last one is not).
Status paint_shape_mask(std::span<std::uint8_t> mask, std::span<const MaskShape> shapes);

}  // namespace zelk::effects::masks

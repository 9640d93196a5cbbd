/*
 * Paints pairs of shapes into a byte mask: both shapes of pair j write the value j over a
 * background of 0xFF, and a later pair overwrites an earlier one. Each span goes through
 * span_inside before the first write, so a refusal leaves the mask as it was.
 */
#include "zelk/core/effects/masks.hpp"

#include <algorithm>

namespace zelk::effects::masks {

bool span_inside(std::int32_t row, std::int32_t start, std::int32_t length) {
    // Only the position in the whole mask is tested, so a span may run past its row's end into the
    // next row.
    const std::int64_t at = std::int64_t{row} * static_cast<std::int64_t>(mask_columns) + start;
    return at >= 0 && at + length <= static_cast<std::int64_t>(mask_columns * mask_rows);
}

Status paint_shape_mask(std::span<std::uint8_t> mask, std::span<const MaskShape> shapes) {
    if (shapes.size() < 2) return Error::bad_input(std::string(no_shapes));
    if (mask.size() < mask_columns * mask_rows) return Error::bad_input(std::string(span_outside));
    for (const MaskShape& shape : shapes)
        for (std::size_t i = 0; i < shape.spans.size(); ++i)
            if (!span_inside(static_cast<std::int32_t>(shape.first_row + static_cast<std::int64_t>(i)),
                             shape.spans[i].first, shape.spans[i].second))
                return Error::bad_input(std::string(span_outside));
    std::fill(mask.begin(), mask.begin() + mask_columns * mask_rows, std::uint8_t{0xFF});
    // With an odd number of shapes the last is checked but not painted: five shapes paint pairs 0
    // and 1.
    for (std::size_t j = 0; 2 * j + 1 < shapes.size(); ++j)
        for (std::size_t half = 0; half < 2; ++half) {
            const MaskShape& shape = shapes[2 * j + half];
            for (std::size_t i = 0; i < shape.spans.size(); ++i) {
                const auto [start, length] = shape.spans[i];
                if (length <= 0) continue;
                const std::int64_t at = (shape.first_row + static_cast<std::int64_t>(i)) * 256 + start;
                std::fill_n(mask.begin() + at, length, static_cast<std::uint8_t>(j));
            }
        }
    return ok();
}

}  // namespace zelk::effects::masks

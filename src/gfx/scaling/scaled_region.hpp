// A rectangle of the locked screen copied onto another rectangle of the same screen, scaled with
// bilinear filtering in f32. The whole source is read before the first row is written, so the
// rectangles may overlap; the destination rows are computed in parallel.
#pragma once

#include <cstdint>

#include "draw_calls/frame_record/locked_pixels.hpp"

namespace zelk::gfx {

struct Region {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Region&, const Region&) = default;
};

// Draws nothing on a picture-buffer lock, a depth other than 16 or 32, a negative corner, an
// empty rectangle or a destination past the clip rectangle's right or bottom edge. A failed row
// read draws nothing; a failed row write leaves the rows before it.
void scaled_region(const SurfaceLock& lock, const ClipRect& clip, const Region& source, const Region& destination);

}  // namespace zelk::gfx

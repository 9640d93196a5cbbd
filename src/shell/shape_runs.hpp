// STAND-IN until the rectangle drawing's byte runs land: the pixel offsets of a noted shape (a
// fill, a horizontal line or an outline) inside its clip rectangle, in row order, as the 2D check
// replays them. Replace by the rectangle drawing's own runs when they land; the check reaches
// them only through this name.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/draw2d/draw_list.hpp"

namespace zelk::gfx {

// The byte offset of every visible pixel of the shape (rows stride bytes apart, pixels 1, 2 or
// 4 bytes apart by depth).
std::vector<std::int64_t> shape_pixel_offsets(const draw2d::ShapeCommand& shape);

}  // namespace zelk::gfx

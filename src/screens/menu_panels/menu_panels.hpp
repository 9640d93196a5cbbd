// The see-through panels that frame the inspection area and the two-column lists, as the flat
// quads they are drawn as, in drawing order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "scene/drawing/flat_quad.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

// The inspection area's five quads.
std::vector<scene::ScreenRectangle> inspection_frame_quads();
// The list frame's five quads, the 32 row separators, then the 32 framed rows (16 down each
// column); row `highlighted` (from 1) is lit when `highlight_allowed`.
std::vector<scene::ScreenRectangle> list_frame_quads(std::uint32_t highlighted, bool highlight_allowed);

// Draws the quads in order through the quad drawer; the first refusal ends it.
using QuadDrawer = std::function<Status(const scene::ScreenRectangle&)>;
Status draw_quads(const std::vector<scene::ScreenRectangle>& quads, const QuadDrawer& draw_quad);

}  // namespace zelk::screens

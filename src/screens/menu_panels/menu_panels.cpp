/*
 * Computes the panels as lists of flat rectangles in screen coordinates and passes them one at a
 * time to a drawer the caller supplies. The two frame functions draw nothing themselves. The order
 * in the vector is the order on the screen, so where quads overlap, the later one lies over the
 * earlier.
 */
#include "screens/menu_panels/menu_panels.hpp"

#include "screens/list_boxes.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t panel_blue = 0x11166A, panel_grey = 0x1F1F1F;
constexpr std::uint8_t panel_alpha = 238;

scene::ScreenRectangle panel_quad(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                                  std::uint32_t colour = panel_blue) {
    return {left, right, top, bottom, colour, panel_alpha};
}

// Boxes carry a size where quads carry edges: x 67 with width 10 becomes left 67 and right 77.
void add_boxes(std::vector<scene::ScreenRectangle>& quads, const std::vector<ScreenBox>& boxes) {
    for (const ScreenBox& box : boxes)
        quads.push_back({box.x, box.x + box.width, box.y, box.y + box.height, box.colour,
                         static_cast<std::uint8_t>(box.alpha)});
}

}  // namespace

std::vector<scene::ScreenRectangle> inspection_frame_quads() {
    return {panel_quad(0, 800, 0, 483), panel_quad(0, 237, 483, 600), panel_quad(237, 800, 502, 600),
            panel_quad(563, 800, 483, 502), panel_quad(296, 506, 482, 503, panel_grey)};
}

std::vector<scene::ScreenRectangle> list_frame_quads(std::uint32_t highlighted, bool highlight_allowed) {
    std::vector<scene::ScreenRectangle> quads{panel_quad(0, 800, 0, 69), panel_quad(0, 67, 69, 669),
                                              panel_quad(734, 800, 69, 600), panel_quad(67, 734, 533, 600),
                                              panel_quad(399, 402, 69, 533)};
    add_boxes(quads, list_row_boxes());
    for (std::uint32_t row = 1; row <= 32; ++row) {
        const bool left = row <= 16;
        const std::int32_t x = left ? 67 : 402;
        // Both columns start at y 69 with rows 29 apart, so row 18, the second on the right,
        // stands at x 402, y 98.
        const std::int32_t y = 69 + 29 * static_cast<std::int32_t>(left ? row - 1 : row - 17);
        // A highlighted number outside 1 to 32 matches no row and lights none.
        add_boxes(quads, row_frame_boxes(x, y, highlight_allowed && highlighted == row));
    }
    return quads;
}

Status draw_quads(const std::vector<scene::ScreenRectangle>& quads, const QuadDrawer& draw_quad) {
    for (const scene::ScreenRectangle& quad : quads) ZELK_TRY(draw_quad(quad));
    return ok();
}

}  // namespace zelk::screens

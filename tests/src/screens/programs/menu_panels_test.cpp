// The panels framing the inspection area and the two-column lists: their quads in drawing order,
// the lit row, and a refused quad ending the drawing.
#include <gtest/gtest.h>

#include "screens/menu_panels/menu_panels.hpp"

namespace zelk::screens {
namespace menu_panels_test {

bool same_quad(const scene::ScreenRectangle& q, std::int32_t l, std::int32_t r, std::int32_t t, std::int32_t b,
               std::uint32_t colour) {
    return q.x0 == l && q.x1 == r && q.y0 == t && q.y1 == b && q.colour == colour && q.alpha == 238;
}

TEST(MenuPanels, TheInspectionFrame) {
    const std::vector<scene::ScreenRectangle> quads = inspection_frame_quads();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_TRUE(same_quad(quads[0], 0, 800, 0, 483, 0x11166A));
    EXPECT_TRUE(same_quad(quads[3], 563, 800, 483, 502, 0x11166A));
    EXPECT_TRUE(same_quad(quads[4], 296, 506, 482, 503, 0x1F1F1F));
}

TEST(MenuPanels, TheListFrameAndItsLitRow) {
    const std::vector<scene::ScreenRectangle> plain = list_frame_quads(33, true);
    const std::vector<scene::ScreenRectangle> off = list_frame_quads(17, false);
    const std::vector<scene::ScreenRectangle> lit = list_frame_quads(17, true);
    EXPECT_EQ(plain.size(), 5u + 32 + 32 * 5) << "no row for a highlight of 33";
    EXPECT_EQ(off.size(), plain.size()) << "the draw work's bit keeps the highlight off";
    ASSERT_EQ(lit.size(), plain.size() + 8);
    EXPECT_TRUE(same_quad(lit[4], 399, 402, 69, 533, 0x11166A));
    // Row 17, the right column's first, is the one drawn with the highlight's 13 boxes.
    constexpr std::size_t row_17 = 5 + 32 + 16 * 5;
    for (std::size_t k = 0; k < row_17; ++k) EXPECT_EQ(lit[k].x0, plain[k].x0) << k;
    EXPECT_EQ(lit[row_17].x0, 402);
    EXPECT_EQ(lit[row_17].y0, 69);
    EXPECT_EQ(lit[row_17 + 13].y0, plain[row_17 + 5].y0);
    EXPECT_EQ(lit[row_17 + 13].x0, plain[row_17 + 5].x0);
    // The rows after the separators: the left column's first row's fill at (67, 69).
    EXPECT_EQ(plain[37].x0, 67);
    EXPECT_EQ(plain[37].y0, 69);
    EXPECT_EQ(plain[37 + 16 * 5].x0, 402);
}

TEST(MenuPanels, ARefusedQuadEndsTheDrawing) {
    std::size_t drawn = 0;
    const Status status = draw_quads(inspection_frame_quads(), [&](const scene::ScreenRectangle&) -> Status {
        if (drawn == 2) return Error::bad_input("a quad refused");
        ++drawn;
        return ok();
    });
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(drawn, 2u);
}

}  // namespace menu_panels_test
}  // namespace zelk::screens

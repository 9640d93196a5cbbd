// View placement and projection over a live plain slot: the rectangles of every split layout,
// which size the projection takes, and the projection words.
#include "scene/view_layout.hpp"
#include "race/views/strip_rows.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace zelk::race::view_layout {
namespace {

struct Rect {
    std::uint32_t x, y, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class ViewLayout : public ::testing::Test {
  protected:
    void place(std::uint8_t layout, std::uint32_t players, std::uint8_t n, std::uint32_t w, std::uint32_t h) {
        SceneTables tables{w, h, 1.0f, {}};
        place_view(layout, players, n, slot, &tables, sources);
    }
    Rect rect() {
        auto view = slot.read<PlainCell::ViewCell>();
        return {view->u32(cell::view_x), view->u32(cell::view_y), view->u32(cell::view_width),
                view->u32(cell::view_height)};
    }
    float f32(std::size_t at) { return slot.read<PlainCell::ViewCell>()->f32(at); }
    std::int32_t i32(std::size_t at) { return slot.read<PlainCell::ViewCell>()->i32(at); }

    PlainSlot slot;
    Sources sources{.grid_reach = 3, .nearer = 0, .own_corner = 0, .o = 0.01f, .p = 65536.0f};
};

TEST_F(ViewLayout, RectanglesOfTheLayouts) {
    struct Case {
        std::uint8_t layout;
        std::uint32_t players;
        std::uint8_t n;
        std::uint32_t w, h;
        Rect expected;
    };
    const Case cases[] = {
        {2, 4, 3, 640, 480, {320, 240, 320, 240}},
        {0, 2, 1, 640, 480, {0, 240, 640, 240}},
        {1, 2, 1, 640, 480, {320, 0, 320, 480}},
        {3, 0, 0, 640, 480, {0, 0, 640, 480}},    // no players count as one: the whole screen
        {3, 6, 3, 640, 480, {0, 360, 640, 120}},  // six players count as four
        {4, 3, 2, 640, 480, {426, 0, 213, 480}},
        {5, 3, 0, 641, 481, {0, 0, 641, 240}},
        {5, 3, 2, 641, 481, {320, 240, 320, 240}},
    };
    for (const Case& c : cases) {
        place(c.layout, c.players, c.n, c.w, c.h);
        EXPECT_EQ(rect(), c.expected) << int(c.layout) << " " << int(c.n);
        EXPECT_EQ(i32(cell::lens_scale), 256);
    }
}

TEST_F(ViewLayout, NoTablesNoLayoutOrAViewPastTheLayoutLeaveTheCellAlone) {
    place(2, 4, 1, 640, 480);
    const Rect kept = rect();
    for (auto [layout, n] : {std::pair<std::uint8_t, std::uint8_t>{255, 0}, {2, 4}, {5, 3}, {6, 0}, {3, 1}}) {
        place(layout, 1, n, 800, 600);
        EXPECT_EQ(rect(), kept) << int(layout) << " " << int(n);
    }
    place_view(2, 4, 0, slot, nullptr, sources);
    EXPECT_EQ(rect(), kept);
}

TEST_F(ViewLayout, TheProjectionTakesTheScreensSizeForOneOrTwoPlayersAndTheViewsForMore) {
    // 800 x 600 split two by two: the screen gives min(800, 800) = 800, a view min(400, 400) = 400.
    for (auto [players, span] : {std::pair{2u, 800.0}, {3u, 400.0}}) {
        place(2, players, 0, 800, 600);
        EXPECT_FLOAT_EQ(f32(cell::projection_scale), static_cast<float>(span * 256 * 6.10351571594947e-6))
            << players;
    }
    // a = 800, b = 480 takes min(800, 640).
    set_projection(sources, {}, 800, 480, slot, 2.0f);
    EXPECT_FLOAT_EQ(f32(cell::projection_scale), static_cast<float>(640.0 * 2.0 * 256 * 6.10351571594947e-6));
}

TEST_F(ViewLayout, ExtentsHalvesAndGridReach) {
    place(2, 4, 3, 640, 480);
    EXPECT_EQ(i32(cell::extents), -240);
    EXPECT_EQ(i32(cell::extents + 4), 0);
    EXPECT_EQ(i32(cell::extents + 8), -320);
    EXPECT_EQ(i32(cell::extents + 12), 0);
    EXPECT_EQ(f32(cell::extents_float), -240.0f);
    EXPECT_EQ(i32(cell::half_width), 160);
    EXPECT_EQ(f32(cell::halves_float + 4), 120.0f);
    EXPECT_EQ(f32(cell::view_place_float), 320.0f);
    EXPECT_EQ(i32(cell::grid_reach_32), 96);
    EXPECT_EQ(i32(cell::grid_reach_32 + 4), 96);
    sources.own_corner = 1;
    set_projection(sources, {}, 640, 480, slot, 1.0f);
    EXPECT_EQ(i32(cell::extents), 0);
    EXPECT_EQ(i32(cell::extents + 4), 240);
    EXPECT_EQ(i32(cell::extents + 12), 320);
}

TEST_F(ViewLayout, TheDepthScaleByNearness) {
    for (auto [nearer, k] : {std::pair{0, 100}, {5, 95}, {10, 90}, {11, 90}, {-3, 100}}) {
        EXPECT_EQ(nearness(nearer), k) << nearer;
        sources.nearer = nearer;
        set_projection(sources, {}, 640, 480, slot, 1.0f);
        const float s = static_cast<float>(3.0 * 2097152.0 / static_cast<double>(static_cast<float>(k * 0.01f)));
        EXPECT_EQ(f32(cell::depth_scale), s) << nearer;
        EXPECT_EQ(f32(cell::depth_scale_inverse), 1.0f / s) << nearer;
    }
}

TEST_F(ViewLayout, ProjectedWordsRoundToEvenAndMarkWhatDoesNotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4, 2}, {-0.6, -1}, {inf, INT32_MIN}, {-inf, INT32_MIN},
        {std::nan(""), INT32_MIN}, {2147483648.0, INT32_MIN}, {-2147483648.0, INT32_MIN}, {2147483647.0, INT32_MAX}};
    for (auto [value, word] : cases) EXPECT_EQ(projected_word(value), word) << value;
    // The pair through the cell: w x s and v x s / u / p.
    set_projection(sources, {1.0f, 65536.0f, 0.5f}, 640, 480, slot, 1.0f);
    const double s = f32(cell::depth_scale);
    EXPECT_EQ(i32(cell::projected_pair), projected_word(65536.0 * s / 65536.0));
    EXPECT_EQ(i32(cell::projected_pair + 4), projected_word(0.5 * s));
}

// The strip rows follow the views: one view and the first player above on top of the screen, the
// beside views' strips over their halves, the second player above over the lower half; words 0..3
// (the strip drawing's) are left alone.
TEST(StripRows, EachRowIsCentredOverItsPlayersView) {
    std::array<std::int32_t, 22> table{};
    table.fill(-7);
    place_strip_rows(table);
    const std::array<std::int32_t, 22> expected{-7,  -7,  -7,  -7,  40,  40,  40, 40, 40, 340, 8,
                                                8,   8,   8,   8,   308, 220, 20, 220, 220, 420, 220};
    EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace zelk::race::view_layout

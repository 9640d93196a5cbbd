/*
 * Pure geometry for the tyre-change dial: nothing here draws or keeps state. The drawing code asks
 * for the layout first, then the hub's corner, and feeds that corner to the needle and the panel
 * cells. The cell functions pair texel rectangles with screen rectangles, so their source
 * positions must match the places where the tyre-change screen painted its texts.
 */
#include "hud/tyre/dial_cells.hpp"

#include <cmath>

#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::race {
namespace {

constexpr std::int32_t text_w = 256, cell_h = 25, panel_w = 128, split_text = 248;

DialCell cell(std::int32_t u, std::int32_t v, std::int32_t w, std::int32_t x, std::int32_t y) {
    return {{u, v, w, cell_h}, {x, y, w, cell_h}};
}

}  // namespace

DialLayout dial_layout(std::uint32_t arrangement) {
    if (arrangement == 2) return {1, -170};
    if (arrangement == 0) return {0, 0};
    return {3, 0};
}

std::array<std::int32_t, 2> dial_centre(const std::array<std::int32_t, 4>& d, std::int32_t nw, std::int32_t nh,
                                        std::int32_t shift) {
    // The shift right halves and rounds down, also for a hub larger than the dial: a spare width
    // of 149 gives 74, one of -3 gives -2.
    return {d[0] + ((d[2] - nw) >> 1) + shift, d[1] + ((d[3] - nh) >> 1)};
}

std::array<std::array<float, 2>, 4> needle_corners(std::int32_t cx, std::int32_t cy, const std::array<float, 4>& h,
                                                   double theta) {
    using x87::Value;
    const auto [sine, cosine] = x87::sin_cos(theta);
    const float s = Value(sine).f32(), c = Value(cosine).f32();
    // At theta 0 the tip lies h3 above the base, and as screen y grows downwards a larger theta
    // turns it clockwise: a quarter turn points it right.
    const float tip_x = (Value(h[3]) * Value(s)).f32(), tip_y = (Value(-h[3]) * Value(c)).f32();
    const float base_x = (Value(h[2]) * Value(c)).f32(), base_y = (Value(h[2]) * Value(s)).f32();
    const double left_x = ((Value(h[0]) - Value(base_x)) + Value(cx)).f64();
    const double right_x = ((Value(base_x) + Value(h[0])) + Value(cx)).f64();
    const double left_y = ((Value(h[1]) - Value(base_y)) + Value(cy)).f64();
    const double right_y = ((Value(base_y) + Value(h[1])) + Value(cy)).f64();
    return {{{static_cast<float>((Value(left_x) + Value(tip_x)).f64()), static_cast<float>((Value(left_y) + Value(tip_y)).f64())},
             {static_cast<float>((Value(right_x) + Value(tip_x)).f64()), static_cast<float>((Value(right_y) + Value(tip_y)).f64())},
             {static_cast<float>(left_x), static_cast<float>(left_y)},
             {static_cast<float>(right_x), static_cast<float>(right_y)}}};
}

std::vector<DialCell> dial_banner_cells(std::int32_t x, std::int32_t y, std::int32_t width) {
    // One cell spans x to x + 256 and two span x - 128 to x + 384, so both forms centre on x +
    // 128.
    if (width > split_text) return {cell(0, 0, text_w, x - 128, y), cell(0, 25, text_w, x + 128, y)};
    return {cell(0, 0, text_w, x, y)};
}

std::vector<DialCell> dial_label_cells(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t variant) {
    const std::int32_t r = 50 * variant;
    // Both forms centre on x + 184, the middle of the three panel columns below.
    if (width > split_text) return {cell(0, r + 50, text_w, x - 72, y - 50), cell(0, r + 75, text_w, x + 184, y - 50)};
    return {cell(0, r + 50, text_w, x + 56, y - 50)};
}

std::vector<DialCell> dial_panel_cells(std::int32_t px, std::int32_t py, std::int32_t cx, std::int32_t cy, std::int32_t nw) {
    // The order matters: the caller removes entries 2 to 4, the row at py - 50, when a label takes
    // that place. Columns step by 120 although cells are 128 wide, matching the 120 by which the
    // painter shifts the text on each row.
    return {cell(128, 0, panel_w, cx - 78, cy - 10),   cell(128, 25, panel_w, cx + nw - 50, cy - 10),
            cell(0, 178, panel_w, px, py - 50),        cell(0, 203, panel_w, px + 120, py - 50),
            cell(0, 228, panel_w, px + 240, py - 50),  cell(128, 50, panel_w, px, py),
            cell(128, 75, panel_w, px + 120, py),      cell(128, 100, panel_w, px + 240, py),
            cell(0, 153, text_w, px + 60, py + 30)};
}

}  // namespace zelk::race

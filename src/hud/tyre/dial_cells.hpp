// The tyre-change dial's geometry: the layout it takes by the split arrangement, the hub's place,
// the needle's four corners turned by the frame clock, and the sprite cells of its banner, label
// and panel cut from the dial and text textures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::race {

// A sprite cell: source rectangle (u, v, w, h) and destination rectangle (x, y, w, h).
struct DialCell {
    std::array<std::int32_t, 4> source{}, dest{};
    friend bool operator==(const DialCell&, const DialCell&) = default;
};

// The layout (0..5) and the hub's x shift for the two-view arrangement: 2 (one above the other)
// takes layout 1 shifted 170 left, 0 layout 0, any other layout 3.
struct DialLayout {
    std::uint32_t layout = 3;
    std::int32_t shift = 0;
};
DialLayout dial_layout(std::uint32_t arrangement);

// The hub's top-left corner in the dial rectangle (x, y, w, h) for a hub of nw x nh.
std::array<std::int32_t, 2> dial_centre(const std::array<std::int32_t, 4>& dial, std::int32_t nw, std::int32_t nh,
                                        std::int32_t shift);

// The needle's corners in vertex order for the pivot offset (h0, h1), half base width h2 and
// length h3 at angle theta (radians): the tip pair first, the base pair after.
std::array<std::array<float, 2>, 4> needle_corners(std::int32_t cx, std::int32_t cy, const std::array<float, 4>& h,
                                                   double theta);

std::vector<DialCell> dial_banner_cells(std::int32_t x, std::int32_t y, std::int32_t width);
std::vector<DialCell> dial_label_cells(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t variant);
// The nine panel cells at the panel position (px, py) and the hub (cx, cy, nw).
std::vector<DialCell> dial_panel_cells(std::int32_t px, std::int32_t py, std::int32_t cx, std::int32_t cy, std::int32_t nw);

}  // namespace zelk::race

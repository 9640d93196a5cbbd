// The overlays of the viewer panel's items: the diagram of a block's screen layout on item 15
// (one box a view, its dividers and its players' numbers, over one of seven base pictures) and
// the numbered badge of a camera button (items 13, 25, 26 and 27) that shows a player other than
// the obvious one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "race/viewer/camera_table.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::viewer {

inline constexpr std::string_view layout_pair_missing = "a layout of a group or pair of players the replay does not have";
inline constexpr std::string_view group_split_missing = "a group of players in a split it has not";

using Rect = std::array<std::int32_t, 4>;  // x, y, width, height

// A sprite piece: kind 0 cut from the item's own picture, 1 from option picture `picture`; the
// source is stretched onto the target, placed relative to the item.
struct OverlayPart {
    std::uint32_t kind = 0, picture = 0;
    Rect source{}, target{};
    friend bool operator==(const OverlayPart&, const OverlayPart&) = default;
};

// A digit over the parts: the player counted from 1, its place in panel pixels relative to the
// item, and its height in pixels over 13.
struct OverlayLabel {
    std::uint8_t number = 0;
    float x = 0, y = 0, scale = 0;
    friend bool operator==(const OverlayLabel&, const OverlayLabel&) = default;
};

struct ItemOverlay {
    std::vector<OverlayPart> parts;
    std::vector<OverlayLabel> labels;
    std::uint32_t picture = 0;  // item 15's base among its seven option pictures
};

// The race's own decoding of a layout code (a third player's views as the race has them).
LayoutKind race_layout_kind(Session& session, std::uint8_t code);

ItemOverlay group_diagram(std::uint32_t first_player, std::uint32_t count, std::uint32_t arrangement);
Result<ItemOverlay> layout_diagram(const LayoutKind& kind, std::uint8_t code);

// A walk over the cells of an arrangement on a field of 12 x 12 units.
struct CellWalk {
    std::uint32_t arrangement = 0, count = 0, next = 0;
};
struct DiagramCell {
    std::uint32_t number = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;  // units
    friend bool operator==(const DiagramCell&, const DiagramCell&) = default;
};
std::optional<DiagramCell> next_diagram_cell(CellWalk& walk);
// A cell's box in panel pixels: x0, y0, x1, y1.
std::array<std::int32_t, 4> cell_pixels(const DiagramCell& cell);

// The overlay of item 15 or a camera button for the current block; other items have none.
Result<ItemOverlay> item_overlay(const replay_v2::ReplayCell& cell, std::uint32_t item, const CameraKindOf& camera_kind);

}  // namespace zelk::race::viewer

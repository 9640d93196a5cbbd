/*
 * Fills the strip table by taking each player's view rectangle under each of the three layout
 * words and deriving two heights and one left edge from it. A layout that yields no rectangle
 * falls back to the whole screen.
 */
#include "race/views/strip_rows.hpp"

#include "scene/view_layout.hpp"

namespace zelk::race {
namespace {

constexpr std::uint32_t reference_width = 800, reference_height = 600;
constexpr std::int32_t strips_half_width = 180;
constexpr std::int32_t under_bar = 40, at_top = 8;
constexpr std::size_t rows_under_bar = 4, rows_at_top = 10, rows_x = 16;
constexpr std::uint32_t beside = 1;

// Player p's view under the two-view layout word on the reference screen.
view_layout::ViewRect strip_view(std::uint32_t two_view_layout, std::uint8_t player) {
    const view_layout::ViewRect whole{0, 0, reference_width, reference_height};
    if (two_view_layout == 0) return whole;
    const std::uint8_t layout = two_view_layout == beside ? 1 : 0;
    return view_layout::view_rect(layout, 2, player, reference_width, reference_height).value_or(whole);
}

}  // namespace

void place_strip_rows(std::span<std::int32_t, 22> table) {
    for (std::uint8_t player = 0; player < 2; ++player) {
        for (std::uint32_t layout = 0; layout < 3; ++layout) {
            const view_layout::ViewRect view = strip_view(layout, player);
            // Rows run from 0 to 5, so the three blocks at 4, 10 and 16 never overlap and the last
            // write is word 21. For the whole screen the values are 40, 8 and 400 - 180 = 220.
            const std::size_t row = layout + 3u * player;
            const auto top = static_cast<std::int32_t>(view.y);
            table[rows_under_bar + row] = top + under_bar;
            table[rows_at_top + row] = top + at_top;
            table[rows_x + row] = static_cast<std::int32_t>(view.x + view.width / 2) - strips_half_width;
        }
    }
}

}  // namespace zelk::race

// How the views of one race frame are drawn: one view directly; several either one after the
// other or side by side as parts, each on its own scratch record and the worker copy of the race
// state, joined back in part order into the frame's noted drawing.
#pragma once

#include <cstdint>

#include "hud/frame/frame_owner.hpp"
#include "hud/views/view_entries.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

// The mirror bit of a view's frame flag word.
inline constexpr std::uint32_t rear_mirror_bit = 0x08;

// The layout byte handed to every view slot: with up to two views 1 when the two-view layout
// word is 1, else 0; three views [5, 3, 4, 2][s mod 4], four [2, 3, 4][s mod 3] of the split
// layout s; 255 otherwise.
std::uint32_t layout_byte(std::uint32_t views, std::uint32_t two_view_layout, std::uint32_t split_layout);

// Whether several views are drawn side by side: the lane count reaches max(T, 2).
bool views_beside(const ViewSettings& settings);

// The part list: each view l < m, followed by its mirror when the race shows at most two views
// and the view's frame flag word has the mirror bit (or ZELK_MIRROR_ALWAYS is set).
PartList part_list(std::uint32_t views, bool more_than_two, const std::array<std::uint32_t, 4>& view_bits,
                   bool mirror_always, std::uint32_t view0_value);

Status view_scratch(Session& session, FrameContext& context, std::uint32_t views);

}  // namespace zelk::race

// The inspection area's fault panel: the current player's title, the inspected items' labels,
// the inspection score's bar and one mark per inspected item (158 for a fault, 159 for none).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view fault_flag_not_0_or_1 = "a fault flag neither 0 nor 1";
inline constexpr std::string_view fault_flags_without_end = "the fault flags without their end";

struct InspectionPanel {
    std::uint32_t current_player = 0;
    std::uint32_t score = 0;
    // The inspected items' marks in the order of their labels (items 2..5 and 7..14, at most
    // twelve), ended by a word of -1 that one of the thirteen words must hold.
    std::array<std::uint32_t, 13> marks{};
};

// Marks without their end, or a mark other than 0 or 1 before it, refuse before anything is drawn.
Status draw_inspection_panel(DrawContext& context, const InspectionPanel& panel);

// The panel of the stores now: the event's current player and inspection score, the state store's
// marks.
InspectionPanel inspection_panel(Owners& owners);

}  // namespace zelk::screens

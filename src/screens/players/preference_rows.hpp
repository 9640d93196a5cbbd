// The visual preferences page's column: the player's nine preference words as their texts, in
// typeface 41 at x 465 from y 200, 29 apart.
#pragma once

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::uint32_t preference_texts = 1387, units_texts = 883;

// An error of a drawing ends the column after the rows already drawn.
Status draw_preference_rows(DrawContext& context, const PlayerRecord& record);

}  // namespace zelk::screens

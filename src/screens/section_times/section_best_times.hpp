// The ten best times of a section: the section's best-times table, found by the table address
// the menus keep for the section (it must be the section's own table of the six), read under its
// borrow into rows, then drawn one row under another, the marked row lit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu_state/menu_owner.hpp"
#include "screens/best_times/stage_best_times.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/best_times_store.hpp"

namespace zelk::screens::section_times {

inline constexpr std::size_t shown_rows = 10;

// The table's first ten rows, each read as the best-times pages read theirs, the name as an inline
// text source; a name without its NUL in its first 32 bytes refuses them all ("a name past its
// entry").
Result<std::vector<BestTimeRow>> best_time_rows(const saves::RallyList& table);

// From y 240, each row 25 below the y its name's drawing answered: the name at x 240 (typeface 12
// marked, else 15), the time at x 480 (3, else 0), the position at x 200 (4, else 1), the car's
// glyph 28 + n at x 210 and the nation's badge at x 630.
Status draw_best_time_rows(DrawContext& context, const std::vector<BestTimeRow>& rows, bool hours);

}  // namespace zelk::screens::section_times

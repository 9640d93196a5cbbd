#include "screens/players/preference_rows.hpp"

#include <array>

#include "screens/menu_items/draw_helpers.hpp"

namespace zelk::screens {

Status draw_preference_rows(DrawContext& context, const PlayerRecord& record) {
    // The record's words of the rows top to bottom; the last one's texts are a run of their own.
    constexpr std::array<std::size_t, 9> rows{364, 368, 372, 348, 360, 352, 356, 344, 376};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::uint32_t first = row + 1 < rows.size() ? preference_texts : units_texts;
        ZELK_TRY(print_id_in(context, 41, first + record.u32(rows[row]), 465, 200 + 29 * static_cast<std::int32_t>(row)));
    }
    return ok();
}

}  // namespace zelk::screens

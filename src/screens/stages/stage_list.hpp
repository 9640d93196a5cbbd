// The stage list page: the current section's itinerary, one row a stage (number, name, length,
// start time) and a day line wherever the section carries a heading row; the chosen stage in
// the highlight typefaces.
#pragma once

#include <cstdint>
#include <optional>

#include "menu_state/stores.hpp"
#include "records/stages_store.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::screens {

inline constexpr std::uint32_t first_day_text = 1144;
inline constexpr std::uint32_t miles_label = 1391, kilometres_label = 1392;

struct StageListPage {
    std::uint32_t title_id = 0;
    records::StageTableRef first_row;  // the section's first row
    std::uint32_t current_stage = 0;   // a row number from 1, heading rows counted
    std::uint32_t unit_switch = 0;     // 0 miles, 1 kilometres
};

// Draws the page; the draw-work store's first word ends as the rows drawn + 1, its second as the
// stage rows + 1. A refusal met while stepping to the next row is kept in the slot (unless one is
// there) for the caller to report.
Status draw_stage_list(DrawContext& context, const records::StagesStore& store, const StageListPage& page,
                       InlineSection<menu::DrawWorkStore>& draw_work, std::optional<Error>& error_slot);

}  // namespace zelk::screens

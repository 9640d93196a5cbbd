/*
 * Copies the inspection's state out of the stores into a plain record, and draws such a record as
 * a panel. The marks are checked up to their end word before the first draw call, and that check
 * also counts how many are drawn.
 */
#include "screens/service_area/scrutiny_panel.hpp"

#include <algorithm>
#include <string>

#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "screens/car_figures/figure_values.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/service_area/service_texts.hpp"
#include "screens/stages/shared_line.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t fault_end = 0xFFFFFFFF;
constexpr std::uint32_t panel_title_text = 400;
constexpr std::int32_t mark_step = 27;

struct PanelLabel {
    std::uint32_t id;
    std::int32_t x, y;
    std::uint32_t slot;
};

// The heading, then the inspected items' labels one under another.
constexpr std::array<PanelLabel, 14> inspection_panel_labels = [] {
    std::array<PanelLabel, 14> labels{};
    labels[0] = {1316, 400, 100, 43};
    // Labels 1 to 13 run down from y 130: k = 3 gives id 1319 at y 184 in slot 45, k = 4 id 1320
    // at y 211 in slot 42.
    for (std::uint32_t k = 1; k < 14; ++k)
        labels[k] = {1316 + k, 390, 130 + mark_step * static_cast<std::int32_t>(k - 1), k < 4 ? 45u : 42u};
    return labels;
}();

}  // namespace

Status draw_inspection_panel(DrawContext& context, const InspectionPanel& panel) {
    if (std::find(panel.marks.begin(), panel.marks.end(), fault_end) == panel.marks.end())
        return Error::bad_input(std::string(fault_flags_without_end));
    std::size_t count = 0;
    // Needs no bound of its own: the search above has found an end word, so count stays at 12 or
    // less.
    while (panel.marks[count] != fault_end) {
        if (panel.marks[count] > 1) return Error::bad_input(std::string(fault_flag_not_0_or_1));
        ++count;
    }
    std::string title = ZELK_TRY(id_text(context, panel_title_text));
    title.resize(title.find('\0') == std::string::npos ? title.size() : title.find('\0'));  // the text without its end
    // Players count from 0 in the record and from 1 in the title.
    title += " " + std::to_string(panel.current_player + 1);
    ZELK_TRY(print_through_shared(context, 43, title, 400, 20));
    for (const PanelLabel& label : inspection_panel_labels) ZELK_TRY(print_id_in(context, label.slot, label.id, label.x, label.y));
    ZELK_TRY(draw_percent_bar(context, {296, 483, 208, 137, 135, static_cast<std::int32_t>(panel.score)}));
    ZELK_TRY(draw_glyph_at(context, 136, 236, 482));
    ZELK_TRY(print_footer_id(context, 1198, 266));
    ZELK_TRY(print_footer_id(context, 1199, 535));
    for (std::size_t k = 0; k < count; ++k)
        ZELK_TRY(draw_glyph_at(context, 158 + (panel.marks[k] ^ 1), 400, 130 + mark_step * static_cast<std::int32_t>(k)));
    return ok();
}

InspectionPanel inspection_panel(Owners& owners) {
    InspectionPanel panel;
    system::owner::read(owners.screens->events, [&](const EventStore& e) {
        panel.current_player = e.current_player;
        panel.score = e.champ.inspection;
    });
    panel.marks = owners.screens->state_store.read()->inspection_marks;
    return panel;
}

}  // namespace zelk::screens

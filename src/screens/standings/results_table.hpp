// A page of the stage or rally results: up to ten places of the rally standings from the page
// start the championship store keeps (a class's places or every place), each its place, name,
// time and gap to the leader (or the no-time text), flag and car badge, under the page's headings.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "menu/results/results_pages.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

// Heading mode 1: the section heading and stage line head the page (`draw_section_heading`, its
// refusal the page's); 0: the two title lines (the first picked by the section-end flag).
struct ResultsTableChoice {
    std::uint32_t heading_mode = 0;
    std::uint32_t first_title = 0, section_end_title = 0;
    bool stage_time = false, class_only = false;
};
inline constexpr ResultsTableChoice class_stage_results_choice{1, 0, 0, true, true};
inline constexpr ResultsTableChoice overall_stage_results_choice{1, 0, 0, true, false};
inline constexpr ResultsTableChoice class_rally_results_choice{0, 1258, 1261, false, true};
inline constexpr ResultsTableChoice overall_rally_results_choice{0, 1259, 1262, false, false};

// The page's two title lines (mode 0) at (784, 48) in typeface 45 and (747, 119) in typeface 48.
struct ResultsHeading {
    std::uint32_t mode = 0, first = 0, second = 0;
};

// The headings, the column heads 1156, 1157 and 1151 at y 220, then the lines from y 240; the
// loop store's row word follows the lines drawn and the champ store's page end is page start + 10.
Status draw_results_lines(DrawContext& context, menu::MenuOwner& menus, const ResultsHeading& heading,
                          std::int32_t leader_time, std::uint32_t page_start, bool hours,
                          const std::vector<menu::results::ResultsLine>& lines);

// The page of a choice (opcodes 79 to 82).
Status draw_results_table(DrawContext& context, Owners& owners, const ResultsTableChoice& choice);

}  // namespace zelk::screens

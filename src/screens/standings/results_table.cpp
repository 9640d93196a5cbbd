/*
 * Draws one page of the timed standings. draw_results_table picks the leader's time, the page's
 * entries and the headings from a ResultsTableChoice, then hands finished lines to
 * draw_results_lines, which prints them and records how far the page got. The page start comes
 * from the championship store, and draw_results_lines writes the row words back to the loop and
 * championship stores. The four choices differ in heading, in stage or rally time, and in class or
 * overall places.
 */
#include "screens/standings/results_table.hpp"

#include "game_data/event_store.hpp"
#include "owners/access.hpp"
#include "screens/best_times/best_scores_table.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/section_heading.hpp"
#include "screens/standings/championship_table.hpp"
#include "screens/steps/stage_step_reads.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t results_sections_mode = 19;
constexpr std::uint32_t retired_text = 1275, no_time_text = 1274, gap_label = 1401;

// A highlighted line uses the typeface three below the plain one in each column: 13 for 16, 12 for
// 15 and 11 for 14. The y returned by the place print positions the name, and the name's returned
// y positions everything after it, so those two prints must stay first.
Status draw_results_line(DrawContext& context, const menu::results::ResultsLine& line, std::int32_t leader_time,
                         bool hours, std::int32_t y) {
    const bool lit = line.highlighted;
    const gfx::DrawnText place =
        ZELK_TRY(print_shared(context, lit ? 13 : 16, strings::format::number_text(line.place, 0, 0), 190, y));
    const gfx::DrawnText name = ZELK_TRY(print_shared(context, lit ? 12 : 15, line.name, 250, place.y));
    if (line.has_time) {
        ZELK_TRY(print_fixed_time(context, lit ? 11 : 14, menu::results::results_time_text(line.time, hours), 600, name.y));
        // The line in first place gets no gap, since it would be measured against itself.
        if (line.place != 1) {
            ZELK_TRY(print_id_in(context, lit ? 13 : 16, gap_label, 630, name.y));
            // With a leader at 30,000, a line at 31,250 shows a gap of 1,250.
            const std::uint32_t gap = line.time - static_cast<std::uint32_t>(leader_time);
            ZELK_TRY(print_fixed_time(context, lit ? 11 : 14, menu::results::results_time_text(gap, hours), 740, name.y));
        }
    } else {
        // One text at x 495 takes the place of both the time and the gap.
        ZELK_TRY(print_id_in(context, lit ? 12 : 15, line.retired ? retired_text : no_time_text, 495, name.y));
    }
    ZELK_TRY(draw_glyph_at(context, flag_glyph(static_cast<std::uint32_t>(line.nationality)), 210, name.y));
    return draw_glyph_at(context, menu::results::car_badge(line.car_number), 430, name.y);
}

// The section's title: in event mode 19 the section titles' entry, else the name of the record
// that opens the section.
Result<std::uint32_t> results_section_title(Owners& owners) {
    // The title returned is a text id, to be printed later as the heading's second line.
    const std::uint32_t section = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    if (owners.screens->champ_store.read()->event_mode == results_sections_mode) {
        // The section indexes the titles list, so 0 to 6 are accepted and anything higher is
        // refused before the lookup.
        if (section > 6) return Error::bad_input(std::string(section_past_title));
        return menu::lists::get(owners.screens->lists_store, menu::list_id::section_titles, section);
    }
    return system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& stages) -> Result<std::uint32_t> {
        // Searching for stage 0 of the section finds its opening record, whose name serves as the
        // section's title.
        const std::int32_t index = ZELK_TRY(event_store::find_section_record(stages, 0, section));
        const std::span<const std::uint8_t> record =
            ZELK_TRY(records::stages_store::record_of(stages, {0, 0, index}));
        return static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::name_string));
    });
}

}  // namespace

// Expects lines already cut to one page, as it draws every line it is given, 25 apart from y 240,
// and tests neither their number nor the bottom of the screen.
Status draw_results_lines(DrawContext& context, menu::MenuOwner& menus, const ResultsHeading& heading,
                          std::int32_t leader_time, std::uint32_t page_start, bool hours,
                          const std::vector<menu::results::ResultsLine>& lines) {
    // In mode 1 the caller has already drawn the heading, so no title lines are printed here.
    if (heading.mode == 0) {
        ZELK_TRY(print_id_in(context, 45, heading.first, 784, 48));
        ZELK_TRY(print_id_in(context, 48, heading.second, 747, 119));
    }
    ZELK_TRY(print_id_in(context, 16, 1156, 200, 220));
    ZELK_TRY(print_id_in(context, 15, 1157, 250, 220));
    ZELK_TRY(print_id_in(context, 15, 1151, 500, 220));
    // Both words are set before the first line, so an empty page leaves first_shown at the page
    // start. From start 10, four lines end with first_shown at 14 while next_page_row is 20.
    menus.loop_store.write()->first_shown = page_start;
    menus.champ_store.write()->next_page_row = page_start + 10;
    std::int32_t y = 240;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ZELK_TRY(draw_results_line(context, lines[k], leader_time, hours, y));
        // Updated after each line that was drawn, so if line k fails the word still counts the
        // lines before it.
        menus.loop_store.write()->first_shown = page_start + static_cast<std::uint32_t>(k) + 1;
        y += 25;
    }
    return ok();
}

Status draw_results_table(DrawContext& context, Owners& owners, const ResultsTableChoice& choice) {
    const std::uint32_t selected = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.selected_class; });
    const std::uint32_t section = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    // A section without a record is refused here, before the standings are read or anything is
    // drawn.
    const bool found = system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& stages) {
        return event_store::record_for_menu(stages, section);
    });
    if (!found) return Error::bad_input(std::string(section_past_record_table));
    // The two leader functions take their flag in opposite senses: a stage page passes false to
    // the class one and true to the overall one. The leader must be of the same kind as the times
    // in the lines, or the gaps would mix stage and rally times.
    const std::int32_t leader = choice.class_only
                                    ? ZELK_TRY(menu::results::class_leader_time(owners, static_cast<std::int32_t>(selected),
                                                                                !choice.stage_time))
                                    : ZELK_TRY(menu::results::overall_leader_time(owners, choice.stage_time));
    const std::uint32_t page_start = owners.screens->champ_store.read()->first_row;
    // The entries are fetched ahead of the heading, so a refusal here leaves nothing drawn.
    const std::vector<menu::results::PageEntry> page = ZELK_TRY(menu::results::page_entries(
        owners, {menu::StandingsTable::Timed, choice.class_only, static_cast<std::int32_t>(selected)}, page_start));
    ResultsHeading heading{choice.heading_mode, 0, 0};
    if (choice.heading_mode == 1) {
        // The stage pages open with the section's title and the stage line; a refused heading
        // leaves the rows undrawn.
        const SectionPlace place = section_place(owners);
        ZELK_TRY(with_stage_tables(owners, [&](const records::StagesStore& stages) {
            return draw_section_heading(context, stages, place);
        }));
    } else if (choice.heading_mode == 0) {
        // Bit 0 alone decides, and other bits of the word are ignored. The class rally page shows
        // title 1261 when it is set and 1258 when it is clear.
        const bool section_end = (owners.screens->state_store.read()->flag_7 & 1) != 0;
        heading.first = section_end ? choice.section_end_title : choice.first_title;
        heading.second = ZELK_TRY(results_section_title(owners));
    }
    // In mode 1 the heading is on the screen by now, so a failure here leaves it without rows.
    const std::vector<menu::results::ResultsLine> lines = ZELK_TRY(menu::results::results_lines(page, choice.stage_time));
    return draw_results_lines(context, *owners.screens, heading, leader, page_start,
                              owners.language->always_show_hours == 1, lines);
}

}  // namespace zelk::screens

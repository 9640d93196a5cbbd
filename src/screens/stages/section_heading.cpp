/*
 * Finds the title and the stage line of the current section and prints them one under the other.
 * Both go through find_section_record, which is asked for stage 0 to get the title's record and
 * for the current stage to get the line's. A refused label does not stop the heading; other
 * refusals do.
 */
#include "screens/stages/section_heading.hpp"

#include "game_data/event_store.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/shared_line.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_reads.hpp"

namespace zelk::screens {

Result<std::uint32_t> section_title_id(const records::StagesStore& store, const SectionPlace& place) {
    // Looked up before the mode is tested, so a refusal here also ends the call in the
    // listed-titles mode, which does not use the record.
    const std::int32_t title = ZELK_TRY(event_store::find_section_record(store, 0, place.section));
    if (place.event_mode == listed_titles_mode) {
        if (place.section >= place.listed_titles.size()) return Error::bad_input(std::string(section_past_title));
        return place.listed_titles[place.section];
    }
    const auto record = ZELK_TRY(located_stage_record(store, {0, 0, title}));
    return static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::name_string));
}

Status draw_title_and_line(DrawContext& context, std::uint32_t title_id, const LineWriter& line) {
    // The title is printed before the writer runs, so it stays on the sink when the line is
    // refused.
    ZELK_TRY(print_id_in(context, heading_typeface, title_id, heading_x, title_y));
    const std::string text = ZELK_TRY(line());
    return print_through_shared(context, heading_typeface, text, heading_x, line_y);
}

Status draw_section_heading(DrawContext& context, const records::StagesStore& store, const SectionPlace& place) {
    if (!event_store::record_for_menu(store, place.section))
        return Error::bad_input(std::string(section_past_record_table));
    const std::uint32_t title = ZELK_TRY(section_title_id(store, place));
    const std::int32_t index =
        ZELK_TRY(event_store::find_section_record(store, static_cast<std::int32_t>(place.stage), place.section));
    // Keeps the first refused label. The label itself becomes "", so the line is still built and
    // drawn, and the error is returned only afterwards.
    std::optional<Error> noted;
    const LabelOf label_of = [&](std::uint32_t id) { return label_text_or_note(context.texts, noted, id); };
    ZELK_TRY(draw_title_and_line(context, title, [&] {
        return stage_line_within(store, label_of, {0, 0, index}, result_line_label);
    }));
    if (noted) return *noted;
    return ok();
}

}  // namespace zelk::screens

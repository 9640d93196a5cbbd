/*
 * Draws a stage's best times by finding the stage's record from the section and stage in play,
 * then printing the section heading and the times page in one drawing context. Both parts use the
 * same section place and stage tables, so heading and times agree.
 */
#include "screens/steps/best_times_steps.hpp"

#include "game_data/event_store.hpp"
#include "owners/access.hpp"
#include "screens/best_times/stage_best_times.hpp"
#include "screens/stages/step_helpers.hpp"
#include "screens/stages/section_heading.hpp"
#include "screens/steps/best_times_context.hpp"
#include "screens/steps/stage_step_reads.hpp"

namespace zelk::screens {

// The stage's best times after a championship stage: under the section's title and the stage's
// line, its ten best times and the record line of its top speed.
Status draw_best_times_step(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const SectionPlace place = section_place(owners);
    const std::uint32_t section = place.section, stage = place.stage;
    saves::TypedTable& table = owners.saves->best_times_store->table(saves::table_number::rally_times_0);
    const bool hours = owners.language->always_show_hours == 1;
    const std::uint32_t unit = owners.language->globals.read_word(0);
    // All drawing happens inside this read, because the stages reference is used up to the last
    // print.
    return system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& stages) -> Status {
        // A missing section record or times table is refused before a context is made.
        if (!event_store::record_for_menu(stages, section) || !table.exists())
            return Error::bad_input(std::string(no_section_or_times));
        const std::int32_t record =
            ZELK_TRY(event_store::find_section_record(stages, static_cast<std::int32_t>(stage), section));
        const records::StageTableRef ref{0, 0, record};
        // The reference is checked before the page uses it as an index.
        ZELK_TRY(check_record_index(ref));
        return with_best_times_context(owners, [&](DrawContext& context) -> Status {
            // If the heading is refused, the times are not drawn.
            ZELK_TRY(draw_section_heading(context, stages, place));
            return draw_best_times_page(context, menus, stages, table, ref, hours, unit);
        });
    });
}

}  // namespace zelk::screens

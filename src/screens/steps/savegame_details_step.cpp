/*
 * Draws the details of the saved game under the cursor. The item and the page give a slot number,
 * keep_slot_details refreshes the kept copy when that number has changed, and saved_heading and
 * read_saved_car turn the kept bytes into what draw_filled shows. The kept copy lives in the saves
 * owner and outlasts the call. Code that rewrites a slot while the cursor rests on it must
 * therefore clear the valid flag, or the old details stay on the page.
 */
#include "screens/steps/savegame_details_step.hpp"

#include <array>

#include "game_data/event_store.hpp"
#include "menu_state/lists_store.hpp"
#include "owners/access.hpp"
#include "saves/slot_names.hpp"
#include "screens/savegame_details/savegame_details.hpp"
#include "screens/stages/section_heading.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "screens/steps/stage_step_reads.hpp"
#include "screens/steps/stage_steps.hpp"

namespace zelk::screens::steps {
namespace {

namespace details = draw_savegame_details;

constexpr std::uint32_t slots_on_a_page = 10;
// Sections 0 to 6 have a title; a saved section of 7 or more is refused before it is used in any
// look-up.
constexpr std::uint32_t section_titles = 7;
// The saved game's head words: the players, the stage within its section, the section and the
// championship's event mode.
constexpr std::size_t saved_players_word = 48, saved_stage_word = 56, saved_section_word = 60, saved_mode_word = 68;

// The kept details for the slot, read from its file when they are another slot's.
Status keep_slot_details(saves::SlotStore& slots, std::uint32_t slot) {
    saves::SavedDetails& kept = slots.details;
    // The empty answer is kept too, so resting on an empty slot does not look its name up again.
    if (kept.valid && kept.slot == slot) return ok();
    // The look-up comes before any change to the kept copy: if it fails, the earlier slot's
    // details stay whole and still belong to their own slot.
    const saves::SlotState state = ZELK_TRY(saves::savegame_slot_name(slots, slot));
    kept.valid = true;
    kept.slot = slot;
    kept.empty = state != saves::SlotState::Named;
    // For an empty slot the bytes of the slot before it remain in kept.game, so a reader must test
    // kept.empty first, as draw_savegame_details_on does.
    if (!kept.empty) {
        const auto game = slots.savegame_block.read();
        kept.game.put_bytes(0, game->bytes(0, saves::saved_details_size));
    }
    return ok();
}

// Builds the heading from the saved game's own section, stage and event mode, not from the
// championship being played. Only the titles and the stage tables come from the running game.
Result<details::SavedHeading> saved_heading(Owners& owners, const saves::SavedDetails& kept) {
    SectionPlace place;
    place.section = kept.game.u32(saved_section_word);
    place.stage = kept.game.u32(saved_stage_word);
    place.event_mode = kept.game.u32(saved_mode_word);
    if (place.section >= section_titles) return Error::bad_input(std::string(section_past_title));
    for (std::size_t k = 0; k < place.listed_titles.size(); ++k)
        place.listed_titles[k] = menu::lists::get(owners.screens->lists_store, section_titles_list, k);
    return with_stage_tables(owners, [&](const records::StagesStore& store) -> Result<details::SavedHeading> {
        details::SavedHeading heading;
        heading.title_id = ZELK_TRY(section_title_id(store, place));
        const std::int32_t index =
            ZELK_TRY(event_store::find_section_record(store, static_cast<std::int32_t>(place.stage), place.section));
        const auto record = ZELK_TRY(located_stage_record(store, {0, 0, index}));
        heading.stage_number =
            static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::number));
        heading.event_mode_19 = place.event_mode == listed_titles_mode;
        return heading;
    });
}

}  // namespace

Status draw_savegame_details_on(Owners& owners, DrawContext& context) {
    const std::uint32_t item = owners.screens->loop_store.read()->current_value;
    saves::SlotStore& slots = owners.saves->slots;
    if (item > slots_on_a_page) {
        slots.details.valid = false;
        slots.details.empty = true;
        return details::draw_empty(context);
    }
    // On page 2, item 3 is slot 10 * 2 + 3 - 1 = 22.
    const std::uint32_t page = owners.screens->pages_store.read()->pages[menu::page_word::savegame];
    // As the game counts it: the item before the first slot of page 0 is no slot at all.
    ZELK_TRY(keep_slot_details(slots, slots_on_a_page * page + item - 1));
    const saves::SavedDetails& kept = slots.details;
    if (kept.empty) return details::draw_empty(context);
    const details::SavedHeading heading = ZELK_TRY(saved_heading(owners, kept));
    // All four cars are read whatever the saved player count is, and before anything is drawn, so
    // one unreadable car ends the step with no half-filled panel.
    std::array<details::SavedCarView, 4> cars;
    for (std::uint32_t car = 0; car < cars.size(); ++car)
        cars[car] = ZELK_TRY(details::read_saved_car(kept.game.all(), car));
    return details::draw_filled(context, heading, kept.game.u32(saved_players_word), cars);
}

Status draw_savegame_details(Owners& owners) {
    // The context belongs to this object, which has to live until the drawing call has returned.
    OwnedDrawing drawing(owners);
    return draw_savegame_details_on(owners, drawing.context);
}

}  // namespace zelk::screens::steps

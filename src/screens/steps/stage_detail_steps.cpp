/*
 * Draws the pages about one stage, with its heading, card and best time, for the championship,
 * single rally, time trial and arcade menus. A step settles which stage is meant from the event
 * store, the section place or the arcade store, then opens a drawing and does its record look-ups
 * inside with_stage_tables. Several steps also write: titles into the current menu's items, the
 * chosen group, and the race state's track and stage number. Showing a page is thus part of
 * setting up the race. An error ends a step at once and leaves earlier writes in place.
 */
#include "screens/steps/stage_detail_steps.hpp"

#include <span>
#include <string>

#include "game_data/event_store.hpp"
#include "menu_state/menus_store.hpp"
#include "screens/best_times/best_times_views.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/best_times/stage_card.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/shared_line.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/stages/step_helpers.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "screens/steps/stage_step_reads.hpp"
#include "screens/steps/stage_steps.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::screens {
namespace {

using records::StagesStore;
using records::StageTableRef;
namespace tn = saves::table_number;

constexpr std::uint32_t card_heading_face = 17, arcade_card_heading_face = 14;

// Gives a reference into the store, not a copy. The number only picks the table; whether it is
// loaded is a separate test, made with table_loaded.
saves::TypedTable& best_times_table(Owners& owners, std::size_t number) {
    return owners.saves->best_times_store->table(number);
}

std::uint32_t race_word_at(Owners& owners, std::size_t at) { return owners.session->race.state.read()->u32(at); }
void set_race_word_at(Owners& owners, std::size_t at, std::uint32_t value) {
    owners.session->race.state.write()->set_u32(at, value);
}

// The stage card of a stage about to be chosen or driven: the race state's track takes the
// card's race word (word 13 of the stage's track entry, the course the race loads, as a
// championship stage's own step gives the race) once the card reaches it.
Status draw_race_copy_card(Owners& owners, DrawContext& context, const StagesStore& stages, const StageTableRef& ref,
                           std::uint32_t heading_face) {
    // Starts as the present track, so a card that ends before reaching its race word leaves the
    // same value to be written back.
    std::uint32_t race_word = race_word_at(owners, race::state_cell::track);
    const StageCard card{heading_face, &race_word, time_and_unit(owners).unit};
    // The Status is held instead of being returned through ZELK_TRY, so that the write below
    // happens whether or not the card was drawn in full.
    const Status drawn = draw_stage_card(context, stages, ref, stage_card_facts(owners, stages, ref), card);
    set_race_word_at(owners, race::state_cell::track, race_word);
    return drawn;
}

// The event's current stage with a table selected and its group 0 or 1.
Result<event_store::CurrentStage> chosen_stage(Owners& owners) {
    const event_store::CurrentStage current = ZELK_TRY(
        system::owner::read(owners.screens->events, [](const EventStore& e) { return event_store::current_stage_entry(e); }));
    // The end mark in the entry's kind stands for no table being selected, so there is no stage to
    // look up.
    if (current.entry.kind == records::end_mark_kind) return Error::bad_input(std::string(no_record_table_selected));
    // The group is later added to first_group_title, which has titles for groups 0 and 1 only.
    if (current.group > 1) return Error::bad_input(std::string(group_past_title));
    return current;
}

// The current menu's items when it has the two a stage choice writes.
Result<std::span<InlineSection<menu::MenuItem>>> two_choice_items(menu::MenuOwner& menus) {
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    const Error none = Error::bad_input(std::string(no_current_menu_to_write));
    // Menus count from 1 and the store from 0: menu 99 becomes index 98, the last one accepted,
    // while 0 and 100 both end in the error.
    if (current < 1 || current - 1 > 98) return none;
    const auto items = menu::menus_store::menu_items(menus.menus_store, static_cast<std::uint16_t>(current - 1));
    // Callers write items 0 and 1 without a further test, so a shorter menu has to be refused
    // here.
    if (items.size() < 2) return none;
    return items;
}

// The chosen stage's group title and table title into the current menu's first two items.
struct ChosenStage {
    event_store::CurrentStage current;
    StageTableRef ref;
};
// Both look-ups that can fail, the stage and the menu's items, come before the first write. A
// failure therefore leaves the two titles as they were, never one new and one old.
Result<ChosenStage> choose_stage_items(Owners& owners) {
    const event_store::CurrentStage current = ZELK_TRY(chosen_stage(owners));
    const StageTableRef ref = table_ref_of(current.entry, current.number);
    const std::uint32_t title = with_stage_tables(owners, [&](const StagesStore& s) { return stage_table_title(s, ref); });
    const auto items = ZELK_TRY(two_choice_items(*owners.screens));
    // Group 0 gives first_group_title itself and group 1 the id after it.
    menu::menus_store::put_item_value(items[0], static_cast<std::int32_t>(first_group_title + current.group));
    menu::menus_store::put_item_value(items[1], static_cast<std::int32_t>(title));
    return ChosenStage{current, ref};
}

// The field is read as signed and handed on as unsigned, so a slot of -1 would reach
// best_times_view as 4294967295.
std::uint32_t event_slot_of(std::span<const std::uint8_t> record) {
    return static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::event_slot));
}

// The next stage (43) and the stage view (52): the section's title and the stage's line, the
// card and the stage's best time from the championship stages' table.
Status draw_section_stage(Owners& owners, bool view) {
    menu::MenuOwner& menus = *owners.screens;
    const SectionPlace place = section_place(owners);
    const std::uint32_t skipped = system::owner::read(menus.events, [](const EventStore& e) { return e.skipped_pages; });
    // The next-stage page has the full section heading in every case. The view has it only in
    // event mode 2 with no skipped pages; otherwise it prints the section's title alone.
    const bool result_line = !view || (place.event_mode == 2 && skipped == 0);
    const TimeAndUnit shown = time_and_unit(owners);
    saves::TypedTable& table = best_times_table(owners, saves::stage_times_table(false, 0));
    OwnedDrawing drawing(owners);
    DrawContext& context = drawing.context;
    return with_stage_tables(owners, [&](const StagesStore& stages) -> Status {
        if (result_line) {
            ZELK_TRY(draw_section_heading(context, stages, place));
        } else {
            const std::uint32_t title = ZELK_TRY(section_title_id(stages, place));
            ZELK_TRY(print_id_in(context, heading_typeface, title, heading_x, title_y));
        }
        // The place holds a stage number within its section; this turns the pair into the record
        // index that the card and the best time both use.
        const std::int32_t record =
            ZELK_TRY(event_store::find_section_record(stages, static_cast<std::int32_t>(place.stage), place.section));
        const StageTableRef ref{0, 0, record};
        // Only the view writes the second heading into the menu; the next-stage page leaves it
        // alone.
        if (view) ZELK_TRY(write_second_stage_heading(context, menus, stages, ref));
        // The null race word means this step does not write the race state's track, unlike the
        // steps that go through draw_race_copy_card.
        ZELK_TRY(draw_stage_card(context, stages, ref, stage_card_facts(owners, stages, ref),
                                 StageCard{card_heading_face, nullptr, shown.unit}));
        return draw_stage_record_times(context, stages, table, ref, shown.hours, shown.unit);
    });
}

}  // namespace

Status draw_next_stage(Owners& owners) {
    return draw_section_stage(owners, false);
}

Status draw_view_stage(Owners& owners) {
    return draw_section_stage(owners, true);
}

// Writes before it draws: first the two menu titles, then the race's stage number, then the track
// along with the card. If a later drawing call fails, the values already written stay.
Status draw_stage_choice(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const ChosenStage chosen = ZELK_TRY(choose_stage_items(owners));
    const event_store::CurrentStage& current = chosen.current;
    const StageTableRef& ref = chosen.ref;
    // No other step here sets the stage number; the time trial and arcade steps change only the
    // track.
    set_race_word_at(owners, race::state_cell::stage_number, current.number);
    const TimeAndUnit shown = time_and_unit(owners);
    OwnedDrawing drawing(owners);
    return with_stage_tables(owners, [&](const StagesStore& stages) -> Status {
        ZELK_TRY(write_second_stage_heading(drawing.context, menus, stages, ref));
        ZELK_TRY(draw_race_copy_card(owners, drawing.context, stages, ref, card_heading_face));
        return draw_rally_best_time(drawing.context, stages, *owners.saves->best_times_store, current.group, ref,
                                    shown.hours, shown.unit);
    });
}

// Unlike the two choice steps, this one leaves the menu's first two items alone and prints the
// group's and the stage's titles itself, at title_y and 148, with the stage line below them at
// 177.
Status draw_time_trial_stage_details(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const event_store::CurrentStage current = ZELK_TRY(chosen_stage(owners));
    const StageTableRef ref = table_ref_of(current.entry, current.number);
    const TimeAndUnit shown = time_and_unit(owners);
    OwnedDrawing drawing(owners);
    DrawContext& context = drawing.context;
    ZELK_TRY(print_id_in(context, heading_typeface, first_group_title + current.group, heading_x, title_y));
    // Kept only once the stage was found and the group's title printed; an error before this
    // leaves the earlier group.
    menus.state_store.write()->chosen_group = current.group;
    return with_stage_tables(owners, [&](const StagesStore& stages) -> Status {
        ZELK_TRY(print_id_in(context, heading_typeface, stage_table_title(stages, ref), heading_x, 148));
        // The text written into the menu is also returned, and that same string is printed below,
        // so the page and the menu cannot differ.
        const std::string line = ZELK_TRY(write_second_stage_heading(context, menus, stages, ref));
        ZELK_TRY(print_through_shared(context, heading_typeface, line, heading_x, 177));
        ZELK_TRY(draw_race_copy_card(owners, context, stages, ref, card_heading_face));
        return draw_rally_best_time(context, stages, *owners.saves->best_times_store, current.group, ref, shown.hours,
                                    shown.unit);
    });
}

Status draw_arcade_next_stage(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    // A copy, so the level and the stage stay the same from the checks to the last drawing call.
    const menu::ArcadeStore arcade = *menus.arcade_store.read();
    const StageTableRef table_ref = ZELK_TRY(arcade_stage_entry(arcade.arcade_level));
    // Stages 0 to 7 are accepted. This test and the table's come before the drawing is opened, so
    // a bad stage or an unloaded table draws nothing.
    if (arcade.arcade_stage > 7) return Error::bad_input(std::string(record_index_past_end));
    saves::TypedTable& table = best_times_table(owners, tn::rally_times_1);
    ZELK_TRY(table_loaded(table, no_stage_record_or_times));
    OwnedDrawing drawing(owners);
    DrawContext& context = drawing.context;
    return with_stage_tables(owners, [&](const StagesStore& stages) -> Status {
        ZELK_TRY(draw_table_title_and_line(context, stages, [&] { return arcade_stage_entry(arcade.arcade_level); },
                                           [&] { return arcade.arcade_stage; }));
        // Only the slot is taken from the level's entry; the kind is set here and the arcade stage
        // becomes the number within that table.
        const StageTableRef ref = table_ref_of({records::stage_table_kind, table_ref.slot}, arcade.arcade_stage);
        ZELK_TRY(draw_race_copy_card(owners, context, stages, ref, arcade_card_heading_face));
        return draw_arcade_stage_record(owners, context, stages, arcade.arcade_level, arcade.arcade_stage);
    });
}

// Draws into the caller's context and reads the caller's stage tables, so it has to be called
// inside with_stage_tables. The row is found in steps: the level gives a table slot, slot and
// stage give a record, and the record's event slot picks the row of best times.
Status draw_arcade_stage_record(Owners& owners, DrawContext& context, const StagesStore& stages, std::uint32_t level,
                                std::uint32_t stage) {
    const StageTableRef table_ref = ZELK_TRY(arcade_stage_entry(level));
    const StageTableRef ref = table_ref_of({records::stage_table_kind, table_ref.slot}, stage);
    const std::span<const std::uint8_t> record = ZELK_TRY(located_stage_record(stages, ref));
    // The loaded test is not made here; draw_arcade_next_stage makes it before it starts drawing.
    const BestTimeRow view = ZELK_TRY(best_times_view(best_times_table(owners, tn::rally_times_1), event_slot_of(record)));
    const TimeAndUnit shown = time_and_unit(owners);
    return draw_arcade_best_time(context, level, stage, stages, view, shown.hours, shown.unit);
}

Status draw_arcade_best_times_page(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const menu::ArcadeStore arcade = *menus.arcade_store.read();
    // The functions in the choice capture by reference, so the choice must not outlive this call.
    // The table is fetched only when draw_times_table asks for it.
    const TimesTableChoice choice{[&] { return arcade_stage_entry(arcade.arcade_level); }, [&] { return arcade.arcade_stage; },
                              [&]() -> saves::TypedTable& { return best_times_table(owners, tn::rally_times_1); },
                              RowsMode::KeepLineAndBadge};
    OwnedDrawing drawing(owners);
    return with_stage_tables(owners, [&](const StagesStore& stages) {
        return draw_times_table(drawing.context, menus, stages, choice, time_and_unit(owners).hours);
    });
}

Status draw_time_trial_stage_choice(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const ChosenStage chosen = ZELK_TRY(choose_stage_items(owners));
    const event_store::CurrentStage& current = chosen.current;
    const StageTableRef& ref = chosen.ref;
    // Written before the loaded test and the drawing, as the menu titles are, so all three stay
    // changed when the table turns out not to be loaded.
    menus.state_store.write()->chosen_group = current.group;
    // The true argument selects the time trial tables, and the group picks between them;
    // draw_section_stage passes false for the championship's.
    saves::TypedTable& table = best_times_table(owners, saves::stage_times_table(true, current.group));
    ZELK_TRY(table_loaded(table, no_time_trial_table));
    const TimeAndUnit shown = time_and_unit(owners);
    OwnedDrawing drawing(owners);
    DrawContext& context = drawing.context;
    return with_stage_tables(owners, [&](const StagesStore& stages) -> Status {
        ZELK_TRY(write_second_stage_heading(context, menus, stages, ref));
        ZELK_TRY(draw_race_copy_card(owners, context, stages, ref, card_heading_face));
        // The index is checked before the record is located, so a ref out of range ends here and
        // never reaches the best times table.
        ZELK_TRY(check_record_index(ref));
        const std::span<const std::uint8_t> record = ZELK_TRY(located_stage_record(stages, ref));
        const BestTimeRow view = ZELK_TRY(best_times_view(table, event_slot_of(record)));
        return draw_best_time_and_holder(context, stages, view, ref, 1, shown.hours, shown.unit);
    });
}

Status draw_time_trial_best_times_page(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    // The three words come from one read and so belong to the same selection. They share a type,
    // so swapping two of them would still compile; the order is group, stage, entry.
    const auto [group, stage, entry] = system::owner::read(
        menus.events, [](const EventStore& e) { return std::array<std::uint32_t, 3>{e.stage_group, e.stage, e.entry}; });
    const TimesTableChoice choice{[&] { return listed_stage_entry(group, stage); }, [&] { return entry; },
                              [&]() -> saves::TypedTable& {
                                  // The group that picks the listed stage also picks the times
                                  // table; the two have to agree for the rows to belong to the
                                  // stage in the heading.
                                  return best_times_table(owners, saves::stage_times_table(true, group));
                              },
                              RowsMode::Draw};
    OwnedDrawing drawing(owners);
    return with_stage_tables(owners, [&](const StagesStore& stages) {
        return draw_times_table(drawing.context, menus, stages, choice, time_and_unit(owners).hours);
    });
}

}  // namespace zelk::screens

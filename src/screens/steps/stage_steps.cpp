/*
 * Prepares the texts of the stage choice menus and draws the rally's stage list. The setters
 * follow one pattern: read the choice or current stage, check it against the stage lists, then
 * write item values, a label or the heading buffer that the menus show. Checks and writes
 * alternate, so an error can leave the earlier writes in place. Each access to the stage tables
 * goes through its own short borrow.
 */
#include "screens/steps/stage_steps.hpp"

#include <array>
#include <tuple>
#include <utility>

#include "game_data/event_store.hpp"
#include "menu_state/lists_store.hpp"
#include "menu_state/static_menus.hpp"
#include "owners/access.hpp"
#include "screens/best_times/best_times_views.hpp"
#include "screens/stages/section_heading.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_list.hpp"
#include "screens/stages/step_helpers.hpp"
#include "fatal/refuse.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "screens/steps/stage_step_reads.hpp"

namespace zelk::screens {
namespace {

using records::StagesStore;
using records::StageTableRef;

// Word 4 of the menu's label first label + 5.
Status write_choice_label(menu::MenuOwner& menus, std::uint16_t menu, std::uint32_t value) {
    // The offset is in bytes, so word 4 of a label lies at 16. With a first label of 10, the value
    // goes to 15 * label_size + 16.
    const std::uint32_t label = menu::static_menu(menu).first_label + 5u;
    return menu::menus_store::write_label_word(menus.menus_store, label * menu::label_size + 16, value);
}

// Builds the line as an owned string, so it stays valid after the borrow ends. The label id
// decides the line's wording: the best-times choice passes result_line_label, the course choice
// keeps the default.
Result<std::string> choice_line(Owners& owners, const string_table::TextContext& texts, const StageTableRef& ref,
                                std::uint32_t label = choice_line_label) {
    return with_stage_tables(owners, [&](const StagesStore& store) {
        return stage_line_for_entry(store, [&](std::uint32_t id) { return label_text(texts, id); }, ref, label);
    });
}

// Items are numbered from 1 here, so number 2 writes items[1]. There is no bounds test inside;
// callers compare the size first.
void put_item(std::span<InlineSection<menu::MenuItem>> items, std::size_t number, std::uint32_t value) {
    menu::menus_store::put_item_value(items[number - 1], static_cast<std::int32_t>(value));
}

}  // namespace

// Fills items 2 to 4 of the choice menu, then the heading and the caption, from the champ store's
// choice.
Status set_best_times_choice_texts(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const menu::ChampStore::BestTimesChoice choice = menus.champ_store.read()->best_times_choice;
    const Error past_items = Error::bad_input(std::string(menu::menus_store::item_past_end));
    const auto items = menu::menus_store::menu_items(menus.menus_store, menus.menu_numbers[best_times_choice_field]);
    // Only the check matters, the entry itself is dropped: an unlisted group or stage ends the
    // step before an item is written.
    ZELK_TRY(records::stage_list_entry(choice.group, choice.stage));
    // The size is tested before each item, so a menu of two items gets its second value and then
    // returns the error.
    if (items.size() < 2) return past_items;
    put_item(items, 2, choice.group == 1 ? 412 : 411);
    if (items.size() < 3) return past_items;
    put_item(items, 3, choice.second_set == 1 ? 414 : 413);
    const StageTableRef ref = ZELK_TRY(check_stage_count(choice.group, choice.stage, choice.number));
    const std::uint32_t title = with_stage_tables(owners, [&](const StagesStore& store) { return stage_table_title(store, ref); });
    ZELK_TRY(set_fourth_item_value(items, static_cast<std::int32_t>(title)));
    OwnedDrawing drawing(owners);
    const std::string line = ZELK_TRY(choice_line(owners, drawing.texts, ref, result_line_label));
    ZELK_TRY(stage_line_into_buffer(menus.text_buffers.second_heading, line, stage_line_name));
    // The switch is OR-ed into the text id: 0 keeps the base caption, and other values set further
    // bits in it.
    const std::uint32_t caption = best_times_caption | menus.state_store.read()->seal_codes;
    std::string text = label_text(drawing.texts, caption);
    // The closing zero is made part of the text, so it is handed to the buffer write along with
    // the characters.
    text.push_back('\0');
    return plain_buffer::write_256(menus.text_buffers.caption, text, "the caption");
}

// Works from the event's current stage, not from the best-times choice.
Status set_stage_choice_titles(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const event_store::CurrentStage current =
        ZELK_TRY(system::owner::read(menus.events, [](const EventStore& e) { return event_store::current_stage_entry(e); }));
    // The end mark closes a list and names no table, so it has to be refused before the entry is
    // made into a reference.
    if (current.entry.kind == records::end_mark_kind) return Error::bad_input(std::string(no_choice_tables));
    const StageTableRef ref = table_ref_of(current.entry, current.number);
    OwnedDrawing drawing(owners);
    ZELK_TRY(with_stage_tables(owners, [&](const StagesStore& store) {
        return write_second_stage_heading(drawing.context, menus, store, ref);
    }));
    // The heading is already written at this point. Groups 0 and 1 have consecutive title ids, so
    // group 1 gives first_group_title + 1.
    if (current.group >= 2) return Error::bad_input(std::string(group_past_title));
    const std::uint16_t menu = menus.menu_numbers[stage_choice_field];
    InlineSection<menu::MenuItem>* item = ZELK_TRY(menu::menus_store::menu_item(menus.menus_store, menu, 1));
    menu::menus_store::put_item_value(*item, static_cast<std::int32_t>(first_group_title + current.group));
    const std::uint32_t title = with_stage_tables(owners, [&](const StagesStore& store) { return stage_table_title(store, ref); });
    return write_choice_label(menus, menu, title);
}

// Like the stage choice's titles, but from the event's chosen group, stage and entry, with the
// stage line put straight into the heading buffer.
Status set_course_choice_titles(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const auto [group, stage, number] = system::owner::read(
        menus.events, [](const EventStore& e) { return std::array<std::uint32_t, 3>{e.stage_group, e.stage, e.entry}; });
    ZELK_TRY(records::stage_list_entry(group, stage));
    const std::uint16_t menu = menus.menu_numbers[course_choice_field];
    if (group >= 2) return Error::bad_input(std::string(group_past_title));
    InlineSection<menu::MenuItem>* item = ZELK_TRY(menu::menus_store::menu_item(menus.menus_store, menu, 1));
    menu::menus_store::put_item_value(*item, static_cast<std::int32_t>(first_group_title + group));
    // The entry number is checked only now, after item 1 has its title; an error here leaves that
    // title in place.
    const StageTableRef ref = ZELK_TRY(check_stage_count(group, stage, number));
    const std::uint32_t title = with_stage_tables(owners, [&](const StagesStore& store) { return stage_table_title(store, ref); });
    ZELK_TRY(write_choice_label(menus, menu, title));
    OwnedDrawing drawing(owners);
    const std::string line = ZELK_TRY(choice_line(owners, drawing.texts, ref));
    return stage_line_into_buffer(menus.text_buffers.second_heading, line, stage_line_name);
}

Status draw_rally_stages(Owners& owners) {
    const SectionPlace place = section_place(owners);
    const std::uint32_t unit_switch = owners.language->globals.read_word(0);
    OwnedDrawing drawing(owners);
    // The list drawing can leave an error here and still return success. An error it returns
    // directly goes out first, through ZELK_TRY; the noted one is returned only once the drawing
    // is through.
    std::optional<Error> noted;
    ZELK_TRY(with_stage_tables(owners, [&](const StagesStore& store) -> Status {
        // Confirms that the section has a record before its title is looked up.
        if (!event_store::record_for_menu(store, place.section))
            return Error::bad_input(std::string(section_past_record_table));
        const std::uint32_t title = ZELK_TRY(section_title_id(store, place));
        const std::int32_t first = ZELK_TRY(event_store::find_section_record(store, 1, place.section));
        // Kind 0 and group 0 name the championship table, the one overall_stage_record walks; the
        // list starts from the section record found in it.
        const StageListPage page{title, {0, 0, first}, place.stage, unit_switch};
        return draw_stage_list(drawing.context, store, page, owners.screens->draw_work_store, noted);
    }));
    if (noted) return *noted;
    return ok();
}

}  // namespace zelk::screens

/*
 * Draws the best times of the one stage held in the champ store's choice. The choice becomes a
 * table reference, which leads to the stage record; that record's event slot then leads to the
 * rows of a times table. Most checks come before the first write to the menu's items, so that a
 * refused choice leaves them as they were. The reading and drawing run inside one borrow of the
 * stage tables.
 */
#include "screens/steps/stage_results_step.hpp"

#include <string>
#include <vector>

#include "menu_state/menus_store.hpp"
#include "screens/best_times/best_times_views.hpp"
#include "screens/best_times/record_holders.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/best_times/seal_codes.hpp"
#include "screens/best_times/stage_best_times.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "screens/steps/stage_step_reads.hpp"

namespace zelk::screens {
namespace {

namespace rf = records::record_field;
using records::StagesStore;
using records::StageTableRef;

// The limit holds for one walk: the count of passed records restarts at 0 when the second walk
// begins.
constexpr std::uint32_t results_walk_room = 0x1000;
constexpr std::int32_t section_tag = 4, stage_tag = 0;

// Keeps the bits of the signed field, so a stored -1 comes out as 0xFFFFFFFF.
std::uint32_t results_word(std::span<const std::uint8_t> record, std::size_t at) {
    return static_cast<std::uint32_t>(records::stages_store::field_i32(record, at));
}

// The items 1..3 of the current menu (`current` from 1).
// The page's selectors after its first item (Back): the stage set, the table kind and the rally,
// as the choice's own texts step writes them, and the stage, which reads the stage's name.
Status put_results_items(menu::MenuOwner& menus, std::uint32_t current, const std::array<std::uint32_t, 4>& values) {
    // The store counts menus from 0, so current 1 is menu 0. A current of 0 would wrap to 65535
    // here; the caller refuses it beforehand.
    const auto items = menu::menus_store::menu_items(menus.menus_store, static_cast<std::uint16_t>(current - 1));
    // Value k goes to item k + 1. The size is checked item by item, so a menu of three items gets
    // items 1 and 2 written before the error is returned.
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k + 1 >= items.size()) return Error::bad_input(std::string(menu::menus_store::item_past_end));
        menu::menus_store::put_item_value(items[k + 1], static_cast<std::int32_t>(values[k]));
    }
    return ok();
}

}  // namespace

// Two walks share one position in the table. With the tags 4, 0, 0, 4, 0, section 2 and number 1,
// the first walk stops at index 3, the position moves to 4, and the second walk stops there at
// once, giving 4.
Result<std::int32_t> overall_stage_record(const StagesStore& stages, std::uint32_t section, std::uint32_t number) {
    const std::vector<std::uint8_t> bytes = records::stages_store::read_stage_records(stages, 0, 0);
    const std::size_t count = bytes.size() / records::stage_record_size;
    // Needs r below count; the walk tests that before it calls this.
    const auto tag_of = [&](std::size_t r) {
        return records::stages_store::field_i32(std::span(bytes).subspan(r * records::stage_record_size), rf::tag);
    };
    std::size_t at = 0;
    // Past the s-th section record, then up to the n-th stage record from there.
    const auto walk = [&](std::int32_t tag, std::uint32_t wanted, std::string_view not_found) -> Status {
        std::uint32_t seen = 0;
        // A match returns before the loop's step, so the position stays on the matching record.
        // Records of other tags are passed without being counted, section records included, so a
        // large stage number runs on into the following sections.
        for (std::uint32_t passed = 0;; ++passed, ++at) {
            if (passed >= results_walk_room) return Error::bad_input(std::string(not_found));
            if (at >= count) return Error::bad_input(std::string(record_past_record_table));
            if (tag_of(at) == tag && ++seen == wanted) return ok();
        }
    };
    if (section != 0) {
        ZELK_TRY(walk(section_tag, section, no_such_section));
        // Starts the stage walk behind the section record. Left out, that record would be passed
        // as a miss and use up one step of the second walk's room.
        ++at;
    }
    // The walk raises its count before comparing, so a wanted 0 would not match on the first stage
    // record or the ones after it.
    if (number == 0) return Error::bad_input(std::string(stage_number_zero));
    ZELK_TRY(walk(stage_tag, number, no_such_stage_record));
    // An index equal to championship_records still passes here; the caller tests the result again
    // against its table's record count.
    if (at >= records::championship_records + 1) return Error::bad_input(std::string(record_index_past_end));
    return static_cast<std::int32_t>(at);
}

// Takes all its input from the owners. For group 0 outside the time trial the record comes from
// the championship table; otherwise it is the chosen number in the listed stage's own table.
Status draw_stage_results(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const menu::ChampStore::BestTimesChoice choice = menus.champ_store.read()->best_times_choice;
    const std::uint32_t group = choice.group;
    const bool time_trial = choice.second_set == 1;
    StageTableRef ref = ZELK_TRY(listed_stage_entry(group, choice.stage));
    // A number equal to the record count passes, because overall_stage_record counts stages from
    // 1. Where the number is used as an index, the stricter test further down refuses it.
    if (choice.number > records::stages_store::table_records(ref.kind))
        return Error::bad_input(std::string(record_index_past_end));
    ref.record = static_cast<std::int32_t>(choice.number);
    // The sum numbers the times tables 0 to 3: group 1 of the time trial gives 3 and passes, group
    // 2 of the time trial gives 4 and is refused.
    if (group + (time_trial ? 2 : 0) >= 4) return Error::bad_input(std::string(results_table_past_four));
    saves::TypedTable& table = owners.saves->best_times_store->table(saves::stage_times_table(time_trial, group));
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    if (current < 1 || current > 99 || !table.exists()) return Error::bad_input(std::string(no_menu_records_or_times));
    const TimeAndUnit shown = time_and_unit(owners);
    // Must outlive the lambda below, which draws through a reference to its context.
    OwnedDrawing drawing(owners);
    DrawContext& context = drawing.context;
    return with_stage_tables(owners, [&](const StagesStore& stages) -> Status {
        // The rally's title and the stage's name are its own table's, also where the record is the
        // championship table's.
        const std::uint32_t title = stage_table_title(stages, ref);
        const std::uint32_t stage_name = ZELK_TRY(stage_name_id(stages, ref));
        // Here the choice's stage serves as the section number and its number as the stage within
        // it. The title and name had to be read first, since this replaces the reference they come
        // from.
        if (group == 0 && !time_trial)
            ref = {0, 0, ZELK_TRY(overall_stage_record(stages, choice.stage, choice.number))};
        // The cast turns a negative record into a huge number, so one comparison refuses both
        // ends.
        if (static_cast<std::uint32_t>(ref.record) >= records::stages_store::table_records(ref.kind))
            return Error::bad_input(std::string(record_index_past_end));
        const std::span<const std::uint8_t> record = ZELK_TRY(located_stage_record(stages, ref));
        HolderLine holder;
        holder.speed = ZELK_TRY(
            speed_with_unit(context, results_word(record, time_trial ? rf::time_trial_speed : rf::fastest_speed), shown.unit));
        const LabelOf labels = [&](std::uint32_t id) { return label_text(context.texts, id); };
        const std::string line = ZELK_TRY(stage_line_for_entry(stages, labels, ref, result_line_label));
        if (line.size() > 256) return Error::bad_input(std::string(stage_line_past_buffer));
        // The slot ties the two stores together: it is read from the stage record and picks the
        // stage's rows in the times table.
        const std::uint32_t slot = results_word(record, rf::event_slot);
        const StageBlock block = ZELK_TRY(copy_stage_rows(table, slot));
        const std::uint32_t count = ZELK_TRY(count_stage_entries(table, slot));
        // Only the counted rows are tested, as only they are handed to the drawing.
        for (std::uint32_t k = 0; k < count; ++k)
            if (block.rows[k].name_broken) return Error::bad_input(std::string(best_time_name_without_end));
        // Group 1 gives 412 and any other 411; the time trial gives 414, the rally 413.
        ZELK_TRY(put_results_items(menus, current,
                                   {group == 1 ? 412u : 411u, time_trial ? 414u : 413u, title, stage_name}));
        ZELK_TRY(stage_line_into_buffer(menus.text_buffers.second_heading, line, stage_line_name));
        // The last argument picks the time trial's holder (1) or the rally's (0), matching the
        // speed, nation and car fields. The name is copied by its length, not up to a zero byte.
        const records::HolderName name = ZELK_TRY(records::stages_store::record_holder_name(stages, ref, time_trial ? 1 : 0));
        holder.name.assign(reinterpret_cast<const char*>(name.bytes.data()), name.length);
        holder.nationality = results_word(record, time_trial ? rf::time_trial_nation : rf::fastest_nation);
        holder.car = results_word(record, time_trial ? rf::time_trial_car : rf::fastest_car);
        const bool seal_mode = menus.state_store.read()->seal_codes != 0;
        const SealTarget target{owners.saves->replay_cell->shown_seal, menus.text_buffers.seal_text};
        return draw_stage_best_times_with_seals(context, menus, seal_mode, shown.hours,
                                                std::span(block.rows).first(count), target, holder);
    });
}

}  // namespace zelk::screens

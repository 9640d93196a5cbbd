/*
 * Turns a chosen set, rally and stage into a course and writes the choice into the race state. The
 * calls nest: stage_choice_into_race uses event_choice_into_race, which uses put_stage_into_race,
 * which uses stage_course for the lookup. Errors rise through the same chain, so a refused choice
 * changes neither the race state nor the flow's current record.
 */
#include "menu/flow/stage_into_race.hpp"

#include <fmt/format.h>

#include "menu/standings/calc_cpu_times.hpp"
#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::flow {
namespace {

constexpr std::uint32_t simulation_game_mode = 1, arcade_game_mode = 2;
constexpr std::string_view no_stage_tables = "no stage tables for the choice";

}  // namespace

Result<StageCourse> stage_course(Owners& owners, const StageSpot& spot) {
    const Result<records::StageListEntry> listed = records::stage_list_entry(spot.set, spot.rally);
    // Only the end-mark error is reworded for the choice; other lookup errors leave on the next
    // line with their own text.
    if (!listed && listed.error().text == records::end_mark_as_table) return Error::bad_input(std::string(no_stage_tables));
    const records::StageListEntry entry = ZELK_TRY(listed);
    // Slots count from 0, so a slot equal to the table count is already refused.
    if (entry.kind == records::stage_table_kind && entry.slot >= records::stage_table_count)
        return Error::bad_input(std::string(no_stage_tables));
    const records::StageTableRef ref{entry.kind, entry.slot, static_cast<std::int32_t>(spot.stage)};
    // In a table of 7 records, stages 0 to 6 pass and stage 7, its end mark, is refused.
    if (spot.stage >= records::stages_store::table_records(ref.kind))
        return Error::bad_input("a table's end mark read as a record");
    const std::uint32_t course = ZELK_TRY(system::owner::read(
        owners.system->stage_tables, [&](const records::StagesStore& tables) -> Result<std::uint32_t> {
            namespace rf = records::record_field;
            const auto record = ZELK_TRY(records::stages_store::record_of(tables, ref));
            // The record's pack id must equal the word at offset 4 of the loaded tables' header.
            if (static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::pack_id)) != tables.header.u32(4))
                return Error::fatal(invalid_header, std::string(invalid_header_text));
            // The track field is masked to its track bits before it serves as an index.
            const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::track)) & records::track_bits;
            return records::stages_store::track_entry_word(tables, track, records::track_word::course);
        }));
    return StageCourse{ref, course};
}

Result<StageCourse> put_stage_into_race(Owners& owners, const StageSpot& spot) {
    const StageCourse found = ZELK_TRY(stage_course(owners, spot));
    namespace fe = race::state_cell;
    auto state = owners.session->race.state.write();
    state->set_u32(fe::track, found.course);
    // Set 0 gives game mode 1; sets 1, 2 and above give 2.
    state->set_u32(fe::game_mode, spot.set == 0 ? simulation_game_mode : arcade_game_mode);
    state->set_u32(fe::rally_number, spot.rally);
    state->set_u32(fe::stage_number, spot.stage);
    return found;
}

Result<StageCourse> event_choice_into_race(Owners& owners, MenuOwner& menus, std::string_view who) {
    const EventStore events = system::owner::read(menus.events, [](const EventStore& e) { return e; });
    // The names do not line up: the event store's `stage` is the rally here, and its `entry` is
    // the stage number.
    const StageSpot spot{events.stage_group, events.stage, events.entry};
    const StageCourse found = ZELK_TRY(put_stage_into_race(owners, spot));
    logfile::write_program_line(fmt::format("{}: the stage chosen: set {}, rally {}, stage {}: course {}", who, spot.set,
                                            spot.rally, spot.stage, found.course));
    return found;
}

Status stage_choice_into_race(FlowContext& flow) {
    const StageCourse found = ZELK_TRY(event_choice_into_race(flow.owners, flow.menus, "menu::flow"));
    flow.current_record = found.record;
    return ok();
}

}  // namespace zelk::menu::flow

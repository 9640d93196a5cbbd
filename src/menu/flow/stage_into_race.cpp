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

}  // namespace

Status stage_choice_into_race(FlowContext& flow) {
    const EventStore events = system::owner::read(flow.menus.events, [](const EventStore& e) { return e; });
    // The choice as the stage-choice screen steps it: the set, the rally within it (the set's stage
    // list entry) and the stage number (the record of the rally's table).
    const Result<records::StageListEntry> listed = records::stage_list_entry(events.stage_group, events.stage);
    if (!listed && listed.error().text == records::end_mark_as_table) return Error::bad_input("no stage tables for the choice");
    const records::StageListEntry entry = ZELK_TRY(listed);
    const records::StageTableRef ref{entry.kind, entry.slot, static_cast<std::int32_t>(events.entry)};
    if (events.entry >= records::stages_store::table_records(ref.kind))
        return Error::bad_input("a table's end mark read as a record");
    const std::uint32_t course = ZELK_TRY(system::owner::read(
        flow.owners.system->stage_tables, [&](const records::StagesStore& tables) -> Result<std::uint32_t> {
            namespace rf = records::record_field;
            const auto record = ZELK_TRY(records::stages_store::record_of(tables, ref));
            if (static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::pack_id)) != tables.header.u32(4))
                return Error::fatal(invalid_header, std::string(invalid_header_text));
            const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::track)) & records::track_bits;
            return records::stages_store::track_entry_word(tables, track, records::track_word::course);
        }));
    logfile::write_program_line(fmt::format("menu::flow: the stage chosen: set {}, rally {}, stage {}: course {}",
                                            events.stage_group, events.stage, events.entry, course));
    flow.current_record = ref;
    namespace fe = race::state_cell;
    auto state = flow.owners.session->race.state.write();
    state->set_u32(fe::track, course);
    state->set_u32(fe::game_mode, events.stage_group == 0 ? simulation_game_mode : arcade_game_mode);
    state->set_u32(fe::rally_number, events.stage);
    state->set_u32(fe::stage_number, events.entry);
    return ok();
}

}  // namespace zelk::menu::flow

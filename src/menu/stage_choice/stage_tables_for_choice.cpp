/*
 * Finds the stage record that the current choice stands on and shows the map overlay belonging to
 * it. choice_stage_record turns the choice into a table reference, by one of three routes picked
 * by the mode flag. stage_tables_for_choice follows that reference to the record's overlay slot,
 * the slot to a text key and the key to a picture. Each link can refuse, and drawing starts after
 * the last of them has held.
 */
#include "menu/stage_choice/stage_tables_for_choice.hpp"

#include <array>
#include <string>

#include "game_data/event_store.hpp"
#include "menu/steps/menu_pictures.hpp"
#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "zelk/base/memory/chain.hpp"

namespace zelk::menu {

namespace {

constexpr std::uint8_t event_choice = 0, arcade_choice = 1;
constexpr std::string_view past_table_end = "a record index past its table's end";
constexpr std::string_view end_mark_as_record = "a table's end mark read as a record";

// Record `index` of the entry's table: a stage table's index runs to 6, the championship table's
// to 65; its end mark is refused as a record.
Result<records::StageTableRef> record_of_entry(const records::StageListEntry& entry, std::uint32_t index) {
    const bool stage_table = entry.kind == records::stage_table_kind;
    const std::uint32_t count = stage_table ? records::stage_table_records : records::championship_records;
    // The two tables end differently: an index equal to the count is past the end of a stage
    // table, but in the championship table it is the end mark and gets its own error below. This
    // test must therefore let the championship's equal case through.
    if (index > count || (stage_table && index == count)) return Error::bad_input(std::string(past_table_end));
    if (index == count) return Error::bad_input(std::string(end_mark_as_record));
    // A stage table is named by 1 and its slot; the championship table by 0 and slot 0.
    return records::StageTableRef{stage_table ? 1u : 0u, stage_table ? entry.slot : 0u, static_cast<std::int32_t>(index)};
}

// The text key the overlay sources hold at the record's slot, read on from source to source.
Result<std::uint32_t> map_overlay_key(const MapOverlaySources& sources, std::int32_t slot) {
    std::array<std::size_t, map_overlay_source_count> lengths{};
    // The sources count as one long run: with lengths 10 and 5, slot 12 is position 2 of the
    // second source.
    for (std::size_t s = 0; s < lengths.size(); ++s) lengths[s] = sources[s].size();
    // A negative slot is read as the unsigned word it is, past every source.
    const shared_memory::ChainSpot spot =
        ZELK_TRY(shared_memory::locate_in_chain(lengths, static_cast<std::uint32_t>(slot), map_overlay_chain));
    return sources[spot.source][spot.position];
}

}  // namespace

Result<records::StageTableRef> choice_stage_record(Owners& owners) {
    MenuOwner& menus = *owners.screens;
    const std::uint8_t mode = menus.champ_store.read()->stage_choice_flag;
    if (mode == event_choice) {
        const event_store::CurrentStage current =
            ZELK_TRY(system::owner::read(menus.events, [](const EventStore& e) { return event_store::current_stage_entry(e); }));
        // record_of_entry tells stage tables from everything else, so an end mark handed to it
        // would be taken for the championship table.
        if (current.entry.kind == records::end_mark_kind) return Error::bad_input(std::string(no_choice_tables));
        return record_of_entry(current.entry, current.number);
    }
    if (mode == arcade_choice) {
        // Copied whole, so the level and the stage come from the same reading of the store.
        const ArcadeStore arcade = *menus.arcade_store.read();
        const records::StageListEntry entry = ZELK_TRY(records::arcade_level_entry(arcade.arcade_level));
        return record_of_entry(entry, arcade.arcade_stage);
    }
    // Section and record are read together, so the search below works on a matching pair.
    const auto [section, record] = system::owner::read(
        menus.events, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
    const std::int32_t index = ZELK_TRY(system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& s) {
        return event_store::find_section_record(s, static_cast<std::int32_t>(record), section);
    }));
    // The zero entry stands for the championship table. A negative index would turn into a huge
    // unsigned one and be refused as past the end.
    return record_of_entry({0, 0}, static_cast<std::uint32_t>(index));
}

Status stage_tables_for_choice(Owners& owners) {
    const records::StageTableRef ref = ZELK_TRY(choice_stage_record(owners));
    // The record is looked up and its field read within one read access to the stage tables.
    const std::int32_t slot = ZELK_TRY(system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& s) -> Result<std::int32_t> {
        const auto record = ZELK_TRY(records::stages_store::record_of(s, ref));
        return records::stages_store::field_i32(record, records::record_field::event_slot);
    }));
    MenuOwner& menus = *owners.screens;
    const std::uint32_t key = ZELK_TRY(map_overlay_key(menus.map_overlays, slot));
    BackdropRecord* text = ZELK_TRY(menus_store::menu_text(menus.texts, key));
    // A picture that was not drawn is raised as a fatal error, unlike the bad-input refusals
    // before it.
    if (ZELK_TRY(show_full_screen_picture(*text, owners)) != 0) return Error::fatal(picture_not_drawn, "");
    return ok();
}

}  // namespace zelk::menu

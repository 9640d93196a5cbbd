/*
 * Looks up what the players' pages print about the stage and the players' names. stage_of_results
 * comes first: it turns the event's indices into a checked table reference and a title id, and
 * stage_line_of_results builds the line from that same reference. slot_name_text works on its own
 * from the names store.
 */
#include "screens/standings/stage_of_results.hpp"

#include "game_data/names_store.hpp"
#include "owners/access.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/step_helpers.hpp"

namespace zelk::screens {

Result<StageOfResults> stage_of_results(Owners& owners) {
    // The three indices are taken in one read, so they describe the same stage.
    const auto [group, stage, record] = system::owner::read(owners.screens->events, [](const EventStore& e) {
        return std::array<std::uint32_t, 3>{e.stage_group, e.stage, e.entry};
    });
    StageOfResults found;
    // The check comes before the table is read, and its reference is the one used for reading.
    found.ref = ZELK_TRY(check_stage_count(group, stage, record));
    found.title = system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& store) {
        const std::vector<std::uint8_t> bytes = records::stages_store::read_stage_records(store, found.ref.kind, found.ref.slot);
        return static_cast<std::uint32_t>(records::stages_store::field_i32(bytes, records::record_field::name_string));
    });
    return found;
}

Result<std::string> stage_line_of_results(Owners& owners, DrawContext& context, const StageOfResults& stage) {
    return system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& store) {
        return stage_line_within(store, [&](std::uint32_t id) { return label_text(context.texts, id); }, stage.ref,
                                 choice_line_label);
    });
}

Result<std::string> slot_name_text(Owners& owners, std::uint32_t slot) {
    const names_store::NameEntry name = ZELK_TRY(names_store::slot_name(owners.players->names, slot));
    std::string text;
    // A name that fills all name_size bytes has no NUL, so the size also ends the loop.
    for (std::size_t b = 0; b < names_store::name_size && name.u8(b) != 0; ++b) text.push_back(static_cast<char>(name.u8(b)));
    return text;
}

}  // namespace zelk::screens

/*
 * Ties the default stage records to the game's owners: a context gathers the log, random word,
 * session, drivers and texts, a holder function turns driver numbers into record holders through
 * it, and the fill runs both inside one write of the stage tables.
 */
#include "saves/default_stage_tables.hpp"

#include "owners/access.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::saves {

records::default_stage_records::DriverHolder stage_record_holders(DefaultsContext& context) {
    // Captures the context by reference, so the context must outlive the returned function.
    return [&context](std::uint32_t driver) -> Result<records::default_stage_records::DefaultHolder> {
        const DriverForTable found = ZELK_TRY(driver_for_table(context, driver));
        return records::default_stage_records::DefaultHolder{found.name, found.word5, found.word6};
    };
}

DefaultsContext owners_defaults_context(Owners& owners) {
    // The context refers to the owners' random word, session and drivers without copying them, and
    // its text function captures the owners; they must outlive it.
    return DefaultsContext{game_log_sink(), owners.session->race.random_state[0], *owners.session, owners.players->drivers,
                           [&owners](std::uint16_t id) -> Result<std::string> {
                               std::string text;
                               ZELK_TRY(string_table::push_id_text(
                                   string_table::TextContext{owners.language->strings}, text, id));
                               return text;
                           }};
}

Status fill_empty_stage_tables(Owners& owners) {
    DefaultsContext context = owners_defaults_context(owners);
    const auto holders = stage_record_holders(context);
    return system::owner::write(owners.system->stage_tables, [&](records::StagesStore& store) {
        return records::default_stage_records::fill_empty_tables(store, owners.session->race.random_state[0], holders);
    });
}

}  // namespace zelk::saves

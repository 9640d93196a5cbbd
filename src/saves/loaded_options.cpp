/*
 * Puts a model into force in a fixed order: option bytes first, then the car lists rebuilt from
 * them, and the loaded mark last.
 */
#include "saves/loaded_options.hpp"

#include "saves/options_state.hpp"
#include "saves/save_game_data.hpp"

namespace zelk::menu {

Status apply_stored_options(Owners& owners, const options::OptionsModel& model) {
    ZELK_TRY(saves::options_state::read_option_bytes(owners, model));
    if (Status rebuilt = saves::rebuild_car_lists(owners); !rebuilt)
        return Error::bad_input(std::move(rebuilt).error().text);
    owners.screens->loop_store.write()->records_loaded |= 1;
    return ok();
}

}  // namespace zelk::menu

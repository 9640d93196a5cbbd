#include "saves/loaded_options.hpp"

#include "saves/options_state.hpp"
#include "saves/save_game_data.hpp"

namespace zelk::menu {

Status apply_loaded_options(Owners& owners, const options::OptionsModel& model) {
    ZELK_TRY(saves::options_state::read_option_bytes(owners, model));
    ZELK_TRY(saves::rebuild_car_lists(owners));
    owners.screens->loop_store.write()->records_loaded |= 1;
    return ok();
}

bool loaded_options_in_force(const Owners& owners) {
    return (owners.screens->loop_store.read()->records_loaded & 1) != 0;
}

}  // namespace zelk::menu

#include "saves/save_game_data.hpp"

#include <cstring>

#include "saves/options_file.hpp"
#include "saves/best_times_file.hpp"
#include "standalone/end.hpp"

namespace zelk::saves {

Status save_game_data(Owners& owners) {
    if (standalone::saved_data_deleted()) return ok();
    // The car numbers join here with their store.
    ZELK_TRY(write_old_options_file(owners));
    ZELK_TRY(write_best_times_file(*owners.saves->best_times_store));
    return ok();
}

}  // namespace zelk::saves

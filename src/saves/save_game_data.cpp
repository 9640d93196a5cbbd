#include "saves/save_game_data.hpp"

#include "saves/best_times_file.hpp"
#include "standalone/end.hpp"

namespace zelk::saves {

Status save_game_data(Owners& owners) {
    if (standalone::saved_data_deleted()) return ok();
    // The car numbers and the old options file join here with their stores.
    ZELK_TRY(write_best_times_file(*owners.saves->best_times_store));
    return ok();
}

}  // namespace zelk::saves

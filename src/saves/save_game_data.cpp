#include "saves/save_game_data.hpp"

#include <cstring>

#include "saves/best_times_file.hpp"
#include "saves/options_file.hpp"
#include "standalone/end.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {

Status list_car_numbers(Owners& owners) {
    PlayersOwner& players = *owners.players;
    // A car description's first word is its car number.
    return car_lists::list_car_numbers(*players.car_lists, [&players](std::uint32_t description) {
        std::uint32_t number = 0;
        std::memcpy(&number, players.cars.at(description).data(), sizeof number);
        return number;
    });
}

Status rebuild_car_lists(Owners& owners) {
    PlayersOwner& players = *owners.players;
    return car_lists::rebuild_car_lists(*players.car_lists, players.handles);
}

Status save_game_data(Owners& owners) {
    if (standalone::saved_data_deleted()) return ok();
    // A car list that cannot be listed keeps the numbers listed before; the options and the best
    // times are written all the same, so that a broken list loses nothing else.
    if (const Status listed = list_car_numbers(owners); !listed)
        logfile::write_program_line("saves: the car numbers were not listed: " + listed.error().text);
    ZELK_TRY(write_old_options_file(owners));
    ZELK_TRY(write_best_times_file(*owners.saves->best_times_store));
    return ok();
}

}  // namespace zelk::saves

#include "menu/prepare/prepare_front_end.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "game_data/players_store.hpp"
#include "menu/prepare/default_best_times.hpp"
#include "menu/prepare/fit_player_names.hpp"
#include "menu/prepare/front_end_backdrop.hpp"
#include "menu/prepare/menu_sprites.hpp"
#include "owners/access.hpp"
#include "records/stages_store.hpp"
#include "saves/default_stage_tables.hpp"
#include "zelk/core/saves/best_times_store.hpp"

namespace zelk::menu {

namespace {

namespace cl = saves::car_lists;

// The car lists the extra car goes into, in this order, with the room each is read within: the
// list of 34, the kept car list (whose cars are kept as at most 40 car numbers) and the list of 62.
struct ExtraCarList {
    std::size_t list, room;
};
constexpr std::array<ExtraCarList, 3> extra_car_lists{{{cl::information_list, cl::store_list_lengths[cl::information_list]},
                                                       {cl::kept_list, cl::kept_numbers},
                                                       {3, cl::store_list_lengths[3]}}};

}  // namespace

Status add_extra_car(cl::CarLists& lists) {
    for (const auto [list, room] : extra_car_lists) {
        const cl::Entries cars = ZELK_TRY(cl::read_list(lists, list, room));
        if (std::find(cars.begin(), cars.end(), extra_car) != cars.end()) continue;
        auto entries = lists.store_lists[list].write();
        (*entries)[cars.size()] = extra_car;
        if (cars.size() + 1 < room) (*entries)[cars.size() + 1] = cl::end_mark;
    }
    return ok();
}

void copy_music_levels(Owners& owners) {
    system::owner::write(owners.sounds->settings, [](SoundSettings& s) {
        s.music_volume = s.menu_music_level;
        s.race_music_volume = s.race_music_level;
    });
}

Status lay_out_best_times(Owners& owners) {
    return system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& tables) {
        const std::vector<std::uint8_t> championship = records::stages_store::read_stage_records(tables, 0, 0);
        const std::span<const std::uint8_t> all(championship);
        return saves::create_tables(*owners.saves->best_times_store,
                                    {all.first(records::championship_size), all.subspan(records::championship_size)});
    });
}

Result<bool> prepare_front_end(LoopContext& context) {
    Owners& owners = context.owners;
    ZELK_TRY(add_extra_car(*owners.players->car_lists));
    // Player i takes name slot i + 1 and the name written there.
    players_store::number_players(owners);
    ZELK_TRY(show_front_end_backdrop(owners));
    ZELK_TRY(hold_menu_sprites(owners));
    ZELK_TRY(fit_owners_player_names(owners));
    copy_music_levels(owners);
    ZELK_TRY(lay_out_best_times(owners));
    const bool filled = owners.saves->best_times_store->setup.read()->filled;
    owners.screens->champ_store.write()->best_times_present = filled ? 1 : 0;
    ZELK_TRY(default_best_times::fill_default_tables(owners));
    // Records that came from the old options file or a save code keep their holders.
    if ((owners.screens->loop_store.read()->records_loaded & 1) == 0) ZELK_TRY(saves::fill_empty_stage_tables(owners));
    return false;
}

}  // namespace zelk::menu

/*
 * Runs the cheat list's name check as a loop step and lends it the menu sound to play as a
 * callback.
 */
#include "menu/steps/cheat_step.hpp"

#include "game_data/cheats_store.hpp"
#include "menu/screen/screen_world.hpp"

namespace zelk::menu {

Result<bool> check_cheat_name(LoopContext& context) {
    constexpr std::uint32_t cheat_sound = 8;
    Owners& owners = context.owners;
    ZELK_TRY(cheats_store::check_cheat_name(owners, [&owners] { screen_world().play_menu_sound(owners, cheat_sound); }));
    return false;
}

}  // namespace zelk::menu

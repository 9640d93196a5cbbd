#include "game_data/controller_hooks.hpp"

#include "game_data/button_prompts.hpp"
#include "game_data/controllers.hpp"
#include "shell/input/controller_rebinding.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"

namespace zelk::game_data {

void install_controller_hooks() {
    shell::set_controller_rebinding([] {
        if (Owners* owners = owners::slots().owners) players_store::rebind_controllers(*owners, menu_input::store());
    });
    shell::set_player_hints_source([](std::span<const shell::HintAsk> asks) -> std::optional<shell::PlayerHints> {
        Owners* owners = owners::slots().owners;
        if (!owners) return std::nullopt;
        return current_player_binding(*owners, menu_input::store(), asks, false);
    });
}

}  // namespace zelk::game_data

/*
 * Registers two callbacks with the shell that look the owners up afresh at each call, so they can
 * be installed before any owners exist.
 */
#include "game_data/controller_hooks.hpp"

#include "game_data/button_prompts.hpp"
#include "game_data/controllers.hpp"
#include "shell/input/controller_rebinding.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"

namespace zelk::game_data {

void install_controller_hooks() {
    shell::set_controller_rebinding([] {
        Owners* owners = owners::slots().owners;
        if (owners && owners->input) players_store::rebind_controllers(*owners, *owners->input);
    });
    shell::set_player_hints_source([](std::span<const shell::HintAsk> asks) -> std::optional<shell::PlayerHints> {
        Owners* owners = owners::slots().owners;
        // Without owners or an input store there are no hints, which is not an error.
        if (!owners || !owners->input) return std::nullopt;
        return current_player_binding(*owners, *owners->input, asks, false);
    });
}

}  // namespace zelk::game_data

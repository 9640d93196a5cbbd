/*
 * Moves one set-up value of the current player by one, after refusing other kinds, values past 5
 * and a missing player.
 */
#include "menu/service/step_value.hpp"

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::menu {

Status step_value(Owners& owners, const SteppedValue& step) {
    // The menus step no global value through a locked box: only the player's own values.
    if (step.kind != player_value_kind) return Error::bad_input("a stepped value of a kind the menus do not keep");
    if (step.value > 5) return Error::bad_input("a player value past the set-up's six");
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player > 3) return Error::bad_input("no current player object: the original writes through null");
    const std::size_t at = player_field::setup_tyre + 4 * std::size_t{step.value};
    // Reading and writing happen inside one write access. With a maximum of 10, a step up turns 9
    // into 10 and leaves 10 alone; a step at either end still answers ok.
    system::owner::write(owners.players->players[player], [&](PlayerRecord& r) {
        const std::int32_t v = r.i32(at);
        if (step.up) {
            if (v < step.maximum) r.set_u32(at, static_cast<std::uint32_t>(v + 1));
        } else if (v != 0) {
            r.set_u32(at, static_cast<std::uint32_t>(v - 1));
        }
    });
    return ok();
}

}  // namespace zelk::menu

/*
 * Turns a packed action word into a call: the word is decoded, its number picks a row of one
 * table, and that row's handler runs with the action and the row's constant. The constant lets one
 * handler serve several actions, as the small adapters here do when they cast it to an operation
 * of the players store. A handler's status goes back to the caller unchanged.
 */
#include "menu/actions/perform_action.hpp"

#include <array>

#include "game_data/controllers.hpp"
#include "game_data/player_settings.hpp"
#include "menu/actions/advanced_page.hpp"
#include "menu/actions/car_stream_action.hpp"
#include "menu/actions/option_actions.hpp"
#include "menu/actions/event_actions.hpp"
#include "menu/actions/load_savegame.hpp"
#include "menu/actions/loop_actions.hpp"
#include "menu/actions/player_actions.hpp"
#include "menu/actions/save_code_action.hpp"
#include "menu/actions/slot_page_actions.hpp"
#include "menu/actions/volume_switch_steps.hpp"
#include "menu/service/service_area.hpp"
#include "menu/actions/settings_file_actions.hpp"

namespace zelk::menu {
namespace {

// The players store's one-line operations on the current player's record.
Status player_setting(LoopContext& screen, const MenuAction& action, std::uint32_t constant) {
    const auto operation = static_cast<player_settings::Action>(constant);
    const auto setting = static_cast<player_settings::Setting>(action.first);
    return player_settings::act(screen.owners, operation, setting, action.up());
}

// constant 1 the next controller, 0 the previous one.
Status controller_step(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    // Any constant other than 1 steps back, so a new row needs exactly 1 to step forward.
    if (constant == 1) return players_store::next_controller(screen.owners, *screen.owners.input);
    return players_store::previous_controller(screen.owners, *screen.owners.input);
}

Status profile_step(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    return players_store::profile_action(screen.owners, *screen.owners.input,
                                         static_cast<players_store::ProfileAction>(constant));
}

using pages::advanced_page_action, pages::car_stream_step, pages::choice_car,
    pages::load_saved_game_action, pages::option_page_action, pages::option_step, pages::player_page_action,
    pages::save_code_page, pages::settings_file_action, pages::slot_page_action, service::service_area_action;

struct ActionEntry {
    ActionHandler handler;
    std::uint32_t constant;
};

// The macro drops a row's number and name, so a row's position in the included list is its index:
// rows must stay in the order of the action numbers. Handlers are named there unqualified, which
// is why the using declarations come before the table.
const std::array<ActionEntry, action_count> action_table{{
#define ACTION(number, name, shape, handler, constant) {&handler, constant},
#include "menu_state/menu_actions.inc"
#undef ACTION
}};

}  // namespace

// The id is not range-checked here; it must be below action_count.
ActionHandler action_handler(ActionId id) {
    return action_table[static_cast<std::size_t>(id)].handler;
}

Status perform_action(LoopContext& screen, std::uint32_t word) {
    // The mask clears the top byte, so 0xFF000012 decodes as 0x000012. A refused word returns
    // here, before the table is indexed.
    const MenuAction action = ZELK_TRY(decode_action(word & 0x00FFFFFFu));
    const ActionEntry& entry = action_table[static_cast<std::size_t>(action.id)];
    return entry.handler(screen, action, entry.constant);
}

}  // namespace zelk::menu

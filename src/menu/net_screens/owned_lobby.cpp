#include "menu/net_screens/owned_lobby.hpp"

#include <algorithm>
#include <memory>

#include "menu/net_screens/owned_port.hpp"
#include "menu_state/process_values.hpp"
#include "net/hosting.hpp"
#include "net/lobby/chat_lines.hpp"
#include "net/log_texts.hpp"
#include "net/store.hpp"
#include "net/steam/open_callbacks.hpp"
#include "drive/network_race.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/launch/settings_copy.hpp"
#include "stand_ins/launch_ops.hpp"
#include "owners/owners.hpp"

namespace zelk::menu::net_screens {
namespace {

// The name for the lobby: the command line's for this run, else the players' 128-byte table of
// names, whose text up to its first NUL is the first player's name (the lobby cleans it).
std::string lobby_player_name(Owners& owners, const std::optional<std::string>& name) {
    if (name) return *name;
    if (!owners.players) return {};
    std::string text;
    ::zelk::system::owner::read(owners.players->names.names, [&](const Image<128>& names) {
        const auto bytes = names.all();
        text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
    });
    return text;
}

}  // namespace

Status run_lobby(Owners& owners, std::uint8_t role, const LobbyEntry& entry, const std::optional<std::string>& name) {
    if (!owners.network || !owners.language || !owners.screens || !owners.picture)
        return Error::bad_input("the network screens without the network's store, the texts or the screen");
    const std::unique_ptr<net::ScreenPort> port = owned_screen_port(owners);
    net::NetStore& store = *owners.network;
    NetScreen screen{*port, store, owners.screens->list_state, static_cast<std::uint8_t>(owners.language->language_number)};
    LobbyCalls calls;
    calls.player_name = [&] { return lobby_player_name(owners, name); };
    calls.measure = net::chat_row_measure(owners.picture->gfx);
    // The race launch of the owners, the same as a single rally's.
    auto context = std::make_shared<race::LaunchContext>(race::LaunchContext{owners, race::launch_ops(owners)});
    // The front end's race settings copied into the race's, as a rally from the menu takes them;
    // the front end's car (the first player's car number and second car value) and the chosen
    // course with its option (41 and 0 when none is chosen).
    calls.enter = [&owners, &store, context]() -> Status {
        {
            // A front end that never chose a stage (a lobby straight from the command line)
            // races the rally's first, as a named stage from the command line does.
            auto state = owners.session->race.state.write();
            if (state->u32(race::state_cell::stage_number) == 0) state->set_u32(race::state_cell::stage_number, 1);
        }
        ZELK_TRY(race::settings_copy::copy_settings_in(*owners.session, context->ops.mipmapping,
                                                       owners.saves->best_times_store->table(0)));
        constexpr std::size_t second_car_word = 48;
        const ::zelk::PlayerRecord first = ::zelk::players_store::record(owners, 0);
        const race::SettingsRecord settings = *owners.session->race.settings.read();
        const std::uint32_t course = settings.u32(race::settings_cell::track);
        auto own = store.own_record.lock();
        (*own)[1] = static_cast<std::uint8_t>(first.u32(player_field::car_number));
        (*own)[2] = static_cast<std::uint8_t>(first.u32(second_car_word));
        (*own)[4] = static_cast<std::uint8_t>(course == 0 ? lobby_course_none : course & 0x7F);
        (*own)[5] = static_cast<std::uint8_t>(course == 0 ? 0 : settings.u32(race::settings_cell::direction) & 0x01);
        return ok();
    };
    calls.sessions.find_sessions = [&]() -> Result<bool> { return net::find_sessions(*port, store); };
    calls.sessions.open_join = [&]() -> Result<bool> {
        return net::open_session(*port, store, net::steam::join_session, net::join_race_group,
                                 net::log_text::join_complete);
    };
    calls.sessions.show_wait_notice = [&] { return net::show_wait_notice(*port, net::wait_text::joining); };
    calls.sessions.password_refused = [] { return net::password_refused(); };
    calls.prepare_race = [context]() -> Status {
        const race::LaunchOps& ops = context->ops;
        for (const race::Op* op : {&ops.stop_music, &ops.set_race_screen_mode, &ops.show_loading_picture,
                                   &ops.set_up_race_sound_objects, &ops.set_up_race_sounds})
            ZELK_TRY(race::run_op(*op));
        return ok();
    };
    calls.set_up_race = [context] { return net::set_up_race(*context); };
    calls.run_race = [context] { return net::run_network_race(*context); };
    calls.back_from_race = [context]() -> Status {
        ZELK_TRY(race::tidy_everything(*context, false));
        const race::LaunchOps& ops = context->ops;
        for (const race::Op* op : {&ops.stop_music, &ops.set_menu_screen_mode, &ops.show_loading_picture,
                                   &ops.clear_race_sound_objects, &ops.set_up_front_end_scene})
            ZELK_TRY(race::run_op(*op));
        return ok();
    };
    calls.drop_invitation = [] {
        InvitationSlot& slot = pending_invitation();
        const std::lock_guard held(slot.lock);
        slot.invitation.tag = no_invitation;
    };
    return lobby_screens(screen, role, entry, calls);
}

}  // namespace zelk::menu::net_screens

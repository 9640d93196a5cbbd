#include "menu/net_screens/owned_lobby.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "menu/actions/nested_loop.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/flow/stage_into_race.hpp"
#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/net_screens/owned_port.hpp"
#include "menu/replay_viewer/replay_screen.hpp"
#include "menu/replay_viewer/save_last_replay.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu_state/process_values.hpp"
#include "net/hosting.hpp"
#include "net/lobby/chat_lines.hpp"
#include "net/log_texts.hpp"
#include "net/store.hpp"
#include "net/steam/open_callbacks.hpp"
#include "drive/network_race.hpp"
#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "files/paths/instance_path.hpp"
#include "game_data/names_store.hpp"
#include "race/launch/event_runner.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/launch/settings_copy.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "sound/launch_sounds.hpp"
#include "sound/store.hpp"
#include "owners/loop_handles.hpp"
#include "drive/owned_launch.hpp"
#include "owners/owners.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::menu::net_screens {
namespace {

// The name for the lobby: the command line's for this run, else a name from the players' 128-byte
// table of four names (the players page's), each ending at its first NUL (the lobby cleans it):
// the first player's, or for a numbered instance of the folder its own player's, the instance's
// number's entry (instance 2 the second name), so that two copies of one folder meet in the lobby
// under names of their own. An instance past the fourth takes the entry of its number less four
// with its number after it.
std::string lobby_player_name(Owners& owners, const std::optional<std::string>& name) {
    if (name) return *name;
    if (!owners.players) return {};
    const std::uint32_t instance = std::max<std::uint32_t>(shell::instance_number().value_or(1), 1);
    const std::size_t entry = (instance - 1) % 4;
    std::string text;
    ::zelk::system::owner::read(owners.players->names.names, [&](const Image<128>& names) {
        const auto bytes = names.bytes(entry * names_store::name_size, names_store::name_size);
        text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
    });
    if (instance > 4) text += " " + std::to_string(instance);
    return text;
}

// The front end's car: the first player's car number and second car value.
std::array<std::uint8_t, 2> lobby_front_end_car(Owners& owners) {
    constexpr std::size_t second_car_word = 48;
    const ::zelk::PlayerRecord first = ::zelk::players_store::record(owners, 0);
    return {static_cast<std::uint8_t>(first.u32(player_field::car_number)),
            static_cast<std::uint8_t>(first.u32(second_car_word))};
}

// The front end's race settings copied into the race's, as a rally from the menu takes them;
// the chosen course and its option (41 and 0 when none is chosen).
Result<std::array<std::uint8_t, 2>> lobby_chosen_course(Owners& owners, race::LaunchContext& context) {
    ZELK_TRY(race::settings_copy::copy_settings_in(*owners.session, context.ops.mipmapping,
                                                   owners.saves->best_times_store->table(0)));
    const race::SettingsRecord settings = *owners.session->race.settings.read();
    const std::uint32_t course = settings.u32(race::settings_cell::track);
    if (course == 0) return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(lobby_course_none), 0};
    return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(course & 0x7F),
                                       static_cast<std::uint8_t>(settings.u32(race::settings_cell::direction) & 0x01)};
}

}  // namespace

Result<bool> run_lobby(Owners& owners, std::uint8_t role, const LobbyEntry& entry, const std::optional<std::string>& name,
                 race::PlainSlot* plain) {
    if (!owners.network || !owners.language || !owners.screens || !owners.picture)
        return Error::bad_input("the network screens without the network's store, the texts or the screen");
    const std::unique_ptr<net::ScreenPort> port = owned_screen_port(owners);
    net::NetStore& store = *owners.network;
    NetScreen screen{*port, store, owners.screens->list_state, static_cast<std::uint8_t>(owners.language->language_number)};
    LobbyCalls calls;
    calls.player_name = [&] { return lobby_player_name(owners, name); };
    calls.measure = net::chat_row_measure(owners.picture->gfx);
    // The race launch of the owners, the same as a single rally's.
    auto context = std::make_shared<race::LaunchContext>(race::LaunchContext{owners, drive::launch_ops(owners)});
    calls.front_end_car = [&owners] { return lobby_front_end_car(owners); };
    calls.chosen_course = [&owners, context] { return lobby_chosen_course(owners, *context); };
    calls.enter = [&owners, &store, context]() -> Status {
        {
            // A front end that never chose a stage (a lobby straight from the command line)
            // races the rally's first, as a named stage from the command line does.
            auto state = owners.session->race.state.write();
            if (state->u32(race::state_cell::stage_number) == 0) state->set_u32(race::state_cell::stage_number, 1);
        }
        const auto car = lobby_front_end_car(owners);
        const auto course = ZELK_TRY(lobby_chosen_course(owners, *context));
        const ::zelk::PlayerRecord first = ::zelk::players_store::record(owners, 0);
        // This machine's player watches its own car as in a single rally: the first player's HUD
        // bits, display switches and camera view into the front end's first car record (after the
        // copy into the race, so no car block takes them here), which each network race gives the
        // own car, whatever its slot, and no other; the option bits a race hands back are kept
        // for the next.
        race::put_player_view(first, *owners.session->race.state.write(), 0);
        // Its keys and controller drive the own car: the race's input set-up binds slot 0's.
        race::put_player_controls(first, context->slots, 0);
        // Byte 7 tells two machines of one name apart.
        const std::uint32_t random = math::next_random(owners.session->race.random_state[1]);
        auto own = store.own_record.lock();
        (*own)[1] = car[0];
        (*own)[2] = car[1];
        (*own)[3] = static_cast<std::uint8_t>(first.u32(player_field::nationality));
        (*own)[4] = course[0];
        (*own)[5] = course[1];
        (*own)[6] = static_cast<std::uint8_t>(first.u32(player_field::race_number));
        (*own)[7] = static_cast<std::uint8_t>(random);
        return ok();
    };
    // The buttons' menu screens run as the menus run them, over a plain slot of the lobby's own
    // when the lobby was not entered from a menu screen.
    race::PlainSlot own_plain;
    LoopContext menu_context = loop_context(owners, plain ? *plain : own_plain);
    calls.run_menu_loop = [&owners, &menu_context](std::uint8_t loop) -> Result<bool> {
        const auto escaped_from = [&](std::uint8_t shown) -> Result<bool> {
            owners.screens->draw_work_store.write()->escape_flag = 0;
            if (shown == in_game_options_loop) ZELK_TRY(run_nested_loop(menu_context, shown));
            else (void)ZELK_TRY(run_loop(shown, menu_context));
            return owners.screens->draw_work_store.read()->escape_flag == 1;
        };
        // The car screen turns the carousel of the list the kept cars give, handed to it as the
        // loop's player byte, as the event flow hands a player's list; the chosen car becomes
        // the first player's, which the lobby then publishes. The car screen's Escape flag is gone
        // once the screen has left, so whether it was left with Escape is read as the event flow
        // reads it, from the leave question's mark that Escape sets.
        if (loop == car_choice_loop) {
            cars_store::NetworkCarSteps steps;
            steps.run_carousel = [&](std::uint8_t kind) -> Result<bool> {
                const std::uint8_t kept = menu_context.last;
                menu_context.last = kind;
                owners.screens->captions_store.write()->ask_before_leaving = 0;
                const Result<bool> ran = escaped_from(loop);
                menu_context.last = kept;
                if (!ran) return ran.error();
                return *ran || (owners.screens->captions_store.read()->ask_before_leaving & 1) != 0;
            };
            return cars_store::network_car_choice(owners, steps);
        }
        const bool escaped = ZELK_TRY(escaped_from(loop));
        // The stage screen steps the event store's choice; taken, it becomes the race's stage,
        // as the event flow takes it after the same screen, so the course the lobby then reads
        // from the race settings is the chosen stage's.
        if (loop == course_choice_loop && !escaped)
            (void)ZELK_TRY(flow::event_choice_into_race(owners, *owners.screens, "menu::net_screens"));
        return escaped;
    };
    calls.blank_option_items = [&owners]() -> Status {
        // The in-game options' four player pages: the lobby's players have no pages of their own there.
        event_steps::EventStepOps ops;
        ops.set_item_value = [&owners](std::uint32_t item, const event_steps::ItemValue& value) {
            return flow::set_options_item(*owners.screens, item, value);
        };
        return event_steps::clear_option_items(ops);
    };
    // Save replay: the replay screens' save mode over the last race's replay, as the menus run
    // the save slot screen.
    calls.save_last_replay = [context, &menu_context]() -> Result<std::uint8_t> {
        return replay_viewer::save_last_replay(*context, replay_viewer::menu_slot_screens(menu_context));
    };
    // The last race left a replay to keep when its recording was done.
    calls.replay_available = [&owners] { return owners.saves->replay_cell->recording_done == 1; };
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
    calls.zero_screen_height = [&owners] {
        const auto& shown = owners.system->window_record.screen;
        return shown.width != 0 && shown.height == 0;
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
    // The lobby's tune: tune 4 on, started, waited for; on leaving the menu tune again.
    calls.lobby_tune = [&owners] {
        if (owners.audio && owners.sounds) (void)sound::restart_menu_tune(owners);
    };
    calls.menu_tune = [&owners] {
        if (!owners.audio || !owners.sounds) return;
        sound::store::StoreContext tunes{*owners.audio, *owners.sounds, owners.system->window.quit,
                                         [&owners] {
                                             shell::LoopHandles handles = owners::loop_handles(owners);
                                             shell::follow_window(handles);
                                         },
                                         [&owners] { return system::milliseconds(owners.system->clock); }};
        sound::store::play_tune3(tunes);
    };
    calls.drop_invitation = [] {
        InvitationSlot& slot = pending_invitation();
        const std::lock_guard held(slot.lock);
        slot.invitation.tag = no_invitation;
    };
    return lobby_screens(screen, role, entry, calls);
}

}  // namespace zelk::menu::net_screens

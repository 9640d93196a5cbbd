#include "system/launch/launch_road.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fatal/refuse.hpp"
#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/flow_screens.hpp"
#include "menu/flow/stage_into_race.hpp"
#include "menu/launch/launch_choices.hpp"
#include "menu/launch/launch_form.hpp"
#include "menu/launch/launch_request.hpp"
#include "menu/launch/replay_files.hpp"
#include "menu/launch/run_launch.hpp"
#include "menu/launch/then_cell.hpp"
#include "menu/net_screens/owned_lobby.hpp"
#include "menu/replay_viewer/replay_screen.hpp"
#include "race/viewer/viewer_race.hpp"
#include "menu_state/recovery.hpp"
#include "net/connection_list.hpp"
#include "net/store.hpp"
#include "owners/access.hpp"
#include "race/launch/event_runner.hpp"
#include "race/launch/race_seed.hpp"
#include "records/stage_list.hpp"
#include "drive/owned_launch.hpp"
#include "system/launch/auto_replay_ops.hpp"
#include "system/main_loop.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::system::launch {

namespace {

// A launched race or replay that did not finish, when "--then quit" still waits: the program
// leaves through the closing path, which saves, and ends with code 1, so that a scripted run
// neither waits in the menus nor reads as a race run to its end.
void leave_if_then_quit(Owners& owners, std::string_view why) {
    if (!menu::launch::take_then_quit()) return;
    logfile::write_program_line(fmt::format("menu::launch: the race did not finish; leaving (--then quit): {}", why));
    system::leave_with(owners, "the launched race did not finish", 1);
}

// A failed launch, as a failed step of the main menu.
void treat_failure(Owners& owners, const Error& error) {
    if (error.kind == ErrorKind::Recoverable) menu::report_recovery(error.text);
    fatal::treat_error("menu::launch", error);
    leave_if_then_quit(owners, error.text);
}

// The launch's host and port laid over the options' for its lobby alone, taken off when the
// lobby ends however it ends: the options keep the player's own network settings.
class LaidOverlay {
  public:
    LaidOverlay(net::NetStore& store, const net::LaunchOverlay& overlay) : store_(store) {
        *store_.launch_overlay.write() = overlay;
    }
    ~LaidOverlay() { *store_.launch_overlay.write() = {}; }
    LaidOverlay(const LaidOverlay&) = delete;
    LaidOverlay& operator=(const LaidOverlay&) = delete;

  private:
    net::NetStore& store_;
};

// A replay the launch names, checked whole first: by its slot (0-99), or as the named replay
// file (slot 221), played through by the viewer (which opens another replay and saves into
// another slot through the menus' slot screens); one that cannot be read through ends the
// program.
void launch_replay(Owners& owners, const menu::launch::ReplayLaunch& launch,
                   menu::replay_viewer::SlotScreen slot_screens) {
    const std::string path = menu::launch::checked_launch_replay(launch.replay);
    std::uint32_t slot = menu::launch::named_replay_slot;
    if (const auto* numbered = std::get_if<menu::launch::ReplaySlot>(&launch.replay)) {
        slot = numbered->slot;
    } else {
        std::optional<std::string>& named = owners.saves->replay_cell->named_replay;
        if (named) return treat_failure(owners, Error::bad_input("a replay file named twice"));
        named = path;
    }
    logfile::write_program_line("menu::launch: " + menu::launch::replay_launch_form(launch));
    race::viewer::viewer_open().store(0);
    menu::launch::keep_then_for_race(launch.then);
    race::LaunchContext context = launch_context(owners);
    Result<std::uint8_t> shown = std::uint8_t{0};
    try {
        // A launch that quits after the replay leaves the screen once its first play is over.
        const auto end = launch.then == menu::launch::Then::Quit ? menu::replay_viewer::ScreenEnd::AfterFirstPlay
                                                                 : menu::replay_viewer::ScreenEnd::PlayerLeaves;
        shown = race::viewer::run_viewer(context, 1,
                                         menu::replay_viewer::screen_on(slot, end, std::move(slot_screens)));
    } catch (const menu::Recovery& stop) {
        leave_if_then_quit(owners, stop.text());
        throw;
    }
    if (!shown.ok()) return treat_failure(owners, shown.error());
    menu::launch::race_then_cell().store(0);
    if (*shown == menu::replay_viewer::no_replay_shown) {
        menu::launch::refuse_launch(
            fmt::format("replay {}: it could not be read through", menu::launch::describe_replay(launch.replay)));
    }
    if (launch.then == menu::launch::Then::Quit) {
        logfile::write_program_line("menu::launch: the replay is over; leaving (--then quit)");
        system::leave_on_close(owners);
    }
}

// A lobby the command line opens has had no front end to choose its stage: it races the first
// stage of the first rally, as a launch naming stage 1-1 does, so the host's record carries that
// stage's course (the lobby's course button still chooses another).
Status choose_lobby_stage(Owners& owners) {
    if (owners.session->race.state.read()->u32(race::state_cell::track) != 0) return ok();
    const menu::flow::StageSpot first{};
    const menu::flow::StageCourse found = ZELK_TRY(menu::flow::put_stage_into_race(owners, first));
    logfile::write_program_line(fmt::format("menu::launch: the lobby's stage: set {}, rally {}, stage {}: course {}",
                                            first.set, first.rally, first.stage, found.course));
    return ok();
}

// The network launch: the host address and the port of the command line laid over the options'
// for this lobby only, the TCP/IP connection chosen, then the lobby entered from the command
// line; whether it opened.
Result<bool> launch_lobby(Owners& owners, const menu::launch::NetLaunch& launch) {
    if (!owners.network) return Error::bad_input("the network lobby without the network's store");
    logfile::write_program_line("menu::launch: " + menu::launch::net_launch_form(launch));
    net::NetStore& store = *owners.network;
    net::LaunchOverlay overlay;
    std::uint8_t role = menu::net_screens::lobby_role_host;
    if (const auto* join = std::get_if<menu::launch::NetJoin>(&launch.role)) {
        role = menu::net_screens::lobby_role_join;
        const menu::launch::JoinAddress address = ZELK_TRY(menu::launch::parse_join_address(join->host));
        auto& host = overlay.host_address.emplace();
        std::copy_n(address.host.begin(), std::min<std::size_t>(address.host.size(), host.size() - 1), host.begin());
    }
    overlay.port = launch.port;
    const LaidOverlay laid(store, overlay);
    // The connection choice stays TCP/IP after the lobby.
    std::memcpy(net::store::chosen_connection_id(store).write()->data(), net::tcp_ip_provider.data(), 16);
    ZELK_TRY(choose_lobby_stage(owners));
    menu::net_screens::LobbyEntry entry;
    entry.kind = menu::net_screens::entry_from_command_line;
    entry.then_quit = launch.then == menu::launch::Then::Quit;
    return menu::net_screens::run_lobby(owners, role, entry, launch.name);
}


}  // namespace

race::LaunchContext launch_context(Owners& owners) {
    race::LaunchContext context{owners, drive::launch_ops(owners)};
    keep_automatic_replays(context.ops, owners);
    context.ops.leave_on_close = [&owners] { system::leave_on_close(owners); };
    context.ops.take_then_quit = [] { return menu::launch::take_then_quit(); };
    context.ops.after_race = menu::flow::play_tune_after_race;
    return context;
}

Status event_race(Owners& owners, std::uint8_t mode, std::uint8_t next_player) {
    race::LaunchContext context = launch_context(owners);
    owners.screens->arcade_store.write()->next_player = next_player;
    return race::launch_single_rally(context, next_player, mode);
}

Status launch_replay_or_lobby(menu::LoopContext& screen, const menu::launch::LaunchRequest& request) {
    Owners& owners = screen.owners;
    if (const auto* replay = std::get_if<menu::launch::ReplayLaunch>(&request)) {
        launch_replay(owners, *replay, menu::replay_viewer::menu_slot_screens(screen));
        return ok();
    }
    const auto& lobby = std::get<menu::launch::NetLaunch>(request);
    const Result<bool> opened = launch_lobby(owners, lobby);
    if (!opened.ok()) treat_failure(owners, opened.error());
    if (lobby.then != menu::launch::Then::Quit) return ok();
    // A lobby that never opened is a launch that did not do what it was asked: code 1.
    if (opened.ok() && !*opened) {
        logfile::write_program_line("menu::launch: the lobby did not open; leaving (--then quit)");
        system::leave_with(owners, "the launched lobby did not open", 1);
    }
    logfile::write_program_line("menu::launch: the lobby is left; leaving (--then quit)");
    system::leave_on_close(owners);
    return ok();
}

Status launch_from_command_line(menu::LoopContext& context) {
    try {
        if (Status ran = menu::launch::run_launch(context, &launch_replay_or_lobby); !ran.ok())
            treat_failure(context.owners, ran.error());
    } catch (const menu::Recovery& stop) {
        // Back at the main menu (the race closed in order): the menus carry on unless the run
        // was to end after the race.
        leave_if_then_quit(context.owners, stop.text());
        throw;
    }
    return ok();
}

}  // namespace zelk::system::launch

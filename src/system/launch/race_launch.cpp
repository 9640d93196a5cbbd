/*
 * Turns a launch request from the command line into a race, a replay or a network lobby. The
 * request is taken once and sent by its type down one of three roads; the race road finds the
 * track and car first, then writes the event, player and race stores, and runs the event runner
 * last. The race and replay roads keep the wish to quit in one process-wide cell while they run,
 * and whoever takes it swaps it back to 0, so it is acted on once. Failures pass through one
 * helper, which hands the error on and then leaves if that cell is still set.
 */
#include "system/launch/race_launch.hpp"

#include <fmt/format.h>

#include <cstring>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fatal/refuse.hpp"
#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/flow_screens.hpp"
#include "menu/launch/launch_choices.hpp"
#include "menu/launch/launch_form.hpp"
#include "menu/launch/launch_request.hpp"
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
#include "stand_ins/launch_ops.hpp"
#include "system/launch/auto_replay_ops.hpp"
#include "system/main_loop.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::system::launch {

namespace {

using menu::launch::Launch;
using menu::launch::NameOrNumber;
using menu::launch::StageChoice;
using menu::launch::StageName;
using menu::launch::StagePlace;

namespace fe = race::state_cell;

constexpr std::uint32_t stage_places = 6;  // rallies of a set, and stages of a rally
// The stage list's set and the race state's game mode are numbered separately, so the two
// simulation values differ.
constexpr std::uint32_t simulation_set = 0;
constexpr std::uint32_t simulation_mode = 1;
// Lies outside the numbered slots 0 to 99, so a named file cannot be taken for a saved replay; the
// path itself travels in the replay cell.
constexpr std::uint32_t replay_file_slot = 221;

std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The course of stage s of the stage list's entry r (0-based) in the Simulation set: the course
// word of its record's track entry.
Result<std::uint32_t> placed_track(Owners& owners, const StagePlace& place) {
    // Shared by the checks below, so that a place out of range and a place the stage list does not
    // hold give the same message.
    const auto refused = [&] {
        return Error::bad_input(fmt::format("stage {}-{}: no stage there (rallies 1 to {}, stages 1 to {})",
                                            place.rally, place.stage, stage_places, stage_places));
    };
    // Must come before the subtraction below: rallies 1 to 6 become entries 0 to 5, and a rally of
    // 0 has no entry.
    if (place.rally < 1 || place.rally > stage_places || place.stage < 1 || place.stage > stage_places)
        return refused();
    const records::StageListEntry entry = ZELK_TRY(records::stage_list_entry(simulation_set, place.rally - 1));
    // A rally within 1 to 6 can still be missing, when its entry is the list's end mark.
    if (entry.kind == records::end_mark_kind) return refused();
    if (entry.kind == records::stage_table_kind && entry.slot >= records::stage_table_count) return refused();
    // The stage stays 1-based here while the list entry is 0-based: place 2-3 reads entry 1 and
    // asks for stage 3.
    const records::StageTableRef ref{entry.kind, entry.slot, static_cast<std::int32_t>(place.stage)};
    return system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& tables) -> Result<std::uint32_t> {
        // Two lookups under one read hold: the stage's record gives a track number, and the entry
        // of that track gives the course word, which is the result. The record's own track number
        // is only the way there.
        const auto record = ZELK_TRY(records::stages_store::record_of(tables, ref));
        const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::track));
        return records::stages_store::track_entry_word(tables, track, records::track_word::course);
    });
}

// "level07", "Level 7" and "7" name track 7.
Result<std::uint32_t> named_track(const StageName& stage) {
    // Folded before the prefix test, so that the test meets one spelling: `Level 7` becomes
    // `level7`, loses its first five characters and leaves `7`.
    std::string folded = menu::launch::fold_word(stage.name);
    if (folded.starts_with("level")) folded.erase(0, 5);
    // One or two digits keep the result within 0 to 99 and the conversion below from throwing. A
    // bare `level` leaves nothing and is refused, and so is `level007` with its three digits.
    const bool digits = !folded.empty() && folded.size() <= 2 &&
                        folded.find_first_not_of("0123456789") == std::string::npos;
    if (!digits)
        return Error::bad_input(fmt::format(
            "stage `{}`: a stage is named by its place (1-1 to {}-{}) or by its course folder (level00 to level99)",
            stage.name, stage_places, stage_places));
    return static_cast<std::uint32_t>(std::stoul(folded));
}

// A launched race that did not finish, when "--then quit" still waits: the program leaves through
// the closing path, which saves, and ends with code 1, so that a scripted run neither waits in the
// menus nor reads as a race run to its end.
void leave_if_then_quit(Owners& owners, std::string_view why) {
    // The swap empties the cell as it reads it. A 0 means that no quit was asked for or that it
    // has been taken already, and the caller then carries on.
    if (then_cell().exchange(0) != 1) return;
    logfile::write_program_line(fmt::format("menu::launch: the race did not finish; leaving (--then quit): {}", why));
    system::leave_with(owners, "the launched race did not finish", 1);
}

// A failed launch, as a failed step of the main menu.
void treat_failure(Owners& owners, const Error& error) {
    // The quit check stands last in this function because leaving ends the program: the error must
    // have been handed on by then.
    if (error.kind == ErrorKind::Recoverable) menu::report_recovery(error.text);
    fatal::treat_error("menu::launch", error);
    leave_if_then_quit(owners, error.text);
}

// A replay the launch names: by its slot (0-99) or as the named replay file (slot 221), played
// through by the viewer; one that cannot be read through ends the program.
void launch_replay(Owners& owners, const menu::launch::ReplayLaunch& launch) {
    std::uint32_t slot = 0;
    std::string described;
    if (const auto* numbered = std::get_if<menu::launch::ReplaySlot>(&launch.replay)) {
        slot = numbered->slot;
        described = std::to_string(slot);
    } else {
        const std::string& path = std::get<menu::launch::ReplayFile>(launch.replay).path;
        // A reference into the saves owner, so the assignment below leaves the path there to go
        // with slot 221. A path already present is an error and is not replaced.
        std::optional<std::string>& named = owners.saves->replay_cell->named_replay;
        if (named) return treat_failure(owners, Error::bad_input("a replay file named twice"));
        named = path;
        slot = replay_file_slot;
        described = path;
    }
    logfile::write_program_line("menu::launch: " + menu::launch::replay_launch_form(launch));
    race::viewer::viewer_open().store(0);
    // Set before the viewer runs, so that a failure or a recovery in there can still end the
    // program with code 1.
    then_cell().store(launch.then == menu::launch::Then::Quit ? 1 : 0);
    race::LaunchContext context = launch_context(owners);
    // Declared outside the try because it is read after it; the 0 is only a first value, replaced
    // when the viewer returns.
    Result<std::uint8_t> shown = std::uint8_t{0};
    try {
        // A launch that quits after the replay leaves the screen once its first play is over.
        const auto end = launch.then == menu::launch::Then::Quit ? menu::replay_viewer::ScreenEnd::AfterFirstPlay
                                                                 : menu::replay_viewer::ScreenEnd::PlayerLeaves;
        shown = race::viewer::run_viewer(context, 1, menu::replay_viewer::screen_on(slot, end));
    } catch (const menu::Recovery& stop) {
        // With the cell still at 1 this call ends the program; otherwise the recovery travels on
        // to the caller.
        leave_if_then_quit(owners, stop.text());
        throw;
    }
    // Looked at while the cell may still hold 1, since the failure helper reads the cell to decide
    // on leaving.
    if (!shown.ok()) return treat_failure(owners, shown.error());
    // The viewer has returned without an error, so the cell is emptied, and the quit below goes by
    // the request itself: it takes the closing path with code 0, where a failure would have given
    // 1.
    then_cell().store(0);
    if (*shown == menu::replay_viewer::no_replay_shown)
        menu::launch::refuse_launch(fmt::format("replay {}: it could not be read through", described));
    if (launch.then == menu::launch::Then::Quit) {
        logfile::write_program_line("menu::launch: the replay is over; leaving (--then quit)");
        system::leave_on_close(owners);
    }
}

}  // namespace

// One cell for the whole process, made on the first call. As it is atomic, an exchange gives a
// waiting 1 to a single taker.
std::atomic<std::uint8_t>& then_cell() {
    static std::atomic<std::uint8_t> cell{0};
    return cell;
}

Result<std::uint32_t> stage_track(Owners& owners, const StageChoice& stage) {
    if (const auto* place = std::get_if<StagePlace>(&stage)) return placed_track(owners, *place);
    return named_track(std::get<StageName>(stage));
}

// A number needs only the range check, while a name is searched for in the first car list. A
// whole-name match returns from inside the loop, even when partial matches were collected before
// it; those count only once the loop has ended without a whole match.
Result<std::uint32_t> car_number(Owners& owners, const NameOrNumber& car) {
    if (const auto* number = std::get_if<std::uint32_t>(&car)) {
        if (*number < owners::car_count) return *number;
        return Error::bad_input(
            fmt::format("car for player 1: {} is not a car number (0 to {})", *number, owners::car_count - 1));
    }
    const std::string& name = std::get<std::string>(car);
    const std::string query = menu::launch::fold_word(name);
    const auto listed = cars_store::list_cars(owners, 1);
    if (!listed.ok()) return Error::bad_input(fmt::format("car for player 1: `{}`: {}", name, listed.error().text));
    std::vector<std::uint32_t> holding;
    for (const cars_store::ListedCar& listed_car : *listed) {
        const std::string folded = menu::launch::fold_word(listed_car.name);
        // The empty test matters for the partial match: every string contains the empty one, so an
        // empty query would otherwise collect all the listed cars.
        if (!query.empty() && folded == query) return listed_car.number;
        if (!query.empty() && folded.find(query) != std::string::npos) holding.push_back(listed_car.number);
    }
    // A fragment held by two names is refused, so list order never decides which car is raced.
    if (holding.size() == 1) return holding.front();
    return Error::bad_input(fmt::format("car for player 1: `{}` is {} of the cars of the list", name,
                                        holding.empty() ? "none" : "more than one"));
}

race::LaunchContext launch_context(Owners& owners) {
    race::LaunchContext context{owners, race::launch_ops(owners)};
    keep_automatic_replays(context.ops, owners);
    // The lambda holds the owners by reference, so the context must not outlive them.
    context.ops.leave_on_close = [&owners] { system::leave_on_close(owners); };
    // Asking also takes: the first call gives true if the cell held 1, and a second call, or the
    // failure helper afterwards, finds 0.
    context.ops.take_then_quit = [] { return then_cell().exchange(0) == 1; };
    context.ops.after_race = menu::flow::play_tune_after_race;
    return context;
}

Status event_race(Owners& owners, std::uint8_t mode, std::uint8_t next_player) {
    race::LaunchContext context = launch_context(owners);
    // The write access is a temporary that ends with this statement, so it is not held while the
    // race runs.
    owners.screens->arcade_store.write()->next_player = next_player;
    // The flag goes before the mode here, the reverse of this function's own parameters. Both are
    // bytes, so a swap would compile unnoticed.
    return race::launch_single_rally(context, next_player, mode);
}

// Whatever can be refused is looked up first: a refusal ends the program, so a bad stage or car
// stops the launch before the event, the player or the race state is written. The launch must name
// a stage.
Status launch_race(race::LaunchContext& context, const Launch& launch) {
    Owners& owners = context.owners;
    logfile::write_program_line("menu::launch: " + menu::launch::launch_form(launch));
    const Result<std::uint32_t> track = stage_track(owners, *launch.stage);
    if (!track.ok()) menu::launch::refuse_launch(track.error().text);
    // Stays empty when the launch names no car for player 1, and the player's record then keeps
    // the car number it has.
    std::optional<std::uint32_t> car;
    if (launch.cars[0]) {
        const Result<std::uint32_t> found = car_number(owners, *launch.cars[0]);
        if (!found.ok()) menu::launch::refuse_launch(found.error().text);
        car = *found;
    }
    // A single rally of one player: player 1, in the race, in the car asked for.
    system::owner::write(owners.screens->events, [](EventStore& event) {
        event.event_kind = 0;
        event.player_count = 1;
        event.current_player = 0;
    });
    system::owner::write(owners.players->players[0], [&](PlayerRecord& record) {
        record.set_u32(player_field::entry, 1);
        if (car) record.set_u32(player_field::car_number, *car);
    });
    {
        // Held in a block of its own, so that the write access has ended before the race starts.
        auto state = owners.session->race.state.write();
        state->set_u32(fe::track, *track);
        // The stages are the Simulation set's, raced in the simulation game mode: the cars keep
        // their players' set-ups (the single mode takes the arcade's automatic ones).
        state->set_u32(fe::game_mode, simulation_mode);
        // The rally counts from 0 and the stage from 1: place 2-3 gives rally number 1 and stage
        // number 3. A course given by name has no place, so it is raced as stage 1 and the rally
        // number stays as it was.
        if (const auto* place = std::get_if<StagePlace>(&*launch.stage)) {
            state->set_u32(fe::rally_number, place->rally - 1);
            state->set_u32(fe::stage_number, place->stage);
        } else {
            state->set_u32(fe::stage_number, 1);
        }
    }
    if (launch.seed) race::leave_race_seed(*launch.seed);
    // Stored for either choice, so that a 1 left from before cannot end a run that did not ask to
    // quit.
    then_cell().store(launch.then == menu::launch::Then::Quit ? 1 : 0);
    return race::launch_single_rally(context, 0, 0);
}

// The network launch: the host address, the port and the TCP/IP connection put where the
// lobby finds them, then the lobby entered from the command line.
static Status launch_lobby(Owners& owners, const menu::launch::NetLaunch& launch) {
    if (!owners.network) return Error::bad_input("the network lobby without the network's store");
    net::NetStore& store = *owners.network;
    std::uint8_t role = menu::net_screens::lobby_role_host;
    if (const auto* join = std::get_if<menu::launch::NetJoin>(&launch.role)) {
        role = menu::net_screens::lobby_role_join;
        // An address that cannot be parsed returns here, before the store's host, port or
        // connection is changed.
        const menu::launch::JoinAddress address = ZELK_TRY(menu::launch::parse_join_address(join->host));
        auto& host = net::store::host_address(store);
        // All 64 bytes are written, at most 63 characters and then zeros, so there is always a
        // closing 0 and nothing is left of a longer former host: `abc` fills bytes 0 to 2 and
        // clears 3 to 63.
        for (std::size_t k = 0; k < 64; ++k)
            host.write_byte(k, k < std::min<std::size_t>(address.host.size(), 63) ? static_cast<std::uint8_t>(address.host[k]) : 0);
    }
    // A launch without a port leaves the store's port as it is.
    if (launch.port) net::store::set_port(store, *launch.port);
    std::memcpy(net::store::chosen_connection_id(store).write()->data(), net::tcp_ip_provider.data(), 16);
    menu::net_screens::LobbyEntry entry;
    entry.kind = menu::net_screens::entry_from_command_line;
    return menu::net_screens::run_lobby(owners, role, entry, launch.name);
}

void run_launch(Owners& owners) {
    const menu::launch::LaunchRequest request = menu::launch::take_launch_request();
    if (const auto* launch = std::get_if<Launch>(&request)) {
        race::LaunchContext context = launch_context(owners);
        try {
            // The failure is treated inside the try, so a recovery raised during that takes the
            // same way out as one raised by the race.
            if (Status ran = launch_race(context, *launch); !ran.ok()) treat_failure(owners, ran.error());
        } catch (const menu::Recovery& stop) {
            // Back at the main menu (the race closed in order): the menus carry on unless the run
            // was to end after the race.
            leave_if_then_quit(owners, stop.text());
            throw;
        }
        return;
    }
    // An empty request is the usual case: a run without a launch, or a later call after the
    // request was taken.
    if (std::holds_alternative<std::monostate>(request)) return;
    if (const auto* replay = std::get_if<menu::launch::ReplayLaunch>(&request)) {
        launch_replay(owners, *replay);
        return;
    }
    const auto& lobby = std::get<menu::launch::NetLaunch>(request);
    if (Status ran = launch_lobby(owners, lobby); !ran.ok()) treat_failure(owners, ran.error());
    // The lobby road does not use the then-cell; its quit is read from the request once the lobby
    // has come back.
    if (lobby.then == menu::launch::Then::Quit) {
        logfile::write_program_line("menu::launch: the lobby is left; leaving (--then quit)");
        system::leave_on_close(owners);
    }
}

}  // namespace zelk::system::launch

#include "menu/standings/winner_finish.hpp"

#include <fmt/format.h>

#include <initializer_list>

#include "game_data/players_store.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/standings/places.hpp"
#include "menu/standings/standings_screens.hpp"
#include "menu/standings/standings_tables.hpp"
#include "owners/access.hpp"
#include "sound/launch_sounds.hpp"
#include "drive/owned_launch.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

void champ_store::set_racer(race::FinishRacer& racer, const PlayerRecord* player, std::uint32_t section,
                            std::optional<std::string>& pending) {
    if (player) {
        racer.race_number = player->u32(player_field::race_number);
        racer.car_number = racer.sound_car = player->u32(player_field::car_number);
    } else {
        if (!pending) pending = std::string(no_racer_chosen);
        racer.race_number = racer.car_number = racer.sound_car = 0;
    }
    racer.further = 0;
    racer.section = section;
}

namespace standings_steps {

Status run_scene_steps(Owners& owners, race::LaunchContext& launch, std::initializer_list<std::uint32_t> numbers) {
    const auto& hook = flow::flow_world().finish_scene_step;
    for (const std::uint32_t n : numbers) {
        if (hook) {
            ZELK_TRY(hook(launch, n));
            continue;
        }
        sound::RoadContext road{owners, drive::road_steps(launch), std::nullopt};
        ZELK_TRY(sound::launch_steps(road, n));
    }
    return ok();
}

namespace {

// The scene steps of each finish. The section winner's shows the menu's loading picture where
// its third step would stand, which is the same work as step 3.
constexpr std::uint32_t loading_picture = 3;
constexpr std::initializer_list<std::uint32_t> winner_steps = {1, 2, loading_picture, 4, 5, 6, 7, 8,
                                                               9, 10, 3, 11, 12, 11, 9, 13};
constexpr std::initializer_list<std::uint32_t> leader_race = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::initializer_list<std::uint32_t> leader_back = {9, 10, 2, 3, 11, 12, 11, 9, 13, 14};
constexpr std::uint8_t a8_event_mode = 19;

// One finish: the launch its scene steps run over, the current player record (none chosen yet)
// and the error a step leaves for its end.
struct Finish {
    flow::FlowContext& flow;
    race::LaunchContext launch{flow.owners, drive::launch_ops(flow.owners)};
    std::optional<PlayerRecord> current{};
    std::optional<std::string> pending{};
};

// The log names each scene step as it begins, so that a finish can be followed in a run.
Status run_scene_steps(Finish& finish, std::initializer_list<std::uint32_t> numbers) {
    for (const std::uint32_t n : numbers) {
        logfile::write_program_line(fmt::format("menu::standings_steps: finish scene step {}", n));
        ZELK_TRY(standings_steps::run_scene_steps(finish.flow.owners, finish.launch, {n}));
    }
    return ok();
}

// The log line of a finish's start: who drives it (player n from 1), or that nobody does.
void log_finish(std::string_view finish, std::optional<std::uint32_t> player) {
    logfile::write_program_line(player ? fmt::format("menu::standings_steps: {}: player {}", finish, *player + 1)
                                       : fmt::format("menu::standings_steps: {}: nobody to show", finish));
}

Status pending_or_ok(const Finish& finish) {
    if (finish.pending) return Error::bad_input(*finish.pending);
    return ok();
}

// The step's end: the pending error, else the window's last key cleared.
Status end_finish(const Finish& finish) {
    ZELK_TRY(pending_or_ok(finish));
    input::take_last_key(finish.flow.owners.input.get());
    return ok();
}

void set_leader_flag(Finish& finish, std::uint32_t flag) { finish.launch.cells->racer.write()->leader = flag; }

void begin_finish(Finish& finish) {
    set_leader_flag(finish, 0);
    finish.launch.cells->racer.write()->further = 0;
}

// The current player record made the racer's, with the event's section.
Status take_racer(Finish& finish) {
    Owners& owners = finish.flow.owners;
    const std::uint32_t section = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    champ_store::set_racer(*finish.launch.cells->racer.write(), finish.current ? &*finish.current : nullptr, section,
                           finish.pending);
    return pending_or_ok(finish);
}

// The leader's player number (from 1) and place: in the A8 championship the first player entry of
// class 0 in the championship history, else the first player outside class 0.
Result<std::pair<std::int32_t, std::int32_t>> find_leader(flow::FlowContext& f) {
    if (f.menus.champ_store.read()->event_mode != a8_event_mode) {
        const UnplacedPlayer first = ZELK_TRY(first_player_unplaced(f.owners));
        return std::pair{first.player, first.place};
    }
    namespace cf = standings::champ_field;
    const standings::Entries entries =
        ZELK_TRY(standings::copy_entries(standings::table_of(f.owners, StandingsTable::Champ)));
    for (std::size_t n = 0; n < entries.count; ++n)
        if (standings::field(entries, n, cf::standing_class) == 0 && standings::field(entries, n, cf::player) != 0)
            return std::pair{standings::field(entries, n, cf::player), standings::field(entries, n, cf::place)};
    return Error::fatal(class_player_unlocated, std::string(flow::player_not_found_text));
}

}  // namespace

Status section_winner_finish(flow::FlowContext& f) {
    Finish finish{f};
    begin_finish(finish);
    const auto [found, winner] = ZELK_TRY(find_section_player(f.owners, &finish.current));
    log_finish("the section winner's finish", found ? std::optional(winner) : std::nullopt);
    if (!found) return end_finish(finish);
    ZELK_TRY(take_racer(finish));
    ZELK_TRY(run_scene_steps(finish, winner_steps));
    return end_finish(finish);
}

Status leader_finish(flow::FlowContext& f) {
    Finish finish{f};
    begin_finish(finish);
    const auto [leader, place] = ZELK_TRY(find_leader(f));
    if (place == 1) {
        if (leader < 1 || leader > 4) return Error::bad_input(std::string(leader_past_players));
        finish.current = players_store::record(f.owners, static_cast<std::uint32_t>(leader - 1));
        {
            auto state = f.owners.session->race.state.write();
            state->set_u32(race::state_cell::race_settings_tag, 1);
            state->set_u32(race::state_cell::race_settings_value, 1);
        }
        set_leader_flag(finish, 1);
        log_finish("the leader's finish", static_cast<std::uint32_t>(leader - 1));
    } else {
        const auto [found, winner] = ZELK_TRY(find_section_player(f.owners, &finish.current));
        log_finish("the leader's finish (the section winner's)", found ? std::optional(winner) : std::nullopt);
        if (!found) return end_finish(finish);
    }
    ZELK_TRY(take_racer(finish));
    ZELK_TRY(run_scene_steps(finish, leader_race));
    set_leader_flag(finish, 0);
    return run_scene_steps(finish, leader_back);
}

}  // namespace standings_steps
}  // namespace zelk::menu

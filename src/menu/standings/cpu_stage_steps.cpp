/*
 * Runs a stage for up to four players who take turns, with a numbered dispatcher for the work
 * around it. stage_step raises the event store's `stage_running`, has step 7 put the stage's
 * course into the race state, gives the turns to cpu_stage_players and then adds the stage times.
 * The course has to be in place before the first turn, since the turns themselves never set it.
 * Each player's entry word decides whether he drives, and car 1's `overbits` tells after a race
 * whether it was left. players_cars stands apart and checks the cars and prepares their figures.
 */
#include "menu/standings/cpu_stage_steps.hpp"

#include "game_data/cars_store.hpp"
#include "game_data/event_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/event_rounds.hpp"
#include "menu/flow/reload_scene.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/standings/build_standings.hpp"
#include "menu/standings/calc_cpu_times.hpp"
#include "menu/standings/standings_screens.hpp"
#include "menu/standings/standings_summary.hpp"
#include "menu/standings/service_rounds.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::menu {
namespace {

constexpr std::uint8_t cpu_stage_race_kind = 63;
constexpr std::uint32_t cpu_stage_race_mode = 0;
constexpr std::uint32_t cpu_stage_timed_rows = 5;  // the rally standings' sort by stage time
constexpr std::uint32_t cpu_stage_left_race = 1;   // car 1's `overbits` of a race left

template <typename Fn>
void change_cpu_stage_events(flow::FlowContext& f, Fn&& change) {
    system::owner::write(f.menus.events, std::forward<Fn>(change));
}

std::uint32_t cpu_stage_entry(flow::FlowContext& f, std::uint32_t player) {
    return players_store::record(f.owners, player).u32(player_field::entry);
}

// `next_player` is a flag, not a player index: 1 when another player drives straight after this
// race, else 0. Of the StepResult only success or the error is passed on.
Status cpu_stage_race(flow::FlowContext& f, std::uint8_t next_player) {
    const flow::StepResult raced =
        flow::run_step(f, flow::FlowStep{cpu_stage_race_kind, cpu_stage_race_mode, next_player, 0, 0});
    if (!raced.ok()) return raced.error();
    return ok();
}

// Every player out of the stage, and the stage no longer running.
void give_up_stage(flow::FlowContext& f) {
    players_store::stand_down_players(f.owners);
    change_cpu_stage_events(f, [](EventStore& e) { e.stage_running = 0; });
}

// The race takes the event's championship kind, the course of its stage record's track entry
// and the record's stage number (1..6 in its section, as a stage choice gives it: no championship
// screen copies a stage card's race word before the race).
Status course_into_race(flow::FlowContext& f) {
    // Section and record are read in one access, so the two belong to the same state of the event
    // store. Every lookup comes before the race state is opened for writing, so a failed one
    // leaves the race state as it was.
    const auto [section, record] =
        system::owner::read(f.menus.events, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
    struct StageCourse {
        std::uint32_t course, number;
    };
    const StageCourse stage = ZELK_TRY(system::owner::read(
        f.owners.system->stage_tables, [&](const records::StagesStore& store) -> Result<StageCourse> {
            namespace rf = records::record_field;
            const records::StageTableRef ref = ZELK_TRY(event_store::section_for_event(store, section, record));
            const std::span<const std::uint8_t> found = ZELK_TRY(records::stages_store::record_of(store, ref));
            // The field is masked with `track_bits` before it serves as an index, so bits outside
            // the mask do not affect which track entry is read.
            const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(found, rf::track));
            const std::uint32_t course =
                ZELK_TRY(records::stages_store::track_entry_word(store, track & records::track_bits, records::track_word::course));
            return StageCourse{course, static_cast<std::uint32_t>(records::stages_store::field_i32(found, rf::number))};
        }));
    const std::uint32_t league = f.menus.champ_store.read()->event_mode;
    auto state = f.owners.session->race.state.write();
    state->set_u32(race::state_cell::league, league);
    state->set_u32(race::state_cell::track, stage.course);
    state->set_u32(race::state_cell::stage_number, stage.number);
    return ok();
}

// All four records are cleared whatever the player count, so no word is left over in the record of
// a player who is not taking part.
void clear_result_words(flow::FlowContext& f) {
    for (std::uint32_t n = 0; n < 4; ++n)
        system::owner::write(f.owners.players->players[n], [](PlayerRecord& r) { r.set_i32(player_field::hud_bits, 0); });
}

}  // namespace

Status cpu_stage_step(flow::FlowContext& f, std::uint32_t step) {
    // A pending refusal is taken out of the flow and ends the call before `step` is looked at, so
    // none of the step's work is done.
    if (std::optional<Error> pending = f.take_pending()) return *std::move(pending);
    switch (step) {
    case 0:
    case 1:
    // The low bit gives the next-player flag: steps 0 and 8 both race with 0, step 1 with 1.
    case 8: return cpu_stage_race(f, static_cast<std::uint8_t>(step & 1));
    case 2: return cpu_times_for_stage(f.owners);
    case 3: give_up_stage(f); return ok();
    case 4: return init_standings_a(f.owners);
    case 5: return sort_rally_standings(f.owners, cpu_stage_timed_rows);
    case 6: return standings_summary(f.owners);
    case 7: return course_into_race(f);
    case 9: return flow::reload_scene_tables(f);
    case 10: clear_result_words(f); return ok();
    default: return Error::bad_input(std::string(cpu_stage_step_past));
    }
}

Status cpu_stage_players(flow::FlowContext& f, std::uint32_t player_count, bool final) {
    for (std::uint32_t i = 0; i < player_count && i < 4; ++i) {
        flow::set_current_player(f, i);
        if (cpu_stage_entry(f, i) != players_store::entry_running) {
            if (i > 0) flow::set_car_overbits(f, 0, 0);
            continue;
        }
        // Only the player directly after this one counts. With three players running, out,
        // running, player 1 races with step 0 although player 3 still has a turn to come. The
        // bound of 4 is tested before the entry is read, so no fifth record is touched.
        const bool next_drives = i + 1 < player_count && i + 1 < 4 && cpu_stage_entry(f, i + 1) == players_store::entry_running;
        ZELK_TRY(cpu_stage_step(f, next_drives ? 1 : 0));
        if (flow::car_overbits(f, 0) == cpu_stage_left_race) {
            // Step 3 has already set `stage_running` to 0, so this path can return without
            // reaching the lines after the loop. It also skips the `final` part, and it returns ok
            // when both steps succeed, so the caller carries on.
            ZELK_TRY(cpu_stage_step(f, 3));
            return cpu_stage_step(f, 9);
        }
    }
    if (final) flow::give_up_player(f, 3);
    change_cpu_stage_events(f, [](EventStore& e) { e.stage_running = 0; });
    return ok();
}

}  // namespace zelk::menu

namespace zelk::players_store {

Status stage_step(menu::flow::FlowContext& f) {
    const std::uint32_t count = system::owner::read(f.menus.events, [](const EventStore& e) { return e.player_count; });
    // The count is refused before `stage_running` is raised, so a bad count leaves the event store
    // unchanged.
    if (count < 1 || count > 4) return Error::bad_input(std::string(menu::flow::player_count_off));
    system::owner::write(f.menus.events, [](EventStore& e) { e.stage_running = 1; });
    // The players race the stage's own course: its track entry's course into the race state.
    ZELK_TRY(menu::cpu_stage_step(f, 7));
    ZELK_TRY(menu::cpu_stage_players(f, count, false));
    // The stage driven: each player's time goes into his total, a player without one takes no
    // time for the rally, so the standings rank him behind every driver with a time.
    return add_stage_times(f.owners);
}

}  // namespace zelk::players_store

namespace zelk::cars_store {

Status players_cars(menu::flow::FlowContext& f) {
    const std::uint32_t count = system::owner::read(f.menus.events, [](const EventStore& e) { return e.player_count; });
    if (count < 1 || count > 4) return Error::bad_input(std::string(menu::flow::player_count_off));
    const auto running = [&f](std::uint32_t p) {
        return players_store::record(f.owners, p).u32(player_field::entry) == players_store::entry_running;
    };
    // A pass of its own: every running player's car is checked before the current player is
    // changed or any figures are made, so one bad car stops the step early.
    for (std::uint32_t p = 0; p < count; ++p)
        if (running(p)) ZELK_TRY(check_player_car(f.owners, p));
    for (std::uint32_t p = 0; p < count; ++p) {
        if (!running(p)) continue;
        menu::flow::set_current_player(f, p);
        ZELK_TRY(car_figures_text(f.owners));
    }
    // When nobody is running, the loop above sets no current player, so the value from before this
    // step is the one tested here.
    const std::uint32_t current = system::owner::read(f.menus.events, [](const EventStore& e) { return e.current_player; });
    if (current > 3) return Error::bad_input(std::string(menu::current_player_missing));
    return ok();
}

}  // namespace zelk::cars_store

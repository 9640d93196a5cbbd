// The event actions' world as the program runs it: each service from its owner.
#include "menu/actions/event_world.hpp"

#include "menu/event_flow/arcade_flow.hpp"
#include "menu/flow/flow_context.hpp"
#include "menu/flow/start_event.hpp"
#include "menu/net_screens/owned_port.hpp"
#include "menu/replay_viewer/replay_screen.hpp"
#include "menu/standings/build_standings.hpp"
#include "menu/standings/places.hpp"
#include "menu/standings/standings_screens.hpp"
#include "menu/stage_choice/stage_tables_for_choice.hpp"
#include "menu/stage_choice/stage_view_steps.hpp"
#include "race/viewer/viewer_race.hpp"
#include "saves/rankings.hpp"
#include "sound/launch_sounds.hpp"
#include "drive/owned_launch.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::menu {

namespace {

FailureText failure_of(const Status& status) {
    if (!status.ok()) return status.error().text;
    return std::nullopt;
}

// A standings or results screen of the event flows, shown from a review menu.
template <Status (*Display)(flow::FlowContext&)>
Status flow_display(LoopContext& screen) {
    flow::FlowContext f = flow::flow_context(screen);
    return Display(f);
}

}  // namespace

// The replay items' viewer: mode 1 on the last race's replay, 2 on a replay chosen on the replay
// slot screen, 3 saving the last race's replay into a slot chosen on the save slot screen.
Status play_back(LoopContext& screen, std::uint32_t mode) {
    race::LaunchContext context{screen.owners, drive::launch_ops(screen.owners)};
    ZELK_TRY(race::viewer::run_viewer(context, mode,
                                      replay_viewer::screen_chosen(replay_viewer::menu_slot_screens(screen))));
    return ok();
}

EventWorld default_event_world() {
    EventWorld world;
    world.stage_tables_for_choice = stage_tables_for_choice;
    world.stage_view_steps = [](Owners& owners) { return stage_view_steps(owners); };
    world.standings_caption = [](Owners& owners) { return failure_of(champ_store::standings_caption(owners)); };
    world.build_standings_a = standings_a_from_all;
    world.mode_19_results = flow_display<standings_steps::class_rally_results>;
    world.players_results = [](Owners& owners, std::uint32_t kind) { return failure_of(sort_rally_standings(owners, kind)); };
    world.standings_steps = [](Owners& owners) { return standings_steps::clear_places(owners, StandingsTable::Timed); };
    // The flag is the state store's class mode 2, which the numbering reads itself.
    world.results_list = [](Owners& owners, bool) { return standings_steps::number_all(owners, StandingsTable::Timed); };
    world.results_display = flow_display<standings_steps::overall_rally_results>;
    world.set_up_standings_b = init_standings_b;
    world.build_standings_table = [](Owners& owners, std::uint32_t, std::uint32_t mode, std::uint32_t flag) {
        return failure_of(saves::rankings_sort(owners, mode, flag));
    };
    world.mode_19_standings_display = flow_display<standings_steps::class_championship_standings>;
    world.standings_display = flow_display<standings_steps::championship_standings>;
    world.arcade_results = arcade_flow::arcade_results;
    world.start_event = flow::start_event;
    world.play_back = play_back;
    world.network_settings = net_screens::network_settings;
    world.return_to_menu_tune = sound::return_to_menu_tune;
    world.simulation_unlocked = [](Owners& owners) { return race::state_store::simulation_unlock(*owners.session); };
    world.replay_recorded = [](Owners& owners) -> std::uint32_t { return owners.saves->replay_cell->recording_done; };
    world.launch_word = [](Owners& owners) { return race::state_store::single_rally_launch(*owners.session); };
    return world;
}

EventWorld& event_world() {
    static EventWorld world = default_event_world();
    return world;
}

}  // namespace zelk::menu

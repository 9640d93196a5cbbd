// STAND-IN: see event_neighbours.hpp.
#include "menu/actions/event_neighbours.hpp"

#include "menu/flow/start_event.hpp"
#include "sound/launch_sounds.hpp"

namespace zelk::menu {

// Reports success without reading or changing a store, so stage_page and stage_field carry on and
// the stepped value stays.
Status stage_tables_for_choice(Owners&) { return ok(); }
Status stage_view_steps(Owners&) { return ok(); }
// No text means success, which stage_rows turns into an ok status.
FailureText champ_store::standings_caption(Owners&) { return std::nullopt; }
Status arcade_flow::arcade_results(LoopContext&, std::uint32_t) { return ok(); }
Status net_screens::network_settings(LoopContext&) { return ok(); }

// A std::function without a target throws std::bad_function_call when called, so a service needs
// one before an action reaches it.
EventWorld default_event_world() {
    EventWorld world;
    world.stage_tables_for_choice = stage_tables_for_choice;
    world.stage_view_steps = stage_view_steps;
    world.standings_caption = champ_store::standings_caption;
    world.build_standings_a = [](Owners&) { return ok(); };
    world.mode_19_results = [](LoopContext&) { return ok(); };
    world.players_results = [](Owners&, std::uint32_t) -> FailureText { return std::nullopt; };
    world.standings_steps = [](Owners&) { return ok(); };
    // A count of 0 makes the limit in stage_rows 1, so from row 1 both directions stay on row 1.
    world.results_list = [](Owners&, bool) -> Result<std::uint32_t> { return 0u; };
    world.results_display = [](LoopContext&) { return ok(); };
    world.set_up_standings_b = [](Owners&) { return ok(); };
    world.build_standings_table = [](Owners&, std::uint32_t, std::uint32_t, std::uint32_t) -> FailureText {
        return std::nullopt;
    };
    world.mode_19_standings_display = [](LoopContext&) { return ok(); };
    world.standings_display = [](LoopContext&) { return ok(); };
    world.arcade_results = arcade_flow::arcade_results;
    world.start_event = flow::start_event;
    world.play_back = race::viewer::run_viewer;
    world.network_settings = net_screens::network_settings;
    world.restart_menu_tune = sound::restart_menu_tune;
    world.set_arcade_text_word = [](Owners&, std::uint32_t) {};
    world.simulation_unlocked = [](Owners&) { return 0u; };
    // With this word and the launch word at 0, replay mode 1 is refused and mode 3 tells the
    // player why nothing is saved.
    world.replay_recorded = [](Owners&) { return 0u; };
    world.launch_word = [](Owners&) { return 0u; };
    return world;
}

EventWorld& event_world() {
    // Built on the first call and shared from then on; callers get a reference, so a replaced
    // service is seen by later calls.
    static EventWorld world = default_event_world();
    return world;
}

}  // namespace zelk::menu

namespace zelk::race::viewer {
Status run_viewer(menu::LoopContext&, std::uint32_t) { return ok(); }
}  // namespace zelk::race::viewer

#include "menu/event_flow/arcade_car_display.hpp"

#include "game_data/players_store.hpp"
#include "input/store.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/standings/winner_finish.hpp"
#include "owners/access.hpp"
#include "drive/owned_launch.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::menu::event_flow {
namespace {

// The car record's set-up words (tyre to gear ratio), as a race start puts a player's.
constexpr std::size_t setup_words_at = 36, setup_words = 6;

Status show_backdrop(Owners& owners) {
    const auto& draw = flow::flow_world().show_backdrop;
    return draw ? draw(owners) : ok();
}

}  // namespace

Status arcade_car_display(flow::FlowContext& f) {
    Owners& owners = f.owners;
    const std::uint32_t level = f.menus.arcade_store.read()->arcade_level;
    const PlayerRecord player = players_store::record(owners, 0);
    {
        namespace fe = race::state_cell;
        auto state = owners.session->race.state.write();
        state->set_u32(fe::car_kind_1, player.u32(player_field::car_number));
        for (std::size_t k = 0; k < setup_words; ++k)
            state->set_u32(fe::car_records + (setup_words_at + k) * 4, player.u32(player_field::setup_tyre + k * 4));
    }
    {
        auto words = owners.session->race.arcade.write();
        words->course_best = 0;
        words->level_slot = 5 - level;
    }
    race::LaunchContext launch{owners, drive::launch_ops(owners)};
    // The race sound tables and sounds; the backdrop; the race's memory lists and textures given
    // back, the tune stopped and the screen opened again; the backdrop; the engine tables and the
    // front end's scene objects, and tune 3.
    ZELK_TRY(standings_steps::run_scene_steps(owners, launch, {1, 2}));
    ZELK_TRY(show_backdrop(owners));
    ZELK_TRY(standings_steps::run_scene_steps(owners, launch, {4, 5, 7, 9, 10}));
    ZELK_TRY(show_backdrop(owners));
    ZELK_TRY(standings_steps::run_scene_steps(owners, launch, {11, 12, 11, 9, 13}));
    (void)input::take_pending_key(owners.input.get());
    return ok();
}

}  // namespace zelk::menu::event_flow

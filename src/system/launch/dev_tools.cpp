#include "system/launch/dev_tools.hpp"

#include "drive/owned_race.hpp"
#include "menu/replay_viewer/replay_screen.hpp"
#include "owners/owners.hpp"
#include "race/credits/dev_launch.hpp"
#include "race/viewer/viewer_race.hpp"
#include "sound/requests.hpp"
#include "system/launch/launch_road.hpp"

namespace zelk::dev {

namespace {

// The audio command that stops every voice.
constexpr std::uint32_t stop_all_voices_command = 3;

// The developer launches' neighbours, taken from the launch context that the command line's and
// the menus' launches use: its tune stop and screen, the race's sounds, and the last race's
// replay played back on the viewer until its first play is over.
race::dev_launch::Neighbours dev_neighbours(Owners& owners, race::LaunchContext& context) {
    race::dev_launch::Neighbours n;
    n.settings = race::dev_launch::dev_launch_choices();
    n.stop_tune = context.ops.stop_tune;
    // The screen opened again in the mode it is in (the front end's, where the launches start).
    n.reopen_screen = context.ops.set_menu_screen_mode;
    n.stop_race_sounds = [&owners] { return drive::stop_race_sounds(owners); };
    n.stop_all_voices = [&owners]() -> Status {
        ZELK_TRY(sound::sound_request(owners, sound::request_of(stop_all_voices_command)));
        return sound::sound_request(owners, sound::request_of(sound::sync_and_wait));
    };
    n.replay_loaded = [&owners] { return owners.saves->replay_cell->recording_done != 0; };
    n.play_replay = [&context]() -> Status {
        ZELK_TRY(race::viewer::run_viewer(
            context, 1,
            menu::replay_viewer::screen_on(race::viewer::last_race_replay, menu::replay_viewer::ScreenEnd::AfterFirstPlay)));
        return ok();
    };
    return n;
}

}  // namespace

Status run_tool(Owners& owners, std::uint32_t n) {
    race::LaunchContext context = system::launch::launch_context(owners);
    race::dev_launch::Neighbours neighbours = dev_neighbours(owners, context);
    return race::dev_launch::launch(static_cast<race::dev_launch::Request>(n), context, neighbours);
}

}  // namespace zelk::dev

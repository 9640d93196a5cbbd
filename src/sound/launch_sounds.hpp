// The sound's share of the road from the menus into a race and back: the launch steps and the
// replay viewer's steps, each by its number, with the steps of other subsystems handed in; and
// stopping every sound of a race.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "sound/hot_keys.hpp"
#include "sound/race_load.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/race_sounds.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::sound {

using Step = std::function<Status()>;

// The steps of the road that other subsystems do, set where the launch context is made
// (drive::road_steps). An empty step does nothing and succeeds.
struct RoadSteps {
    Step race_sound_objects;  // the race sound tables over the race sound objects, no car list
    Step loading_picture, release_first_list, release_second_list, release_textures, race, reopen_screen,
        fill_engine_tables, load_scene_objects, race_tidy, release_glyph_tables;
};

struct RoadContext {
    Owners& owners;
    RoadSteps steps;
    std::optional<Error> pending;  // returned, and cleared, before the next step runs
};

// What the race's hot keys change of the owners' sound: the shared record's master volume and
// the sound settings' race music volume, set on the playing tune with a wait.
HotKeySound hot_key_sound(Owners& owners);

// The race's audio calls: the drain wait, a command of a kind with its word, the game clock and
// the held flag of the race's sounds.
race::AudioCalls audio_calls(Owners& owners);

// The race end's stop of the sounds, then every voice stopped; the counts of players and sound
// objects go to 0 and the car voices no longer follow the drivers.
Status stop_all_sounds(Owners& owners);

// Menu tune 4 (next tune 4) at the menu music volume, started, then the wait until the audio
// thread has taken it, the window's events taken meanwhile (given up once the window is being
// closed).
Status restart_menu_tune(Owners& owners);
// The replay viewer's return to the menus; only when it ends without error, menu tune 4 as above.
Status return_to_menu_tune(Owners& owners, const std::function<Status()>& viewer_return);
// The arcade level's end: tune 6 when the level was won, tune 7 when it was lost.
void play_level_end_tune(Owners& owners, bool won);

// Launch steps 1..14 and the viewer's steps 0..7.
Status launch_steps(RoadContext& context, std::uint32_t step);
Status viewer_steps(RoadContext& context, std::uint32_t step);

}  // namespace zelk::sound

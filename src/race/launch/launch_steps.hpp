// The road from a menu screen into a race and back, cut into fifteen launch steps that the event
// runner names one after another. RaceFromMenu is the race itself and a recovery point: a
// Recoverable error inside it closes the race in order and goes on to the front end's.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "owners/owners.hpp"
#include "race/launch/arcade_cars.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

#define ZELK_LAUNCH_STEPS(X)       \
    X(CopyRallyTimes, 1)           \
    X(StopMusic, 2)                \
    X(SetRaceScreenMode, 3)        \
    X(ShowLoadingPicture, 4)       \
    X(SetUpRaceSoundObjects, 5)    \
    X(SetUpRaceSounds, 6)          \
    X(RaceFromMenu, 7)             \
    X(SetMenuScreenMode, 8)        \
    X(ClearRaceSoundObjects, 9)    \
    X(ApplySettings, 10)           \
    X(SetUpEngine, 11)             \
    X(SetUpFrontEndScene, 12)      \
    X(TakeKey, 13)                 \
    X(PlayTune3, 14)               \
    X(MenuScreenModeWithoutRace, 15)

enum class LaunchStep : std::uint8_t {
#define ZELK_LAUNCH_STEP(name, value) name = value,
    ZELK_LAUNCH_STEPS(ZELK_LAUNCH_STEP)
#undef ZELK_LAUNCH_STEP
};
std::string_view debug_name(LaunchStep step);

// The open recovery points: the front end's while it runs, one more while a race from the menu
// runs.
std::atomic<std::uint32_t>& recovery_point_count();

// The unwinding of a Recoverable error to the nearest recovery point, with its message.
class RecoveryStop : public std::runtime_error {
  public:
    explicit RecoveryStop(std::string message) : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

using Op = std::function<Status()>;

// The neighbours the launch steps reach: the screen, the sound, the level load, the race loop, the
// replay, the input, the scene and the menus. An empty operation does nothing.
struct LaunchOps {
    // Steps of their own.
    Op copy_rally_times, stop_music, set_race_screen_mode, show_loading_picture, set_up_race_sound_objects,
        set_up_race_sounds, set_menu_screen_mode, clear_race_sound_objects, apply_settings, set_up_engine,
        set_up_front_end_scene, take_key, play_tune_3;
    // Inside the race.
    Op release_lists, release_textures, replay_header_kind, save_replay, race_loop, record_replay_frame;
    // The race initialisation's neighbours.
    Op start_sounds, load_level, start_music, create_controls, set_best_line, copy_course_faces, init_game_mode,
        init_message_system, reset_timers, reset_damage_messages;
    std::function<Status(std::uint32_t car)> start_car;
    Op settling_round;  // one round of the cars' and effects' steps
    std::function<std::uint32_t()> best_line_count;
    // The tidy's neighbours: the controls' end, then each LOADLEVEL_TIDY step's action.
    Op destroy_controls, tidy_mud, tidy_render3d, tidy_world3d, unload_game_fonts, unload_game_map,
        close_textures, dealloc_course_2, dealloc_course, tidy_objects, stop_sounds;
    // What the copies and the car checks need.
    std::function<bool()> replay_playing;
    ChosenCars chosen;
    std::uint32_t mipmapping = 0;
    // menu::report_recovery: logs the message and unwinds to the front end's recovery point.
    std::function<void(const std::string&)> report_recovery;
};

struct LaunchContext {
    Owners& owners;
    LaunchOps ops;
};

namespace rally {
Status run_rally_step(LaunchContext& context, LaunchStep step);
// Closes a race that failed part way: the last replay frame, the tidy in recovering mode, the copy
// out, then the steps back to the menu; each part that fails is logged and the next runs.
void recover_from_race(LaunchContext& context);
}  // namespace rally

// The race initialisation, from the copied settings to the state where the first frame can run.
Status init_everything(LaunchContext& context);
// The race taken apart in the mirror order; recovering, a failing tidying step is logged and the
// tidy goes on.
Status tidy_everything(LaunchContext& context, bool recovering);

inline constexpr std::uint32_t no_best_line_code = 0x80600D1E;
inline constexpr std::uint32_t settling_rounds = 50;

}  // namespace zelk::race

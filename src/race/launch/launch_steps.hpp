// The road from a menu screen into a race and back, cut into fifteen launch steps that the event
// runner names one after another. RaceFromMenu is the race itself and catches for as long as it
// runs: a Recoverable error inside it closes the race in order and goes on to the main menu's
// catch (menu_state/recovery.hpp).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "owners/owners.hpp"
#include "race/launch/arcade_cars.hpp"
#include "race/launch/launch_cells.hpp"
#include "race/launch/race_tune.hpp"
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

using Op = std::function<Status()>;
struct LaunchContext;

// The neighbours the launch steps reach: the screen, the sound, the level load, the race loop, the
// replay, the input, the scene and the menus. An empty operation does nothing.
struct LaunchOps {
    // Steps of their own.
    Op stop_music, set_race_screen_mode, show_loading_picture, set_up_race_sound_objects,
        set_up_race_sounds, set_menu_screen_mode, clear_race_sound_objects, apply_settings, set_up_engine,
        set_up_front_end_scene, take_key, play_tune_3;
    // Inside the race.
    Op release_lists, release_textures, replay_header_kind, save_replay, race_loop, record_replay_frame;
    // The replay viewer's play runs over the race's records, held from the race start-up to its
    // tidy: the due game steps, one race frame, and one replay frame step of every car.
    // The race frames' start sets the race's clock words to the game clock, clears the cars' draw
    // records and sets the frame pacing's race flag; their end clears the flag.
    Op due_steps, race_frame, replay_frame_step, start_race_frames, end_race_frames;
    // One race frame with an overlay drawn over its views before it is shown; the overlay's error
    // is the frame's.
    std::function<Status(const Op& overlay)> race_frame_under;
    // A play-back moved to a step inside a block: the block staged and the cars stepped to it.
    std::function<Status(std::uint32_t second, std::uint32_t step)> seek_in_block;
    // The race's picture series turned on with its name and interval (each frame shown is then
    // written as the next numbered picture and the game clock moves on by the interval), or off;
    // either way the clock's frozen time is cleared, so the clock runs on.
    std::function<Status(bool on, std::string_view name, std::uint32_t interval_ms)> capture_pictures;
    // The race initialisation's neighbours.
    Op start_sounds, load_level, set_best_line, copy_course_faces, init_game_mode,
        init_message_system, reset_timers, reset_damage_messages;
    std::function<Status(std::uint32_t car)> start_car;
    Op settling_round;  // one round of the cars' steps
    Op settling_frame;  // the round's frame of the cars and their sharing, run while the settling word is 1
    Op settling_effects;  // the round's shapes and effects frame, after the settling word is back to 0
    Op effects_frame;   // the start-up's one effects frame
    std::function<std::uint32_t()> best_line_count;
    // The in-game music: the tune command sent, then the audio thread waited for.
    std::function<Status(const RaceTune&)> start_music;
    // The tidy's neighbours: each LOADLEVEL_TIDY step's action.
    Op tidy_mud, tidy_render3d, tidy_world3d, unload_game_fonts, unload_game_map,
        close_textures, dealloc_course_2, dealloc_course, tidy_objects, stop_sounds;
    // What the copies and the car checks need.
    std::function<bool()> replay_playing;
    ChosenCars chosen;
    std::uint32_t mipmapping = 0;
    // The session's special-tune byte (a race that plays tune 5 or 6 instead of its own music).
    std::uint8_t special_tune = 0;
    // The finish scene over the race initialisation and tidy, with its finish words: the finish
    // table's entry, car 0's kind, the number car 0 carries and the finish length.
    std::function<Status(LaunchContext&, std::uint32_t stage, std::uint32_t car, std::uint32_t ctd_carnum,
                         std::uint32_t length)>
        finish_run;
    // menu::report_recovery: logs the message and unwinds to the main menu's catch.
    std::function<void(const std::string&)> report_recovery;

    // The event runner's neighbours: the window's quit flag and the closing path (which ends the
    // program), the tune stopped and waited for, the race screen mode, the menu screen mode of an
    // event without a race, the end of the event, a racing player's results taken out of its slot
    // into the player's record, the automatic replays' switch, the replay control word, the saving
    // of the automatic replay (saves::save_auto_replay with the replay writer) and the command
    // line's "--then quit" flag, taken and cleared.
    std::function<bool()> window_closed;
    std::function<void()> leave_on_close;
    Op stop_tune, open_race_screen_mode, menu_screen_mode_without_race, end_event, save_auto_replay;
    std::function<Status(std::uint32_t slot, PlayerRecord& record)> results_back;
    std::function<bool()> auto_save_replays;
    std::function<std::uint32_t()> replay_control;
    std::function<bool()> take_then_quit;
    // After the race, in place of the launch step PlayTune3 alone: the menus' step that takes the
    // race's carried word back and then runs PlayTune3 (menu::flow::play_tune_after_race).
    std::function<Status(LaunchContext&)> after_race;
};

// What the event runner puts beside the race state for the race's slots, held with the launch
// context: which player drives in which slot (the input record's slot table), each slot's player
// record and controls, the track's two words from the pack, the straight-on flag and the mode
// (whether one player of a several-player event races alone is the race state store's launch
// word).
struct RaceSlots {
    std::array<std::uint32_t, 4> slot_players{};
    std::array<PlayerRecord, 4> players{};
    std::array<std::array<std::uint32_t, 8>, 4> controls{};  // `controller` to `strength`
    std::array<std::uint32_t, 2> track_words{};
    std::uint32_t straight_on = 0;
    std::uint32_t mode = 0;
};

struct LaunchContext {
    Owners& owners;
    LaunchOps ops{};
    RaceSlots slots{};
    std::shared_ptr<LaunchCells> cells = std::make_shared<LaunchCells>();
};

namespace rally {
Status run_rally_step(LaunchContext& context, LaunchStep step);
// Closes a race that failed part way: the last replay frame, the tidy in recovering mode, the copy
// out, then the steps back to the menu; each part that fails is logged and the next runs.
void recover_from_race(LaunchContext& context);
}  // namespace rally

// After the textures are released: the scene's word several steps leave their value in cleared,
// its system-plate slots, its slots' two level tables and the pictures its system places hold
// emptied (every byte 0xFF).
void clear_scene_tables(SceneOwner& scene);

// The race initialisation, from the copied settings to the state where the first frame can run.
Status init_everything(LaunchContext& context);
// The race taken apart in the mirror order; recovering, a failing tidying step is logged and the
// tidy goes on.
Status tidy_everything(LaunchContext& context, bool recovering);

inline constexpr std::uint32_t no_best_line_code = 0x80600D1E;
inline constexpr std::uint32_t settling_rounds = 50;

}  // namespace zelk::race

/*
 * Turns a loop step's kind number into the function that carries it out. The kinds table holds a
 * name and a function of one common shape for each number, and small adapters fit the real steps
 * to that shape. Most adapters answer false on success; a few pass on the step's own answer, and
 * errors travel back to the caller of run_loop_step. The audio helpers at the end are shared by
 * the steps: they send a command and then wait for the audio side while the window is still
 * followed.
 */
#include "menu/steps/run_loop_step.hpp"

#include <array>

#include <fmt/format.h>

#include "game_data/event_operations.hpp"
#include "gfx/owner.hpp"
#include "menu/actions/event_world.hpp"
#include "menu/launch/launch_request.hpp"
#include "menu/loops/loop_neighbours.hpp"
#include "menu/prepare/prepare_front_end.hpp"
#include "menu/results/results_setups.hpp"
#include "menu/stage_choice/stage_view_steps.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/screen/step_runner.hpp"
#include "menu/steps/cheat_step.hpp"
#include "menu/steps/controller_steps.hpp"
#include "menu/steps/menu_pictures.hpp"
#include "menu/steps/speech_steps.hpp"
#include "menu/names/name_entry.hpp"
#include "owners/access.hpp"
#include "owners/loop_handles.hpp"
#include "scene/engine_tables_fill.hpp"
#include "scene/loading/load_scene_objects.hpp"
#include "shell/window/window_follow.hpp"
#include "sound/requests.hpp"

namespace zelk::menu {
namespace {

using Ran = Result<bool>;
using KindFn = Ran (*)(const LoopStep&, LoopContext&);

constexpr std::uint8_t start_mode = 2;

// Returns after the wait in sync_audio, so a step that follows does not start while this command
// is still queued.
void send_and_sync(Owners& owners, const audio::AudioCommand& command) {
    audio::send_audio_command(*owners.audio, command);
    sync_audio(owners);
}

std::int32_t music_volume(Owners& owners) {
    return system::owner::read(owners.sounds->settings, [](const SoundSettings& s) { return s.music_volume; });
}

Ran forget_last_key(const LoopStep&, LoopContext& c) {
    screen_world().forget_last_key(c.owners);
    return false;
}

Ran draw_backdrop(const LoopStep& step, LoopContext& c) {
    // Both panics catch a loop described without its backdrop; trouble with the picture itself
    // comes back as an error from picture_to_screen.
    if (!step.function) panic("a backdrop step without its picture");
    BackdropRecord* record = step.function(c.menu);
    if (!record) panic("a backdrop step of a loop without a backdrop");
    ZELK_TRY(picture_to_screen(*record, c.owners.picture->gfx, c.owners.system->window_record, c.menu));
    return false;
}

Ran reset_view(const LoopStep&, LoopContext& c) {
    reset_menu_view(c);
    return false;
}

Ran stop_speech_step(const LoopStep&, LoopContext& c) {
    stop_speech(c.owners);
    return false;
}

// The tune's number is fixed by the table row, but the music volume is read at each start, so a
// changed setting takes effect the next time the step runs.
template <std::uint32_t Tune>
Ran start_tune(const LoopStep&, LoopContext& c) {
    send_and_sync(c.owners, audio::tune(Tune, Tune, music_volume(c.owners), start_mode));
    return false;
}

Ran stop_tune(const LoopStep&, LoopContext& c) {
    stop_tune_and_wait(c.owners);
    return false;
}

Ran require_picture_buffer(const LoopStep&, LoopContext& c) {
    // Buffer number 0 means that no buffer is chosen; the steps that draw need one.
    if (c.owners.picture->gfx.picture_buffer == 0) return Error::bad_input(std::string(gfx::no_picture_buffer));
    return false;
}

// Passes on prepare_front_end's answer unchanged, so unlike most adapters it can answer true.
Ran prepare(const LoopStep&, LoopContext& c) {
    return prepare_front_end(c);
}

Ran fill_engine_tables(const LoopStep&, LoopContext& c) {
    ZELK_TRY(scene::fill_engine_tables(*c.owners.session));
    return false;
}

// The front end's scene objects, unless the command line's launched race or replay is still to
// run: it loads its own scene and, as it hands back to the menus, the front end's again, so a file
// the race cannot use is refused by the race. A launched lobby takes them here: its car screen
// turns the front end's car models.
Ran load_scene_objects_step(const LoopStep&, LoopContext& c) {
    if (launch::race_launch_waiting()) return false;
    ZELK_TRY(scene::load_owned_scene_objects(c.owners, &c.plain));
    return false;
}

// The players ranked by their times or their totals, and the stage scored for four or two.
template <bool ByScores>
Ran rank_players_step(const LoopStep&, LoopContext& c) {
    // One adapter serves two table rows: false ranks by times and true by totals.
    rank_players(c.owners, ByScores);
    return false;
}

// The number of players is a template argument because the table holds plain function pointers,
// which cannot carry a value of their own.
template <std::uint32_t Players>
Ran score_players_step(const LoopStep&, LoopContext& c) {
    ZELK_TRY(results_setups(c.owners, Players));
    return false;
}

Ran stage_view_step(const LoopStep&, LoopContext& c) {
    ZELK_TRY(stage_view_steps(c.owners));
    return false;
}

// A step that answers only success or its error.
template <Status (*Step)(LoopContext&)>
Ran done(const LoopStep&, LoopContext& c) {
    ZELK_TRY(Step(c));
    return false;
}

// A step whose answer is its own.
template <Result<bool> (*Step)(LoopContext&)>
Ran answered(const LoopStep&, LoopContext& c) {
    return Step(c);
}

Ran stop_watching(const LoopStep&, LoopContext& c) {
    stop_watching_controller(c);
    return false;
}

Ran load_stage_tables(const LoopStep&, LoopContext& c) {
    ZELK_TRY(event_world().stage_tables_for_choice(c.owners));
    return false;
}

// Only the bindings page's own step (number 0) refreshes; any other does nothing, not even its wait.
Ran refresh_bindings(const LoopStep& step, LoopContext& c) {
    if (step.number == 0) refresh_player_bindings(c);
    return false;
}

Ran clear_stage_choice_flag(const LoopStep&, LoopContext& c) {
    c.menu.champ_store.write()->stage_choice_flag = 0;
    return false;
}

Ran slideshow_picture(const LoopStep&, LoopContext& c) {
    // Direction 0 counts as forwards in the search, so a missing slide is skipped towards the
    // higher numbers.
    ZELK_TRY(load_slideshow_picture(c.owners, 0));
    return false;
}

Ran picture_from(const LoopStep& step, LoopContext& c) {
    return draw_picture_from(step, c);
}

// The name is for callers that report a step, and the function is what runs; keeping them in one
// row stops the two from drifting apart.
struct KindRow {
    std::string_view name;
    KindFn run;
};
// A row's place is its kind number: show_welcome_picture stands at 19 and load_scene_objects at
// 33. A row put in the middle would renumber those after it, and a row too few would still
// compile, leaving an empty name and a null function at the end, so the table must match
// loop_step_kinds.
constexpr std::array<KindRow, loop_step_kinds> kinds{{
    {"forget_last_key", forget_last_key},
    {"draw_backdrop", draw_backdrop},
    {"reset_menu_view", reset_view},
    {"watch_player_controller", done<watch_player_controller>},
    {"stop_watching_controller", stop_watching},
    {"load_stage_tables", load_stage_tables},
    {"stop_speech", stop_speech_step},
    {"start_menu_tune", start_tune<4>},
    {"start_service_tune", start_tune<9>},
    {"stop_tune", stop_tune},
    {"step_car_stream", done<step_car_stream>},
    {"play_car_stream", done<play_car_stream>},
    {"refresh_player_bindings", refresh_bindings},
    {"rank_players_by_times", rank_players_step<false>},
    {"rank_players_by_totals", rank_players_step<true>},
    {"score_four_players", score_players_step<4>},
    {"score_two_players", score_players_step<2>},
    {"run_stage_view_steps", stage_view_step},
    {"play_welcome_speech", done<play_welcome_speech>},
    {"show_welcome_picture", answered<show_welcome_picture>},
    {"show_service_picture", answered<show_service_picture>},
    {"clear_stage_choice_flag", clear_stage_choice_flag},
    {"edit_player_name", answered<edit_player_name>},
    {"edit_setup_name", answered<edit_setup_name>},
    {"edit_savegame_name", answered<edit_savegame_name>},
    {"edit_replay_name", answered<edit_replay_name>},
    {"check_cheat_name", answered<check_cheat_name>},
    {"load_slideshow_picture", slideshow_picture},
    {"show_car_page_picture", answered<show_car_page_picture>},
    {"draw_picture_from", picture_from},
    {"require_picture_buffer", require_picture_buffer},
    {"prepare_front_end", prepare},
    {"fill_engine_tables", fill_engine_tables},
    {"load_scene_objects", load_scene_objects_step},
}};

const KindRow& kind_row(std::uint32_t kind) {
    // Both lookups pass through this check, so a kind outside the table panics with its number
    // instead of reading past the array.
    if (kind >= kinds.size()) panic(fmt::format("a loop step kind past the 33: {}", kind));
    return kinds[kind];
}

}  // namespace

std::string_view loop_step_name(std::uint32_t kind) {
    return kind_row(kind).name;
}

Result<bool> run_loop_step(const LoopStep& step, LoopContext& context) {
    return kind_row(step.kind).run(step, context);
}

void sync_audio(Owners& owners) {
    // The wait is given the quit flag and a callback that follows the window, so the window is not
    // left unattended while the audio queue drains. The handles are built afresh in each callback.
    sound::drain_wait(*owners.audio, owners.system->window.quit, [&owners] {
        shell::LoopHandles handles = owners::loop_handles(owners);
        shell::follow_window(handles);
    });
}

void stop_tune_and_wait(Owners& owners) {
    // Stopping is a tune command with all its values 0, sent and waited for in the same way as a
    // start.
    send_and_sync(owners, audio::tune(0, 0, 0, 0));
}

void stop_speech(Owners& owners) {
    // Goes through the event operations' quiet wait instead of a command sent here, and its answer
    // is dropped, so callers cannot tell how the wait ended.
    shell::LoopHandles handles = owners::loop_handles(owners);
    (void)event_operations::quiet_wait(*owners.audio, handles);
}

void play_speech_and_wait(Owners& owners, std::uint32_t sample, std::int32_t volume) {
    // The wait is for the audio side to take the command, as with the tunes, and it uses their
    // start mode.
    send_and_sync(owners, audio::stream_sample(sample, volume, start_mode));
}

}  // namespace zelk::menu

#include "drive/owned_launch.hpp"
#include "drive/replay_tape.hpp"

#include <algorithm>
#include <mutex>

#include "draw_calls/texture_store/texture_store.hpp"
#include "drive/computer_car.hpp"
#include "drive/drive_step.hpp"
#include "drive/due_steps.hpp"
#include "drive/frame_step.hpp"
#include "drive/launched_finish.hpp"
#include "drive/lit_faces_step.hpp"
#include "drive/network_race.hpp"
#include "drive/owned_race.hpp"
#include "drive/race_loop.hpp"
#include "drive/race_records.hpp"
#include "drive/race_net.hpp"
#include "drive/recording_step.hpp"
#include "drive/share_marks_cars.hpp"
#include "drive/shown_cars.hpp"
#include "drive/steering.hpp"
#include "effects/run_shapes.hpp"
#include "effects/weather/start_up_frame.hpp"
#include "fatal/refuse.hpp"
#include "gfx/scaling/rescale_to_surface.hpp"
#include "gfx/screen/wash.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "menu_state/recovery.hpp"
#include "owners/access.hpp"
#include "owners/loop_handles.hpp"
#include "physics/start/car_starts.hpp"
#include "race/best_line/best_line.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/level_tidy.hpp"
#include "race/launch/race_init_steps.hpp"
#include "race/launch/results_back.hpp"
#include "race/level/init_mark.hpp"
#include "race/level/marks_services.hpp"
#include "race/level/mud.hpp"
#include "race/level/owned_level_load.hpp"
#include "race/level/stage_map/game_map.hpp"
#include "race/replay/owned_recording.hpp"
#include "race/set_up/arcade_grid.hpp"
#include "race/set_up/current_car.hpp"
#include "race/set_up/game_mode.hpp"
#include "race/set_up/race_init_cars.hpp"
#include "scene/draw_lists.hpp"
#include "scene/engine_tables_fill.hpp"
#include "scene/loading/load_scene_objects.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "sound/launch_sounds.hpp"
#include "sound/requests.hpp"
#include "video/render_size.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/race_memory.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::drive {

namespace {

constexpr std::uint32_t replay_mode_playing = 2;

// What the race sound tables read of the front end's race settings.
race::SoundSetUp race_sound_set_up(Session& session) {
    namespace fe = race::state_cell;
    const auto front = session.race.state.read();
    race::SoundSetUp set_up;
    set_up.game_mode = front->u32(fe::game_mode);
    set_up.players = front->u32(fe::players_wanted);
    const std::size_t kinds[] = {fe::car_kind_1, fe::car_kind_2, fe::car_kind_3, fe::car_kind_4};
    for (std::size_t n = 0; n < 4; ++n) {
        set_up.car_kinds[n] = front->u32(kinds[n]);
        set_up.player_words[n] = front->u32(fe::car_records + n * fe::car_record_size + 65 * 4);
    }
    return set_up;
}

// The race start-up's effects frame, before any view is drawn: over a recorder of its own
// (nothing it notes is shown), the whole screen as its view, the identity as its camera and the
// game clock's reading, so that the mask is swapped and the effects clock has run.
Status start_up_effects_frame(Owners& owners) {
    return effects::start_up_frame(*owners.session, owners.picture->gfx, owners.scene->texture_slots,
                                   static_cast<std::int32_t>(system::milliseconds(owners.system->clock)),
                                   race::marks_spline_services().angle, owners.sounds->race_sounds->stage);
}

// The race's way out when the window closes: the loop ends there and the launch road, which sees
// the closed window, takes the closing path once the race is taken down.
struct WindowClosedInRace {};

// What a race keeps beside the owners from its start to its tidy: what its level load built,
// and the race's own records, made for the start's settling rounds and raced by the race loop.
struct RaceHold {
    std::unique_ptr<race::OwnedLevel> level;
    std::unique_ptr<OwnedRace> race;
};

OwnedRace& held_race(Owners& owners, RaceHold& hold) {
    if (!hold.race) {
        hold.race = owned_race(owners, [] { throw WindowClosedInRace{}; }, hold.level != nullptr);
        // A race that plays a replay takes the replay's width and cars from the replay opened, as
        // a recording takes them from its own start: the eight-car step puts the recorded states
        // of its network cars back.
        if (owners.session->replay_mode.read()->u32(sections::replay_mode::mode) == replay_mode_playing)
            take_replay_cars(hold.race->context.race, *owners.saves->replay_cell);
    }
    return *hold.race;
}

// The race loop over the race's records; they go with the loop's end.
Status run_race_loop(Owners& owners, RaceHold& hold) {
    OwnedRace& owned = held_race(owners, hold);
    Status raced = ok();
    try {
        raced = race_loop(owned.context);
    } catch (const WindowClosedInRace&) {
        logfile::write_program_line("race_loop: the window was closed during the race");
    }
    hold.race.reset();
    return raced;
}

// The recording's start: the race's replay mode set to recording (unless it plays a replay), the
// file opened, and the race's replay width and layout table taken from the recording's cars.
Status start_recording(Owners& owners, OwnedRace& owned) {
    Session& session = *owners.session;
    if (session.replay_mode.read()->u32(sections::replay_mode::mode) == 0)
        session.replay_mode.write()->set_u32(sections::replay_mode::mode, 1);
    // The tape of cars 3 and 4 starts empty, so a race of fewer cars records no rows of an earlier race.
    session.replay_staging.lock()->tape_23 = {};
    race::replay_v2::ReplayCell& cell = *owners.saves->replay_cell;
    ZELK_TRY(race::replay::save_replay(cell, race::replay::recording_start(owners, owned.split_ranking)));
    // A race that cannot be recorded says so as it starts, once: its replay cannot be watched or
    // saved after it.
    if (!cell.not_recorded.empty()) {
        logfile::write_program_line("drive: the race's notice: not recorded: " + cell.not_recorded);
        add_race_notice(RaceNotice{cell.not_recorded, -1, not_recorded_text});
    }
    take_replay_cars(owned.context.race, cell);
    return ok();
}

// The recording's end: its tail written and the file put in place; the replay mode back to none.
Status finish_recording(Owners& owners) {
    Session& session = *owners.session;
    ZELK_TRY(race::replay::finish_recording(*owners.saves->replay_cell, first_car_result(session)));
    if (session.replay_mode.read()->u32(sections::replay_mode::mode) == 1)
        session.replay_mode.write()->set_u32(sections::replay_mode::mode, 0);
    return ok();
}

// The loading picture the event names, resampled to the window; with none named nothing is shown.
Status show_loading_picture(Owners& owners) {
    const std::string path =
        system::owner::read(owners.screens->events, [](const EventStore& event) { return event.loading_picture; });
    if (path.empty()) return ok();
    const shell::WindowRecord& window = owners.system->window_record;
    shell::LoopHandles handles = owners::loop_handles(owners);
    gfx::RescaleSteps steps;
    steps.follow_window = [&handles] { shell::follow_window(handles); };
    steps.show_unchanged = [&handles](gfx::GfxOwner& gfx) { return render::wash::wash_picture(gfx, *handles.window); };
    steps.show_frame = [&handles] { (void)shell::show_frame(handles); };
    gfx::BufferPathSource source(path, path.size() + 1);
    return gfx::rescale_to_surface(owners.picture->gfx, window, source, steps);
}

}  // namespace

race::SingleCarOps settling_car_ops(RaceContext& context) {
    race::SingleCarOps ops;
    ops.clear_drive_requests = [&context] {
        InputRecord& record = context.input;
        record.a = 0;
        record.keys = 0;
        record.b = 0;
        record.c = 0;
    };
    ops.shown_cars = [&context] { return shown_cars::shown_cars(context); };
    ops.drive_computer_car = [&context] { return drive_computer_car(context); };
    // The computer car's control step: the controls record fitted to the current car.
    ops.computer_car_control = [&context] {
        guard_controls(*context.session.current_car.write(), context.input.controls,
                              race::owner_shared::game_mode(context.session));
        return ok();
    };
    ops.step_physics = [&context] { return step_physics(context); };
    ops.animate_lit_faces = [&context] { return animate_lit_faces(context); };
    ops.fill_start_tables = [&context] { return race::fill_start_tables(context.session); };
    return ops;
}

race::LaunchOps launch_ops(Owners& owners) {
    race::LaunchOps ops;
    ops.mipmapping = owners.picture ? owners.picture->gfx.modes.mipmapping : 0;
    race::RaceSounds& sounds = *owners.sounds->race_sounds;
    ops.start_sounds = [&owners] { return start_race_sounds(owners); };
    // The race sound tables over the front end's set-up: no watched car, no car list, and no chosen
    // car (a race from the menu follows its players).
    ops.set_up_race_sound_objects = [&owners, &sounds] {
        return race::sound_tables(sounds, race_sound_set_up(*owners.session), owners.system->angle,
                                  sound::audio_calls(owners));
    };
    ops.stop_sounds = [&owners] { return stop_race_sounds(owners); };
    ops.clear_race_sound_objects = [&owners] { return sound::stop_all_sounds(owners); };
    // The sound's own steps of the road, by their numbers there.
    auto road_step = [&owners](std::uint32_t step) {
        return [&owners, step] {
            sound::RoadContext road{owners, {}, std::nullopt};
            return sound::launch_steps(road, step);
        };
    };
    ops.set_up_race_sounds = road_step(2);
    // The front end's sound settings again: the viewer's own step back to the menus' sounds.
    ops.apply_settings = [&owners] {
        sound::RoadContext road{owners, {}, std::nullopt};
        return sound::viewer_steps(road, 4);
    };
    ops.stop_music = road_step(9);
    ops.play_tune_3 = road_step(13);
    ops.take_key = road_step(14);
    // The race start-up's car steps; the game-mode set-up sees the lobby's session in a network
    // race (its bots' grouping along the course is not wired yet), else a race of this machine.
    ops.init_game_mode = [&owners] {
        return race::init_game_mode(*owners.session,
                                    owners.network ? net::network_race_session(*owners.network) : race::NetRaceSession{});
    };
    ops.init_message_system = [&owners] { return race::reset_message_slots(*owners.session); };
    ops.reset_timers = [&owners] { return race::reset_timers(*owners.session, owners.session->race.random_state[0]); };
    ops.reset_damage_messages = [&owners] { return race::reset_damage_messages(*owners.session); };
    // One settling round: each racing car made current, driven and stepped once on the race's
    // own records; while the settling word is 1 the cars' state is shared as the first player's
    // view would share it (the identity as its view); then the marks' course step over the loaded
    // objects and the effects frame.
    auto launched = std::make_shared<RaceHold>();
    ops.settling_round = [&owners, launched]() -> Status {
        RaceContext& context = held_race(owners, *launched).context;
        return race::single_car_init(*owners.session, settling_car_ops(context));
    };
    ops.settling_frame = [&owners, launched]() -> Status {
        OwnedRace& owned = held_race(owners, *launched);
        ViewShare view;
        const std::uint32_t first = race::owner_shared::view_car_1(*owners.session) ^ race::blocks_store::car_handle_base;
        view.viewed_car = first < blocks::car_count ? first : 0;
        return share_view_cars(*owners.session, owned.shared_cars, view);
    };
    ops.settling_effects = [&owners, launched]() -> Status {
        RaceContext& context = held_race(owners, *launched).context;
        ZELK_TRY(effects::run_course_shapes(*owners.session, &owners.scene->objects,
                                            static_cast<std::int32_t>(context.race.race_time)));
        return start_up_effects_frame(owners);
    };
    // The race start-up's one effects frame after the settling rounds.
    ops.effects_frame = [&owners] { return start_up_effects_frame(owners); };
    // Each car in turn (made current by the caller) goes to its start place: its block kept as the
    // current car, started, and written back.
    ops.start_car = [&owners](std::uint32_t) -> Status {
        Session& session = *owners.session;
        ZELK_TRY(race::keep_current_car(session));
        race::start_place::PhysicsOwnerWords owner;
        physics::GroundRecords ground;
        race::car_starts::StartContext start{session, owner, ground};
        const race::car_starts::StartOptions options =
            owners.network ? start_options(*owners.network) : race::car_starts::StartOptions{};
        ZELK_TRY(race::car_starts::start_car(start, options));
        return race::current_car_block(session);
    };
    // The level load over the owners, its records kept for the race; then the race loop.
    ops.load_level = [&owners, launched]() -> Status {
        launched->race.reset();
        launched->level = std::make_unique<race::OwnedLevel>();
        return race::load_owned_level(owners, *launched->level);
    };
    // The race's memory lists given back before the race, the second list first; one still
    // holding a block refuses the race.
    ops.release_lists = [&owners]() -> Status {
        Session& session = *owners.session;
        ZELK_TRY(memory::release_list_b(session.race_memory, *session.point_records));
        return memory::release_list_a(session.race_memory);
    };
    ops.race_loop = [&owners, launched] { return run_race_loop(owners, *launched); };
    // The viewer's play runs step and draw the same records; a window closed during a frame ends
    // the frame, and the play run sees the closed window.
    ops.due_steps = [&owners, launched] { return run_due_steps(held_race(owners, *launched).context); };
    ops.race_frame_under = [&owners, launched](const race::Op& overlay) -> Status {
        Status drawn = ok();
        const Overlay over = [&overlay, &drawn](RaceContext&) {
            if (overlay) drawn = overlay();
        };
        try {
            ZELK_TRY(frame_step(held_race(owners, *launched).context, over));
        } catch (const WindowClosedInRace&) {
            logfile::write_program_line("race::viewer: the window was closed during a play run");
            return ok();
        }
        return drawn;
    };
    ops.race_frame = [race_frame_under = ops.race_frame_under] { return race_frame_under({}); };
    ops.start_race_frames = [&owners, launched]() -> Status {
        RaceContext& context = held_race(owners, *launched).context;
        const std::uint32_t now = system::milliseconds(context.clock);
        context.race.race_time = now;
        context.race.stepped_time = now;
        reset_draw_records(context);
        set_marks_running(*owners.session, 1);
        pacing::inputs().race_high_rate = true;
        return ok();
    };
    ops.end_race_frames = [&owners, launched]() -> Status {
        pacing::inputs().race_high_rate = false;
        set_marks_running(*owners.session, 0);
        if (launched->race) {
            launched->race->context.race.loop_running = false;
            log_replay_check_end(launched->race->context, replay_check_counters());
        }
        return ok();
    };
    ops.replay_frame_step = [&owners, launched] {
        return step_replay_frame(held_race(owners, *launched).context);
    };
    ops.seek_in_block = [&owners, launched](std::uint32_t second, std::uint32_t step) {
        return seek_in_block(held_race(owners, *launched).context, second, step);
    };
    ops.capture_pictures = [&owners, launched](bool on, std::string_view name, std::uint32_t interval_ms) -> Status {
        RaceContext& context = held_race(owners, *launched).context;
        PictureSeries& series = context.race.pictures;
        if (on && name.size() >= series.name.size()) return Error::bad_input("a picture name past its room");
        series.on = on ? 1 : 0;
        if (on) {
            series.name.fill(0);
            std::copy(name.begin(), name.end(), series.name.begin());
            series.interval_ms = interval_ms;
        }
        // A series stops the game clock where it starts, so the play it films begins at the time
        // its first picture shows, however long the machine takes to draw that picture; its end
        // lets the clock go on.
        const std::uint32_t now = system::milliseconds(context.clock);
        std::lock_guard hold(context.clock.lock);
        context.clock.frozen = on ? 1 : 0;
        if (on) context.clock.frozen_value = now;
        return ok();
    };
    // The recording around the race loop: the header's setting words, the file's start, and after
    // the loop its tail.
    ops.replay_header_kind = [&owners] {
        race::replay::replay_header_kind(*owners.saves->replay_cell, race::replay::header_kind(*owners.session));
        return ok();
    };
    ops.save_replay = [&owners, launched] { return start_recording(owners, held_race(owners, *launched)); };
    ops.record_replay_frame = [&owners] { return finish_recording(owners); };
    // The finish scene: a one-car race of the launch's own initialisation and tidy over its
    // finish table.
    ops.finish_run = [](race::LaunchContext& context, std::uint32_t stage, std::uint32_t car, std::uint32_t ctd_carnum,
                        std::uint32_t length) {
        return run_launched_finish(context, {stage, static_cast<std::int32_t>(ctd_carnum),
                                                    static_cast<std::int32_t>(car), length});
    };
    // The tidy gives back what the level load built beside the owners: the game fonts' palettes
    // and tables (charged to the level's own list, so they must go before it does), then, as the
    // level's last step, the level itself.
    ops.unload_game_fonts = [&owners, launched]() -> Status {
        if (!launched->level) return ok();
        return race::unload_game_fonts(owners.picture->gfx.glyph_store, launched->level->fonts);
    };
    // The level's mud table and stage map go back with the level.
    ops.tidy_mud = [&owners, launched]() -> Status {
        if (!launched->level) return ok();
        return race::tidy_mud(*owners.session);
    };
    ops.tidy_world3d = [&owners] { return race::tidy_world3d(*owners.session); };
    ops.unload_game_map = [&owners, launched]() -> Status {
        if (!launched->level) return ok();
        race::game_map::unload(*owners.session, owners.picture->gfx);
        return ok();
    };
    // The renderer's draw lists the level load took go back, so the next load counts them afresh.
    ops.tidy_render3d = [&owners] { return session::tidy_render3d(*owners.session, owners.scene->draw_lists); };
    // The course's memory lists go back, the second first; each leaves its words.
    ops.dealloc_course_2 = [&owners]() -> Status {
        Session& session = *owners.session;
        ZELK_TRY(memory::release_list(session.course_lists[1]));
        session.tidy_words.write()->course_2_word = 0;
        return ok();
    };
    ops.dealloc_course = [&owners]() -> Status {
        Session& session = *owners.session;
        ZELK_TRY(memory::release_list(session.course_lists[0]));
        session.tidy_words.write()->course_markers.fill(-1);
        session.course_tidies.fetch_add(1);
        session.course_tidies.fetch_add(1);
        return ok();
    };
    // The objects' words, then the race-level flag and its copies in the scene and the audio
    // record: the race's level is gone.
    ops.tidy_objects = [&owners, launched]() -> Status {
        Session& session = *owners.session;
        {
            auto words = session.tidy_words.write();
            words->object_words.fill(0);
            words->object_markers.fill(-1);
            words->object_byte = 0;
        }
        session.level.write()->race_level = 0;
        owners.scene->race_level = 0;
        owners.audio->trace_switch.store(0);
        launched->race.reset();
        if (!launched->level) return ok();
        gfx::release_glyph_tables_at(owners.picture->gfx.glyph_store, launched->level->fonts.list);
        launched->level.reset();
        return ok();
    };
    // The race's best line: the one the level load kept (the slot left empty), else one built
    // from the course; the race start reads its count of ordered line faces.
    ops.set_best_line = [&owners]() -> Status {
        Session& session = *owners.session;
        std::optional<race::BestLine> kept;
        kept.swap(*session.kept_best_line.lock());
        if (kept) return race::best_line::apply(session, *owners.scene, *kept);
        return race::best_line::build(session, *owners.scene);
    };
    ops.copy_course_faces = [&owners] { return session::copy_course_faces(*owners.session); };
    ops.best_line_count = [&owners] { return race::owner_shared::numsorted(*owners.session); };
    ops.results_back = [&owners](std::uint32_t slot, PlayerRecord& record) {
        return race::player_results_back(record, *owners.session->race.state.read(), slot);
    };
    ops.report_recovery = [](const std::string& message) { menu::report_recovery(message); };
    // A replay is played as a race while the replay mode is the viewer's playing mode (2).
    ops.replay_playing = [&owners] {
        return owners.session->replay_mode.read()->u32(sections::replay_mode::mode) == replay_mode_playing;
    };
    ops.window_closed = [&owners] { return owners.system->window.quit.load() != 0; };
    // The in-game music: the tune command, then the audio thread waited for.
    ops.start_music = [&owners](const race::RaceTune& t) -> Status {
        ZELK_TRY(sound::sound_request(owners, audio::tune(t.tune, t.next, t.volume, t.mode)));
        return sound::sound_request(owners, sound::request_of(sound::sync_and_wait));
    };
    // The screen in the race's screen mode, and back in the menu's; a mode that does not open is
    // logged by the screen code and the step goes on.
    auto race_screen = [&owners]() -> Status {
        gfx::GfxOwner& gfx = owners.picture->gfx;
        gfx::open_screen_mode(video::race_screen_key(gfx.modes), gfx, owners.system->window_record);
        return ok();
    };
    auto menu_screen = [&owners]() -> Status {
        gfx::reopen_screen(owners.picture->gfx, owners.system->window_record);
        return ok();
    };
    ops.set_race_screen_mode = race_screen;
    ops.open_race_screen_mode = race_screen;
    ops.set_menu_screen_mode = menu_screen;
    ops.menu_screen_mode_without_race = menu_screen;
    // Every texture released before the race and when its level is taken down; the engine tables
    // of the loaded cars filled for the front end. With the textures gone no system place holds
    // its picture any more: the next level load reads each one again. (A credits race follows the
    // last one's tidy straight on, with no front end between to forget them: it would otherwise
    // draw its course and sky from the empty textures and only its car, whose pictures changed.)
    auto release_textures = [&owners]() -> Status {
        draw_calls::texture_store::release_all_textures(owners.picture->gfx);
        owners.scene->texture_slots.loaded_pictures.fill(scene::no_texture);
        return ok();
    };
    ops.release_textures = release_textures;
    ops.close_textures = release_textures;
    ops.set_up_engine = [&owners] { return scene::fill_engine_tables(*owners.session); };
    ops.show_loading_picture = [&owners] { return show_loading_picture(owners); };
    // The front end's own scene again: its textures, kind records, menu objects and car models,
    // and the pictures of its system textures read again, since every texture was released before
    // the race (a screen drawn after it with no menu load of its own between, such as the arcade's
    // won car, would otherwise show its models unpainted).
    ops.set_up_front_end_scene = [&owners] { return scene::load_owned_scene_objects(owners, nullptr); };
    ops.stop_tune = [&owners] { return sound::sound_request(owners, sound::request_of(sound::stop_tune_and_wait)); };
    return ops;
}

sound::RoadSteps road_steps(race::LaunchContext& context) {
    const race::LaunchOps& ops = context.ops;
    sound::RoadSteps steps;
    Owners& owners = context.owners;
    steps.race_sound_objects = ops.set_up_race_sound_objects;
    steps.loading_picture = ops.show_loading_picture;
    steps.release_first_list = [&owners] { return memory::release_list_a(owners.session->race_memory); };
    steps.release_second_list = [&owners] {
        return memory::release_list_b(owners.session->race_memory, *owners.session->point_records);
    };
    steps.release_textures = [&owners, release = ops.release_textures]() -> Status {
        ZELK_TRY(race::run_op(release));
        race::clear_scene_tables(*owners.scene);
        return ok();
    };
    steps.reopen_screen = ops.set_menu_screen_mode;
    steps.fill_engine_tables = ops.set_up_engine;
    steps.load_scene_objects = ops.set_up_front_end_scene;
    steps.race_tidy = [&context] { return race::tidy_everything(context, false); };
    steps.release_glyph_tables = ops.unload_game_fonts;
    // The race itself: the launch's race word cleared, then the finish scene of the racer the
    // standings set up (a leader's is the long one).
    steps.race = [&context]() -> Status {
        const race::FinishRacer racer = *context.cells->racer.read();
        return memory::clear_and_finish(context.cells->race_block, &race::FinishRaceBlock::finish_word, [&] {
            return race::run_op(context.ops.finish_run, context, racer.section, racer.car_number, racer.race_number,
                          racer.leader);
        });
    };
    return steps;
}

}  // namespace zelk::drive

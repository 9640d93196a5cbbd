#include "race/launch/launch_steps.hpp"

#include <array>

#include "logfile/game_log.hpp"
#include "menu_state/recovery.hpp"
#include "race/launch/copy_rally_times.hpp"
#include "race/launch/event_runner.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/race_seed.hpp"
#include "race/launch/settings_copy.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::race {

namespace {

Status race_chain(LaunchContext& context) {
    LaunchOps& ops = context.ops;
    Session& session = *context.owners.session;
    ZELK_TRY(run_op(ops.release_lists));
    ZELK_TRY(run_op(ops.release_textures));
    clear_scene_tables(*context.owners.scene);
    logfile::set_log_indent(0);
    // The race's words at their start values: a race needs its best line, and both views are on.
    session.race.no_best_line = 0;
    {
        auto view = session.race.view.write();
        view->set_u32(view_cell::view1_on, 1);
        view->set_u32(view_cell::view2_on, 1);
    }
    // A seed the launch left (--seed) starts the race's random words before anything is drawn from
    // them, so that it fixes the arcade level's seed and its computer cars too; the level's load
    // takes it and starts them from it again.
    if (const std::optional<std::uint32_t> seed = waiting_race_seed()) seed_race_generators(session.race, *seed);
    if (session.race.state.read()->u32(state_cell::game_mode) == 2 &&
        session.race.state.read()->u32(state_cell::stage_number) == 0)
        session.race.arcade_seed = math::next_random(session.race.random_state[1]);
    ZELK_TRY(settings_copy::copy_settings_in(session, ops.mipmapping,
                                             context.owners.saves->best_times_store->table(0)));
    put_gearboxes(session, context.slots);
    ZELK_TRY(set_up_arcade_cars(session));
    session.race.race_started = 1;
    ZELK_TRY(check_chosen_cars(session, ops.chosen));
    ZELK_TRY(init_everything(context));
    ZELK_TRY(run_op(ops.replay_header_kind));
    ZELK_TRY(run_op(ops.save_replay));
    // A race from the menu is no race after the credits.
    session.race.view.write()->set_u32(view_cell::after_credits, 0);
    ZELK_TRY(run_op(ops.race_loop));
    ZELK_TRY(run_op(ops.record_replay_frame));
    ZELK_TRY(tidy_everything(context, false));
    settings_copy::copy_settings_out(session, ops.replay_playing && ops.replay_playing());
    return ok();
}

void report(LaunchContext& context, const std::string& message) {
    if (context.ops.report_recovery) context.ops.report_recovery(message);
}

Status race_from_menu(LaunchContext& context) {
    menu::CatchingRun point;
    Status raced = ok();
    try {
        raced = race_chain(context);
    } catch (const menu::Recovery& stop) {
        point.leave();
        rally::recover_from_race(context);
        report(context, stop.text());
        throw;  // when the report hands back, the stop goes on as it came
    }
    point.leave();
    if (!raced.ok() && raced.error().kind == ErrorKind::Recoverable) {
        rally::recover_from_race(context);
        report(context, raced.error().text);
        return ok();
    }
    return raced;
}

}  // namespace

void clear_scene_tables(SceneOwner& scene) {
    scene.temporary = 0;
    scene.system_plate_slots.fill(0xFF);
    scene.texture_slots.system_levels.fill(scene::no_texture);
    scene.texture_slots.video_levels.fill(scene::no_texture);
    // Every texture was released with these tables: no system place holds its picture any more,
    // so the next level load reads each one again. A race that follows another without the front
    // end's scene between (a rally's players racing in turn) would otherwise keep the pictures
    // the last race loaded as loaded and draw its course and HUD from empty textures.
    scene.texture_slots.loaded_pictures.fill(scene::no_texture);
}

std::string_view debug_name(LaunchStep step) {
    switch (step) {
#define ZELK_LAUNCH_NAME(name, value) \
    case LaunchStep::name:            \
        return #name;
        ZELK_LAUNCH_STEPS(ZELK_LAUNCH_NAME)
#undef ZELK_LAUNCH_NAME
    }
    return "LaunchStep";
}

Status rally::run_rally_step(LaunchContext& context, LaunchStep step) {
    const LaunchOps& ops = context.ops;
    switch (step) {
        case LaunchStep::CopyRallyTimes: return copy_rally_times(context.owners);
        case LaunchStep::StopMusic: return run_op(ops.stop_music);
        case LaunchStep::SetRaceScreenMode: return run_op(ops.set_race_screen_mode);
        case LaunchStep::ShowLoadingPicture: return run_op(ops.show_loading_picture);
        case LaunchStep::SetUpRaceSoundObjects: return run_op(ops.set_up_race_sound_objects);
        case LaunchStep::SetUpRaceSounds: return run_op(ops.set_up_race_sounds);
        case LaunchStep::RaceFromMenu: return race_from_menu(context);
        case LaunchStep::SetMenuScreenMode: return run_op(ops.set_menu_screen_mode);
        case LaunchStep::MenuScreenModeWithoutRace: return run_op(ops.menu_screen_mode_without_race);
        case LaunchStep::ClearRaceSoundObjects: return run_op(ops.clear_race_sound_objects);
        case LaunchStep::ApplySettings: return run_op(ops.apply_settings);
        case LaunchStep::SetUpEngine: return run_op(ops.set_up_engine);
        case LaunchStep::SetUpFrontEndScene: return run_op(ops.set_up_front_end_scene);
        case LaunchStep::TakeKey: return run_op(ops.take_key);
        case LaunchStep::PlayTune3: return run_op(ops.play_tune_3);
    }
    return ok();
}

void rally::recover_from_race(LaunchContext& context) {
    auto note = [](std::string_view label, const Status& done) {
        if (!done.ok())
            logfile::write_program_line("recover: " + std::string(label) + " could not be done: " + debug_form(done.error()));
    };
    note("closing the replay", run_op(context.ops.record_replay_frame));
    note("tidying the race", tidy_everything(context, true));
    // Taking the settings out cannot fail.
    settings_copy::copy_settings_out(*context.owners.session, context.ops.replay_playing && context.ops.replay_playing());
    constexpr std::array<LaunchStep, 8> back{LaunchStep::StopMusic,          LaunchStep::SetMenuScreenMode,
                                             LaunchStep::ClearRaceSoundObjects, LaunchStep::ApplySettings,
                                             LaunchStep::SetUpEngine,        LaunchStep::SetUpFrontEndScene,
                                             LaunchStep::SetUpEngine,        LaunchStep::TakeKey};
    for (LaunchStep step : back) {
        LaunchContext copy = context;
        note(debug_name(step), run_rally_step(copy, step));
    }
}

}  // namespace zelk::race

#include <algorithm>
#include <chrono>
#include <string>

#include "input/store.hpp"
#include "race/launch/headings.hpp"
#include "owners/access.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/launch/race_controls.hpp"
#include "race/launch/race_seed.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {

namespace {

constexpr std::string_view dashes_28 = "----------------------------";
static_assert(dashes_28.size() == 28);

Status race_init(LaunchContext& context, Headings& headings) {
    const LaunchOps& ops = context.ops;
    Session& session = *context.owners.session;
    headings.heading("RACEINIT : setbestline");
    ZELK_TRY(run_op(ops.set_best_line));
    const std::uint32_t lines = ops.best_line_count ? ops.best_line_count() : 2;
    if (lines < 2) {
        if (session.race.no_best_line != 0) return ok();
        return Error::fatal(no_best_line_code, "Race initialisation failed - no best line");
    }
    headings.heading("RACEINIT : initcarpositions");
    const std::uint32_t cars = session.race.view.read()->u32(view_cell::car_count);
    if (cars < 1 || cars > 8) return Error::bad_input("no cars or more than eight");
    for (std::uint32_t n = 0; n < cars; ++n) {
        race::blocks_store::borrow_blocks_store_mut(session)->set_u32(
            race::blocks_store::word_at(race::blocks_store::current_car_word), n);
        ZELK_TRY(run_op(ops.start_car, n));
        session.race.start_record.fill(0);
    }
    headings.heading("RACEINIT : initobjectsoncourse");
    ZELK_TRY(run_op(ops.copy_course_faces));
    headings.heading("RACEINIT : gamemodestuff_init");
    ZELK_TRY(run_op(ops.init_game_mode));
    headings.heading("RACEINIT : messagesystem_init");
    ZELK_TRY(run_op(ops.init_message_system));
    headings.heading("RACEINIT : carparts_init");
    session.race.car_part_words.fill(0);
    headings.heading("RACEINIT : resettimers");
    ZELK_TRY(run_op(ops.reset_timers));
    headings.heading("RACEINIT : singlecarinit");
    for (std::uint32_t round = 0; round < settling_rounds; ++round) {
        ZELK_TRY(run_op(ops.settling_round));
        session.race.settling = 1;
        const Status framed = run_op(ops.settling_frame);
        session.race.settling = 0;
        ZELK_TRY(framed);
        ZELK_TRY(run_op(ops.settling_effects));
    }
    session.race.car_part_words.fill(0);
    headings.heading("RACEINIT : resetalldamagemessages");
    ZELK_TRY(run_op(ops.reset_damage_messages));
    headings.heading("RACEINIT : end");
    return ok();
}

// The level load with the loading bar running, after the pending race seed was taken; the time
// it took and the bar's frames go to the program's log.
Status load_level(const LaunchOps& ops, RaceCells& race) {
    LoadBar& bar = load_bar();
    bar.loading.store(1);
    race.level_byte = 0;
    if (const std::optional<std::uint32_t> seed = take_race_seed()) seed_race_generators(race, *seed);
    const auto start = std::chrono::steady_clock::now();
    ZELK_TRY(run_op(ops.load_level));
    bar.loading.store(0);
    const std::uint64_t frames = bar.frames.exchange(0), micros = bar.micros.exchange(0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    logfile::write_program_line("race::load_stage: loaded in " + std::to_string(std::max<std::int64_t>(took.count(), 0)) +
                                " ms, " + std::to_string(frames) + " bar frames in " + std::to_string(micros / 1000) +
                                " ms");
    return ok();
}

}  // namespace

Status init_everything(LaunchContext& context) {
    const LaunchOps& ops = context.ops;
    Session& session = *context.owners.session;
    Headings headings;
    log_line("");
    log_line(dashes_28);
    log_line("MORVAINITEVERYTHING - START");
    headings.heading("MORVAINITEVERYTHING : loading screen / sounds");
    // Keys tapped on the screens before the race were theirs (keypad 0 there took its own
    // screenshot): the level load's and the race's key steps start from the keys held now.
    if (context.owners.input) input::forget_key_taps(*context.owners.input);
    // A race run without its loading screen shows no picture; its sounds stay off as well (the
    // sounds' start reads the same word).
    if (race::blocks_store::blocks_store_ref(session)->u32(race::blocks_store::word_at(race::blocks_store::no_screen_word)) == 0)
        ZELK_TRY(run_op(ops.show_loading_picture));
    session.race.view.write()->set_u32(view_cell::view_switch, 0);
    session.race.settings.write()->set_u32(settings_cell::word_1480, 0xFFFFFFFFu);
    ZELK_TRY(run_op(ops.start_sounds));
    headings.heading("MORVAINITEVERYTHING : loadlevel_init");
    ZELK_TRY(load_level(ops, session.race));
    headings.heading("MORVAINITEVERYTHING : doingamemusic");
    {
        const std::uint32_t choice = context.owners.session->race.state.read()->u32(state_cell::tune_choice);
        const SoundSettings sound = system::owner::read(context.owners.sounds->settings, [](const SoundSettings& s) { return s; });
        ZELK_TRY(run_op(ops.start_music, race_tune(ops.special_tune != 0, choice, sound)));
    }
    headings.heading("MORVAINITEVERYTHING : createcontrols");
    create_controls(context);
    headings.heading("MORVAINITEVERYTHING : race init");
    ZELK_TRY(race_init(context, headings));
    headings.close();
    ZELK_TRY(run_op(ops.effects_frame));
    const std::uint32_t now = system::milliseconds(context.owners.system->clock);
    session.race.start_times.fill(now);
    // The mud's random generator starts from the game's random word (the level load cleared the
    // other mud words).
    race::owner_course::course::write(session)->set_u32(course_cell::mud_random, context.owners.session->race.random_state[0]);
    {
        auto settings = session.race.settings.write();
        settings->set_u32(settings_cell::word_1512, 0);
        settings->set_u32(settings_cell::word_1980, 0);
    }
    {
        auto view = context.owners.session->race.view.write();
        view->set_u32(view_cell::view1_on, 1);
        view->set_u32(view_cell::view2_on, 1);
        // The views the race's first turn starts from, as the shown cars begin each frame: one a
        // player up to four, view 1 on car 0 and view 2 on car 1 when more than one plays (else
        // car 0 again). The race loop's quit test reads the two view cars before any frame ran.
        const std::uint32_t players = view->u32(view_cell::players);
        view->set_u32(view_cell::views, std::clamp<std::uint32_t>(players, 1, 4));
        view->set_u32(view_cell::view1_car, race::blocks_store::car_handle(0));
        view->set_u32(view_cell::view2_car, race::blocks_store::car_handle(players != 1 ? 1 : 0));
        view->set_u32(view_cell::player_places, 0);
        view->set_u32(view_cell::player_places + 4, players != 1 ? 1 : 0);
        view->set_u32(view_cell::car_base, 0);
    }
    log_line("MORVAINITEVERYTHING - FINIS");
    log_line(dashes_28);
    log_line("");
    return ok();
}

}  // namespace zelk::race

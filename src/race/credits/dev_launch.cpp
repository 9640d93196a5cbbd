/*
 * Runs the developer's four launches inside one shared frame. launch picks the request, and
 * launch_frame keeps the front-end words, puts the chosen ones in, prepares sound and screen, runs
 * the launch's own action, then goes back to the menu and restores the kept words. The actions
 * take their values from the choices in Neighbours, whose optional functions replace the ordinary
 * steps, finish run and credits race when they are set. An error from a step or an action ends the
 * sequence there.
 */
#include "race/credits/dev_launch.hpp"

#include <algorithm>
#include <utility>

#include "owners/access.hpp"
#include "race/credits/credits_race.hpp"
#include "race/launch/arcade_cars.hpp"
#include "race/launch/event_runner.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/settings_copy.hpp"
#include "race/settings/race_accessors.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::dev_launch {

namespace {

namespace sc = settings_copy;
namespace rs = settings_cell;

// Also the wrap for the second car: car 22 is paired with car 0.
constexpr std::uint32_t car_models = 23;
constexpr std::uint32_t finish_code = 69;

// The launch's front-end words, in the restore's order.
enum RestoreWord : std::size_t { Player1Car, Player2Car, GameMode, Screens, Word344, Word612 };

Status step(LaunchContext& context, Neighbours& n, LaunchStep s) {
    return n.step ? n.step(context, s) : rally::run_rally_step(context, s);
}

// Runs in list order and stops at the first error, so the steps after a failed one do not run.
Status steps(LaunchContext& context, Neighbours& n, std::initializer_list<LaunchStep> list) {
    for (LaunchStep s : list) ZELK_TRY(step(context, n, s));
    return ok();
}

// offset counts bytes inside one car's block; the blocks lie one after another, so car 1 starts at
// car_size.
void set_car_word(Session& session, std::size_t car, std::size_t offset, std::uint32_t value) {
    session::car_blocks_mut(session)->set_u32(car * blocks::car_size + offset, value);
}

// The words an ordinary launch of the developer's own leaves set: its special race, the arcade's
// seed and start mode and the extra plates.
void begin_special(Session& session, SpecialRace kind) {
    // Clearing comes first because it sets the special race to Ordinary, which would undo kind.
    credits::clear_for_demonstration(session);
    *session.race.special_race.write() = kind;
}

// The frame around a launch's action.
Status launch_frame(LaunchContext& context, Neighbours& n, Status (*action)(LaunchContext&, Neighbours&)) {
    Session& session = *context.owners.session;
    const DevLaunchChoices& s = n.settings;
    Restore restore;
    // Taken before apply_current_player and the chosen words change anything, so these are the
    // front end's own values. k is the word's place in restore_word, and the order of RestoreWord
    // has to match it.
    for (std::size_t k = 0; k < sc::restore_word_count; ++k) restore.kept[k] = sc::get_field(sc::restore_word(k), session);
    ZELK_TRY(apply_current_player(context));
    // The screens choice counts from 0, so 0 is stored as 1.
    const std::pair<RestoreWord, std::uint32_t> chosen[] = {
        {Player1Car, s.car}, {Player2Car, (s.car + 1) % car_models}, {GameMode, s.game_mode},
        {Screens, s.screens + 1}, {Word344, 0}, {Word612, 1}};
    for (auto [word, value] : chosen) sc::set_field(sc::restore_word(word), session, value);

    ZELK_TRY(run_op(n.stop_tune));
    ZELK_TRY(run_op(n.reopen_screen));
    ZELK_TRY(steps(context, n, {LaunchStep::ShowLoadingPicture, LaunchStep::SetUpRaceSoundObjects,
                                LaunchStep::SetUpRaceSounds}));
    ZELK_TRY(run_op(context.ops.release_lists));
    ZELK_TRY(run_op(context.ops.release_textures));
    owner_shared::settings::write(session)->set_u32(rs::word_1980, 0);
    mark_cars_for_launch(session);

    ZELK_TRY(action(context, n));

    // The way back to the menu. ApplySettings runs ahead of the restore loop, so the kept
    // front-end words are written last and stand.
    ZELK_TRY(steps(context, n, {LaunchStep::StopMusic, LaunchStep::SetMenuScreenMode, LaunchStep::ShowLoadingPicture,
                                LaunchStep::ClearRaceSoundObjects, LaunchStep::ApplySettings, LaunchStep::SetUpEngine,
                                LaunchStep::SetUpFrontEndScene, LaunchStep::SetUpEngine, LaunchStep::TakeKey}));
    while (auto next = restore_next(restore)) sc::set_field(next->first, session, next->second);
    return ok();
}

}  // namespace

// One object for the whole program, made on the first call; a change through the reference is seen
// by each later caller.
DevLaunchChoices& dev_launch_choices() {
    static DevLaunchChoices choices;
    return choices;
}

// next only moves forward, so a Restore hands out each kept word once: the first call on a new one
// returns word 0 and leaves next at 1, and after the last word the result is empty.
std::optional<std::pair<sc::Descriptor, std::uint32_t>> restore_next(Restore& restore) {
    if (restore.next >= restore.kept.size()) return std::nullopt;
    const std::size_t k = restore.next++;
    return std::pair{sc::restore_word(k), restore.kept[k]};
}

void mark_cars_for_launch(Session& session) {
    auto cars = session::car_blocks_mut(session);
    // The store is eight bytes wide, so the second four bytes from run_state on are overwritten as
    // well.
    for (std::size_t n = 0; n < blocks::car_count; ++n) cars->set_u64(n * blocks::car_size + car_field::run_state, 2);
}

Status apply_current_player(LaunchContext& context) {
    Owners& owners = context.owners;
    const std::uint32_t current =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    // Checked before the number is used as an index; players 0 to 3 are accepted.
    if (current > 3) return Error::bad_input(player_past_four);
    // The record is copied out by value, so the read of the player is over before the race state
    // is opened for writing.
    const PlayerRecord record =
        system::owner::read(owners.players->players[current], [](const PlayerRecord& r) { return r; });
    auto state = owners.session->race.state.write();
    put_player(record, *state, context.slots, 0);
    return ok();
}

Status run_test_course(LaunchContext& context, Neighbours& n) {
    Session& session = *context.owners.session;
    const DevLaunchChoices& s = n.settings;
    begin_special(session, SpecialRace::DeveloperCourse);
    // The stored settings are copied in first and the developer's choices are written over them
    // below; the other way round, the copy could replace a choice.
    ZELK_TRY(settings_copy::copy_settings_in(session, context.ops.mipmapping,
                                             context.owners.saves->best_times_store->table(0)));
    {
        auto shared = owner_shared::settings::write(session);
        shared->set_u32(rs::track, s.course);
        shared->set_u32(rs::car_kind(0), s.car);
        shared->set_u32(rs::car_kind(1), (s.car + 1) % car_models);
        shared->set_u32(rs::gearbox(0), s.gears);
        shared->set_u32(rs::gearbox(1), s.gears);
    }
    for (std::size_t car = 0; car < 2; ++car) {
        // Car 0 gets spacing 1 and car 1 gets spacing 2.
        set_car_word(session, car, car_field::spacing_word, static_cast<std::uint32_t>(car + 1));
        set_car_word(session, car, car_field::state_word, 4);
    }
    using sc::RaceWord;
    // The cars and screens choices count from 0: cars 3 gives a CarCount of 4.
    const std::pair<RaceWord, std::uint32_t> race[] = {
        {RaceWord::Mipmapping, s.mipmapping}, {RaceWord::GameMode, s.game_mode}, {RaceWord::Direction, s.direction},
        {RaceWord::CarCount, s.cars + 1},     {RaceWord::PlayerCount, s.screens + 1}, {RaceWord::Rally, s.rally},
        {RaceWord::Stage, s.stage}};
    for (auto [word, value] : race) sc::set_field(sc::race_word(word), session, value);
    for (std::uint64_t car = 0; car < 2; ++car) {
        sc::apply_settings(sc::repair_list(car), session);
        // Cleared after the car's repair list, so that the list cannot leave another value here.
        set_car_word(session, car, 580, 0);
    }

    const LaunchOps& ops = context.ops;
    ZELK_TRY(set_up_arcade_cars(session));
    ZELK_TRY(check_chosen_cars(session, ops.chosen));
    ZELK_TRY(init_everything(context));
    // These two replay operations run on the race that init_everything has set up, before the loop
    // drives it; record_replay_frame follows once the loop has ended.
    ZELK_TRY(run_op(ops.replay_header_kind));
    ZELK_TRY(run_op(ops.save_replay));
    owner_shared::settings::write(session)->set_u32(rs::word_1512, 0);
    ZELK_TRY(run_op(ops.race_loop));
    ZELK_TRY(run_op(ops.record_replay_frame));
    return tidy_everything(context, false);
}

Status run_finish_sequence(LaunchContext& context, Neighbours& n) {
    Session& session = *context.owners.session;
    const DevLaunchChoices& s = n.settings;
    *session.race.special_race.write() = SpecialRace::DeveloperCourse;
    *session.finish_running.write() = 1;
    // Course 0 is handled apart because 0 - 1 wraps in unsigned arithmetic and would be clamped to
    // 5. Courses 1 to 6 give levels 0 to 5, and higher ones stay at 5.
    const std::uint32_t level = s.course == 0 ? 0 : std::clamp<std::uint32_t>(s.course - 1, 0, 5);
    // The status is kept and not returned at once, so finish_running goes back to 0 after a failed
    // run too. The last argument is 1 for an odd car number and 0 for an even one.
    const Status finished = n.finish_run ? n.finish_run(level, s.car, finish_code, s.car & 1)
                                          : run_op(context.ops.finish_run, context, level, s.car, finish_code, s.car & 1);
    *session.finish_running.write() = 0;
    return finished;
}

Status run_credits_request(LaunchContext& context, Neighbours& n) {
    // Race sounds and voices are stopped ahead of the credits race, which requests a tune of its
    // own.
    ZELK_TRY(run_op(n.stop_race_sounds));
    ZELK_TRY(run_op(n.stop_all_voices));
    return n.credits_race ? n.credits_race(context) : credits_race(context);
}

Status play_last_replay(LaunchContext& context, Neighbours& n) {
    Session& session = *context.owners.session;
    *session.race.special_race.write() = SpecialRace::LastReplay;
    owner_shared::settings::write(session)->set_u32(rs::word_1480, 0xFFFFFFFFu);
    // Without a loaded replay, or without a function to ask for one, nothing is played and the
    // action still succeeds.
    if (n.replay_loaded && n.replay_loaded()) ZELK_TRY(run_op(n.play_replay));
    *session.race.special_race.write() = SpecialRace::Ordinary;
    return ok();
}

// The four launches differ only in the action they hand to launch_frame.
Status launch_test_course(LaunchContext& context, Neighbours& n) {
    return launch_frame(context, n, &run_test_course);
}
Status launch_finish_sequence(LaunchContext& context, Neighbours& n) {
    return launch_frame(context, n, &run_finish_sequence);
}
Status launch_credits_race(LaunchContext& context, Neighbours& n) {
    return launch_frame(context, n, &run_credits_request);
}
Status launch_last_replay(LaunchContext& context, Neighbours& n) {
    return launch_frame(context, n, &play_last_replay);
}

Status launch(Request request, LaunchContext& context, Neighbours& n) {
    switch (request) {
        case Request::TestCourse: return launch_test_course(context, n);
        case Request::FinishSequence: return launch_finish_sequence(context, n);
        case Request::CreditsRace: return launch_credits_race(context, n);
        case Request::LastReplay: return launch_last_replay(context, n);
        // None never enters the frame, so no word is changed, no step runs and the result is ok.
        case Request::None: break;
    }
    return ok();
}

}  // namespace zelk::race::dev_launch

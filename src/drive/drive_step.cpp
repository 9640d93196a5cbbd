/*
 * Runs one step of a race for up to eight cars, whether live, recorded or played back.
 * replay_check is the full step: it settles the replay clocks and the second's starting state,
 * drives each car in turn, then does the work on the race as a whole and advances the play-back
 * clock. seek_in_block reaches a step inside a block by staging the block and repeating the
 * shorter step_replay_frame. Callees find their car through the blocks store's current-car word,
 * so it is set before each drive_car and left at the car count after the loop.
 */
#include "drive/drive_step.hpp"

#include <algorithm>
#include <string>

#include "drive/car_fields.hpp"
#include "drive/computer_car.hpp"
#include "drive/lit_faces_step.hpp"
#include "drive/replay_cameras_step.hpp"
#include "drive/replay_state.hpp"
#include "drive/player_messages.hpp"
#include "drive/put_back.hpp"
#include "drive/recording_step.hpp"
#include "drive/replay_step.hpp"
#include "drive/replay_tape.hpp"
#include "drive/two_car_order.hpp"
#include "drive/shown_cars.hpp"
#include "drive/speed_readout.hpp"
#include "drive/steering.hpp"
#include "drive/stuck_car.hpp"
#include "drive/top_speed_word.hpp"
#include "race/set_up/arcade_grid.hpp"
#include "race/replay/replay_steps.hpp"
#include "drive/replay_staging.hpp"
#include "race/set_up/current_car.hpp"
#include "drive/race_net.hpp"
#include "net/owner.hpp"
#include "net/race_flags.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/level_writers.hpp"
#include "zelk/core/race/current_car_cue.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

using race::blocks_store::word_at;

std::uint32_t replay_mode(Session& session) {
    return session.replay_mode.read()->u32(sections::replay_mode::mode);
}

void set_current_car(Session& session, std::uint32_t car) {
    race::blocks_store::borrow_blocks_store_mut(session)->set_u32(word_at(race::blocks_store::current_car_word), car);
}

// The duel sound levels and the two-car order (two_car_order.hpp) on the race's car blocks.
void set_duel_sound_levels(RaceContext& context) {
    // Just car 0's block is handed over here, while order_two_cars passes the blocks of all the
    // cars.
    auto cars = race::blocks_store::car_blocks_ref(context.session);
    duel_sound_levels(cars->bytes(0, blocks::car_size), context.race.duel, context.race.second_random);
}

void order_two_cars(RaceContext& context) {
    const std::uint32_t players = race::owner_shared::player_count(context.session);
    const std::uint32_t mode = race::owner_shared::game_mode(context.session);
    auto cars = session::car_blocks_mut(context.session);
    two_car_order(cars->bytes_mut(0, blocks::CarBlocks::size), players, mode);
}

// The eight-car replay's step (replay_step.hpp) for a car: the blocks store's current one in its
// step.
Status eight_car_replay_step(RaceContext& context, std::uint32_t current) {
    const std::uint32_t mode = replay_mode(context.session);
    std::uint32_t record_step = 0, play_step = 0;
    {
        auto staging = context.session.replay_staging.lock();
        record_step = staging->recording.hundredth;
        play_step = staging->step_clock.hundredth;
    }
    PoisonGuard list_guard(context.race.car_list_lock);
    const ReplayStepState state{context.race.eight_car_flag, mode, current, &context.race.car_list, record_step,
                                play_step};
    // Outside recording (1) and play-back (2), or without the eight-car flag, the step does
    // nothing; cars past 7 have no block to pass.
    if (state.eight_car == 0 || (mode != 1 && mode != 2) || current > 7) return ok();
    auto cars = session::car_blocks_mut(context.session);
    return replay_v2_step(context.race.step_table, state, cars->bytes_mut(current * blocks::car_size, blocks::car_size));
}

// Each whole second of a recording: the race's snapshot into the starting state, and for an
// eight-car replay the records of cars 4 to 7 with their tape cleared and the step table emptied
// for the second's steps.
void record_starting_state(RaceContext& context) {
    // The snapshot and the side records are gathered before the staging lock is taken, so that
    // lock is held for the copying alone.
    const auto words = snapshot_words(take_snapshot(context.session, context.race.race_slots));
    std::array<Image<side_snapshot_size>, 4> side{};
    if (context.race.eight_car_flag != 0) {
        {
            PoisonGuard steps_guard(context.race.step_table.lock);
            context.race.step_table.records.clear();
        }
        auto cars = race::blocks_store::car_blocks_ref(context.session);
        for (std::size_t i = 0; i < 4; ++i)
            side[i] = replay_state::car_record(ImageCRef<blocks::car_size>(cars->data() + (4 + i) * blocks::car_size));
    }
    auto staging = context.session.replay_staging.lock();
    // The smaller of the two sizes bounds the copy; words beyond a shorter snapshot keep their old
    // contents.
    std::copy_n(words.begin(), std::min(words.size(), starting_state_words), staging->starting_state.begin());
    if (context.race.eight_car_flag != 0) {
        staging->side.snapshots = side;
        staging->side.tape = {};
        staging->side.fill = 0;
    }
}

// At each block's first step of a play-back: the block read from the replay file and staged,
// its camera entry written back, the race checked against its starting state and put back to it.
Status playback_second(RaceContext& context) {
    StagingClock clock;
    {
        auto staging = context.session.replay_staging.lock();
        // The step clock follows the play-back clock on every step, not just at the start of a
        // block, because the eight-car step takes its play-back step from it.
        staging->step_clock = staging->playback;
        clock = staging->playback;
    }
    if (clock.hundredth == 0 && context.replay_cell != nullptr) {
        race::replay_v2::ReplayCell& cell = *context.replay_cell;
        // A true result means nothing was read, and then the staging, the check and the putting
        // back are all skipped. The cameras below still run.
        const bool nothing_read = ZELK_TRY(race::replay::goto_replay_frame(cell, clock.second, 0));
        if (!nothing_read) {
            {
                auto staging = context.session.replay_staging.lock();
                race::replay_staging_store::stage_replay(cell, *staging);
                ZELK_TRY(race::replay_staging_store::frame_marks(cell, *staging));
            }
            {
                // The network cars' recorded states, put back step by step by the eight-car step.
                PoisonGuard steps_guard(context.race.step_table.lock);
                context.race.step_table.records = cell.state_records;
            }
            // The race's first step has nothing of the play-back behind it to compare (its set-up
            // seeded its own random words): it is checked once the block is staged.
            const bool at_start = race::blocks_store::car_blocks_ref(context.session)->i32(car::step_clock) == 0;
            // Later blocks are compared before stage_starting_state puts the race back to the
            // recorded state; afterwards a difference could no longer be seen.
            if (!at_start) ZELK_TRY(check_replay_second(context, replay_check_counters()));
            {
                auto staging = context.session.replay_staging.lock();
                race::replay_staging_store::stage_starting_state(context.session, context.race.race_slots, cell,
                                                                 *staging, race::owner_shared::car_count(context.session));
            }
            if (at_start) ZELK_TRY(check_replay_second(context, replay_check_counters()));
        }
    }
    return replay_cameras(context);
}

// A player who left: the car stops driving and the race says so, unless it had finished.
void watch_left_player(RaceContext& context, std::uint32_t car) {
    // These tests come first so that the flag array is read just for cars 0 to 7 and the local
    // player's flag is never taken.
    if (car > 7 || car == local_player(context.net)) return;
    // The exchange reads and clears the flag in one go, so a departure is handled once, even when
    // the car has already finished and nothing more is done.
    if (net::race_flags().player_left[car].exchange(0) == 0) return;
    auto record = context.session.current_car.write();
    if (record->u32(car::finish_flag) != 0) return;
    // Driver kind 0 makes drive_car skip the driving and physics from the next step on; this
    // step's have already run.
    record->set_u8(car::driver_kind, 0);
    const Bytes name = net::copy_locked_name(context.net.players[car].name);
    add_race_notice(RaceNotice{std::string(name.begin(), name.end()), -1, player_left_text});
}

Status drive_car(RaceContext& context, std::uint32_t car, std::uint32_t mode) {
    // The input is read first, so that a recording can write it to the tape and a play-back can
    // replace it from the tape before the car uses it.
    ZELK_TRY(context.hooks.read_player_input(context));
    // In a network race every car's input goes on the tape, otherwise just the players'.
    const std::uint32_t taped = networked(context.net) ? race::owner_shared::car_count(context.session)
                                                           : race::owner_shared::player_count(context.session);
    if (mode == 1 && car < taped) ZELK_TRY(write_tape_entry(context, car));
    if (mode == 2) ZELK_TRY(controls_from_tape(context, car));

    const std::uint32_t handle =
        race::blocks_store::blocks_store_ref(context.session)->u32(word_at(race::blocks_store::car_places_word + (car & 7)));
    if (handle != race::blocks_store::no_car) race::blocks_store::checked_handle_car(handle);
    ZELK_TRY(race::keep_current_car(context.session));

    // Without a driver all of the driving, physics and messages are skipped, but the clocks below
    // still advance.
    if (context.session.current_car.read()->u8(car::driver_kind) != 0) {
        // This fills the controls for players' cars too, not just for computer cars, so it has to
        // come before guard_controls, the steering and the pedals.
        ZELK_TRY(drive_computer_car(context));
        guard_controls(*context.session.current_car.write(), context.input.controls,
                       race::owner_shared::game_mode(context.session));
        steer_from_keys(context);
        apply_pedals(context);
        ZELK_TRY(reset_stuck_car(context));
        ZELK_TRY(put_back_on_request(context));
        note_car_speed(context.session);
        ZELK_TRY(step_physics(context));
        note_speed_readout(context, car);
        note_off_course(context, car);
        watch_left_player(context, car);
        if (networked(context.net)) ZELK_TRY(player_messages(context, car));
    }
    {
        auto record = context.session.current_car.write();
        // Car 0's step clock gives replay_check its second and hundredth; run_ticks times the
        // countdown and the computer's start at 800.
        record->set_i32(car::step_clock, record->i32(car::step_clock) + 1);
        record->set_i32(car::run_ticks, record->i32(car::run_ticks) + 1);
    }
    ZELK_TRY(race::current_car_block(context.session));
    const std::uint32_t current = race::blocks_store::blocks_store_ref(context.session)
                                      ->u32(word_at(race::blocks_store::current_car_word));
    return eight_car_replay_step(context, current);
}

// While recording, each network car's state is taken again once every car has stepped: the
// messages that came over the link land in this machine's car's step, after the steps of the
// cars before it, and the state they leave is the one the car goes on from (and the next
// second's starting state), which its play-back must be given.
Status record_network_cars_again(RaceContext& context, std::uint32_t car_count) {
    if (replay_mode(context.session) != 1) return ok();
    // The car number is passed in because the current-car word already holds the car count by now.
    for (std::uint32_t car = 0; car != car_count; ++car) ZELK_TRY(eight_car_replay_step(context, car));
    return ok();
}

Status countdown_car(RaceContext& context, std::uint32_t car, bool overlay) {
    // The sound cue below is given no car number, so the word has to name this car first.
    set_current_car(context.session, car);
    std::int32_t run_ticks = 0;
    {
        auto cars = race::blocks_store::car_blocks_ref(context.session);
        physics::CarCRef block(cars->data() + car * blocks::car_size);
        if (block.u32(car::false_start_count) != 0 || block.u8(car::driver_kind) == 0) return ok();
        run_ticks = block.i32(car::run_ticks);
    }
    // The countdown begins at run tick 300; before that nothing is touched.
    const std::int32_t k = run_ticks - 300;
    if (k < 0) return ok();
    // The cap at 1500 keeps the digit at 15 or less. At run tick 500, k is 200 and the digit is 2.
    const std::int32_t d = std::min(k, 1500);
    const std::int32_t e = d / 100;
    if (overlay) {
        context.race.countdown_on[car] = k < 600 ? 1 : 0;
        context.race.countdown_digit[car] = static_cast<std::uint32_t>(e);
    }
    // A sound falls on k = 0, 100 and so on up to 500, so the sample index stays within 0 to 5.
    // The last one is run tick 800, the count computer_may_drive waits for.
    if (k >= 600 || d % 100 != 0) return ok();
    const std::int32_t sample = countdown_samples[static_cast<std::size_t>(e)];
    // The hook hears of the sound even when there is no audio to play it.
    ZELK_TRY(context.hooks.countdown_sound(context, sample));
    if (context.audio != nullptr) {
        ZELK_TRY(race::blocks_store::current_car_cue(context.session, sample,
                                                     {*context.audio, context.race.sound_views}));
    }
    return ok();
}

}  // namespace

Status start_countdown(RaceContext& context) {
    for (std::uint32_t car = 0; car < 2; ++car) ZELK_TRY(countdown_car(context, car, true));
    if (context.race.sound_views > 2) {
        // Cars 2 and 3 get sounds but no overlay: 3 views add car 2, and 4 or more add both.
        const std::uint32_t last = std::min<std::uint32_t>(context.race.sound_views, 4);
        for (std::uint32_t car = 2; car < last; ++car) ZELK_TRY(countdown_car(context, car, false));
    }
    // Code that runs after the countdown finds car 1 as the current car, not the car count.
    set_current_car(context.session, 1);
    return ok();
}

// Drives the cars as replay_check does, but without advancing the play-back clock, recording a
// second, or running the lit faces, duel sound levels and countdown. That lets seek_in_block
// repeat it quickly with clocks it sets itself.
Status step_replay_frame(RaceContext& context) {
    const std::uint32_t car_count = race::owner_shared::car_count(context.session);
    if (car_count == 0 || car_count > 8) return Error::bad_input(std::string(cars_count_refusal));
    ZELK_TRY(shown_cars::shown_cars(context));
    const std::uint32_t mode = replay_mode(context.session);
    for (std::uint32_t car = 0; car != car_count; ++car) {
        set_current_car(context.session, car);
        ZELK_TRY(drive_car(context, car, mode));
    }
    set_current_car(context.session, car_count);
    return race::fill_start_tables(context.session);
}

Status seek_in_block(RaceContext& context, std::uint32_t second, std::uint32_t step) {
    // The temporary lock ends with this statement, which it must, since playback_second locks the
    // staging again. Hundredth 0 is what makes that call read the block.
    context.session.replay_staging.lock()->playback = {second, 0};
    ZELK_TRY(playback_second(context));
    // For step 30 the steps 0 to 29 are run and play-back is left at 30, the next one to show;
    // step 0 runs none. step has to stay below tape_rows, because replay_check rolls over on
    // equality alone.
    for (std::uint32_t h = 0; h < step; ++h) {
        context.session.replay_staging.lock()->step_clock = {second, h};
        ZELK_TRY(step_replay_frame(context));
    }
    context.session.replay_staging.lock()->playback = {second, step};
    return ok();
}

Status replay_check(RaceContext& context) {
    const std::uint32_t car_count = race::owner_shared::car_count(context.session);
    if (car_count == 0 || car_count > 8) return Error::bad_input(std::string(cars_count_refusal));
    ZELK_TRY(shown_cars::shown_cars(context));

    const std::uint32_t mode = replay_mode(context.session);
    bool whole_second = false;
    {
        auto staging = context.session.replay_staging.lock();
        // In play-back the recording clock stays at zero. Otherwise car 0's step clock is split
        // up: 1234 gives second 12, hundredth 34.
        staging->recording = {};
        if (mode != 2) {
            const auto clock =
                static_cast<std::uint32_t>(race::blocks_store::car_blocks_ref(context.session)->i32(car::step_clock));
            staging->recording = {clock / 100, clock % 100};
            whole_second = staging->recording.hundredth == 0;
        }
    }
    // Both calls come before any car is driven, so what is saved or put back is the state at the
    // start of the second.
    if (whole_second && mode == 1) record_starting_state(context);
    if (mode == 2) ZELK_TRY(playback_second(context));

    bool links_broken = false;
    {
        auto cars = session::car_blocks_mut(context.session);
        const std::int32_t clock = cars->i32(car::step_clock);
        // drive_car adds one to the clock after this test, so an undisturbed race shows a
        // difference of exactly 1. Going from 499 to 300 gives -199 and counts as a jump.
        links_broken = clock - cars->i32(car::last_step_clock) != 1;
        cars->set_i32(car::last_step_clock, clock);
    }
    // A jump of the step clock (a replay seek) restarts the cars' links and the skid trails.
    if (links_broken) session::reset_car_links(context.session);

    for (std::uint32_t car = 0; car != car_count; ++car) {
        set_current_car(context.session, car);
        ZELK_TRY(drive_car(context, car, mode));
    }
    set_current_car(context.session, car_count);
    ZELK_TRY(record_network_cars_again(context, car_count));

    replay_check_log(context);
    ZELK_TRY(animate_lit_faces(context));
    ZELK_TRY(race::fill_start_tables(context.session));
    set_duel_sound_levels(context);
    // The cars have already stepped, so the countdown sees the run ticks this step has just
    // raised.
    ZELK_TRY(start_countdown(context));
    order_two_cars(context);
    ZELK_TRY(record_second(context));

    auto staging = context.session.replay_staging.lock();
    // Advanced last and in every mode, so a step that failed earlier leaves the play-back clock
    // where it was. At tape_rows the hundredth returns to 0 and the next second begins, which
    // makes the next play-back step read a new block.
    if (++staging->playback.hundredth == tape_rows) {
        staging->playback.hundredth = 0;
        ++staging->playback.second;
    }
    return ok();
}

}  // namespace zelk::drive

/*
 * Runs a race from its first frame to its end. race_loop sets the clock words and calls turns,
 * which repeats the turn: keys, credits exits, quit question, sounds, lost session, due steps,
 * tyre change, end check, frame. An answer that races on makes turns return Going, so race_loop
 * sets the clock anew and enters it again; Finished leads to the closing steps. The countdown and
 * the latch live in race_loop and go by reference, because they must outlast that return. A
 * callee's error goes straight up through ZELK_TRY, and the scope objects then put the shared
 * switches back.
 */
#include "drive/race_loop.hpp"

#include "drive/key_list.hpp"
#include <string>

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "debug/profile_counters.hpp"
#include "drive/due_steps.hpp"
#include "drive/key_list.hpp"
#include "drive/frame_step.hpp"
#include "drive/paused_cars.hpp"
#include "drive/race_end_cause.hpp"
#include "drive/replay_tape.hpp"
#include "input/layouts.hpp"
#include "logfile/game_log.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "drive/credits_words.hpp"
#include "drive/race_net.hpp"
#include "net/race_flags.hpp"

namespace zelk::drive {
namespace {

using race::blocks_store::car_handle;

constexpr std::uint8_t race_escape_key = 1;
constexpr std::uint32_t question_text = 193;

// Holds what the loop sets for its whole run and puts back on every way out: the game log on,
// the race's high frame rate off, the loop-running mark clear.
class LoopScope {
  public:
    explicit LoopScope(RaceContext& context) : context_(context) {
        pacing::inputs().race_high_rate = true;
    }
    // Writes fixed values, not remembered ones. At a normal end race_loop has already cleared the
    // mark and turned the log on, since its FINIS lines need the log before this runs.
    ~LoopScope() {
        context_.race.loop_running = false;
        pacing::inputs().race_high_rate = false;
        logfile::set_log_enabled(true);
    }
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

  private:
    RaceContext& context_;
};

enum class Outcome { Going, Finished };

void log_lines(std::initializer_list<std::string_view> lines) {
    for (auto line : lines) logfile::write_line(line, true, 1);
}

// Visits every block slot, whether or not its car takes part, under one reference taken for the
// whole pass.
template <typename Each>
void for_each_car(Session& session, Each&& each) {
    auto cars = session::car_blocks_mut(session);
    for (std::size_t c = 0; c < blocks::car_count; ++c) each(physics::CarRef(cars->data() + c * blocks::car_size));
}

// Bit 0x40 of input_keys (bit 6 of byte 944) of the car a handle names; "a view's block" for a
// zero handle.
Result<bool> quit_bit_of(Session& session, std::uint32_t handle) {
    // Ties the two names of the flags word together: moving either offset, or the quit bit, stops
    // the build.
    static_assert(car::input_keys == race::blocks_store::view_flags && car::quit_request_bit == 0x40);
    return race::blocks_store::view_car_flag(session.car_blocks, handle);
}

// Looks at the first view's car, at the second's unless there is exactly one view, then at the
// further players' cars from car 2 on. The cap of 4 keeps that last part to cars 2 and 3: with 6
// players it still stops after car 3, and with 2 it does not run.
Result<bool> quit_requested(RaceContext& context) {
    namespace shared = race::owner_shared;
    Session& session = context.session;
    if (ZELK_TRY(quit_bit_of(session, shared::view_car_1(session)))) return true;
    if (shared::views(session) != 1 && ZELK_TRY(quit_bit_of(session, shared::view_car_2(session)))) return true;
    const std::uint32_t players = std::min<std::uint32_t>(shared::player_count(session), 4);
    for (std::uint32_t car = 2; car < players; ++car)
        if (ZELK_TRY(quit_bit_of(context.session, car_handle(car)))) return true;
    return false;
}

// The credits race ends on anything the player does. Gives whether it ended.
bool credits_exit(RaceContext& context, std::uint32_t pads_at_start) {
    if (credits_rolled_off(context.session)) {
        program_log::write_line("drive::race_loop: the credits race ends: rolled off");
        return true;
    }
    // The count was read before the first turn, so a press made before the race does not end it,
    // while a later one makes the two differ.
    if (context.input_store.menu_presses.load() != pads_at_start) {
        program_log::write_line("drive::race_loop: the credits race ends: a pad button");
        return true;
    }
    const input::KeyTables tables = context.input_store.key_tables.read();
    // Only the pressed table decides; the keys down are gathered just for the log line.
    const std::string pressed = key_list_text(tables.pressed);
    if (pressed.empty()) return false;
    // Byte 0 of the keys down is the typed key.
    std::array<std::uint8_t, 128> keys_down = tables.down;
    // This changes the local copy only, and load leaves the typed key in the store for its other
    // readers.
    keys_down[0] = context.input_store.last_key.load();
    const std::string down = key_list_text(keys_down);
    program_log::write_line(fmt::format("drive::race_loop: the credits race ends: keys pressed [{}], down [{}], frame {}",
                                        pressed, down, context.race.race_time));
    return true;
}

// Steps car 0's tyre change through tyre_change_state: 0 is ready, 1 is running, and -301 is set
// once it is done, which fails both tests below. It starts when at least one tyre bit is missing
// from cpleft and tctime has reached 300. The turn that starts it also runs its first step.
Status tyre_change_of_car0(RaceContext& context) {
    constexpr std::uint32_t tyre_bits = 0x02 | 0x04 | 0x08 | 0x10;
    bool start = false;
    {
        // The reference ends with this block, before the hook gets the whole context; the blocks
        // are fetched again afterwards.
        auto cars = race::blocks_store::car_blocks_ref(context.session);
        start = (cars->u32(car::cpleft) & tyre_bits) != tyre_bits && cars->i32(car::tyre_change_state) == 0 &&
                cars->u32(car::tctime) >= 300;
    }
    if (start) {
        ZELK_TRY(context.hooks.tyre_change(context, true));
        session::car_blocks_mut(context.session)->set_i32(car::tyre_change_state, 1);
    }
    if (race::blocks_store::car_blocks_ref(context.session)->i32(car::tyre_change_state) != 1) return ok();
    const std::uint32_t time = ZELK_TRY(context.hooks.tyre_change(context, false));
    // Zero means the change is still going on, so the state stays 1 and the next turn asks again.
    if (time == 0) return ok();
    auto cars = session::car_blocks_mut(context.session);
    cars->set_u32(car::timetake, cars->u32(car::timetake) + time);
    cars->set_i32(car::tyre_change_state, -301);
    std::uint32_t left = cars->u32(car::cpleft);
    for (std::uint32_t tyre = 0; tyre < 4; ++tyre) {
        const std::uint32_t bit = 0x02u << tyre;
        // Only tyres whose bit was missing get their word zeroed, then every bit is set. With
        // cpleft 0x16, bit 0x08 is missing: tyre 2 is zeroed at tyre1 + 8 and cpleft becomes 0x1E.
        if ((left & bit) == 0) cars->set_u32(car::tyre1 + 4 * tyre, 0);
        left |= bit;
    }
    cars->set_u32(car::cpleft, left);
    return ok();
}

// What the quit question's answer makes of the loop.
struct Answer {
    bool leave = false;
    // The pair has two uses: if the race goes on, turns continues with it; if the player leaves,
    // it is the pair of states given to the players' cars.
    std::int32_t latch = 0;
    std::int32_t countdown = 0;
};

// Holds the race paused and draws frames until an answer comes from the menu signal or the
// keyboard, then undoes what it set up. The race's clock words are not mended here: race_loop does
// that once turns has returned Going.
Result<Answer> ask_quit_question(RaceContext& context) {
    RaceWords& race = context.race;
    ZELK_TRY(context.hooks.stop_sounds(context));
    // A signal left from before the question would otherwise be taken as its answer by the first
    // exchange below.
    context.input_store.menu_signal.store(0);
    race::owner_shared::paused.set(context.session, 1);
    const std::uint32_t notice = question_text + (race.third_answer_offered != 0 ? 1 : 0);
    const bool prepared = context.hooks.prepare_question(context, notice);
    for_each_car(context.session, [&](physics::CarRef car) {
        // When a plate was prepared it asks the question and the cars carry no notice; otherwise
        // each car is given the text's id, 193 or 194.
        car.set_u32(car::msgtopre, prepared ? 0 : notice);
        car.set_u32(car::msgflash, 0);
        car.set_i32(car::msgtimer, -1);
    });
    // The log says when the question waits for its key and what it was answered, as the menus'
    // screens say when they take keys.
    program_log::write_line("drive::race_loop: the quit question asks");
    log_paused_cars(context.session);

    Answer answer;
    for (;;) {
        // The exchange takes the signal, so one press answers once; the typed key is looked at
        // only when no signal was waiting.
        std::int32_t given = context.input_store.menu_signal.exchange(0);
        if (given == 0) {
            if (!input::layouts::has_keyboard_layout(context.input_store)) return Error::bad_input("no keyboard layout");
            static const input::layouts::AnswerTexts no_texts = input::layouts::lexicon_answer_texts(std::nullopt);
            const input::layouts::AnswerTexts& texts = context.answer_texts ? *context.answer_texts : no_texts;
            given = ZELK_TRY(input::layouts::question_answer(texts, context.input_store,
                                                             input::take_last_key(&context.input_store)));
        }
        // A 2 that does not meet these conditions matches no other case either, so the question
        // simply goes on asking.
        if (given == 2 && race::owner_shared::game_mode(context.session) != 2 && race.third_answer_offered != 0) {
            answer = {true, 1, -2};
            break;
        }
        if (given == -1) {
            // Countdown 2 and latch 1 keep the request that opened the question from opening it
            // again. The next two turns count down to 0 with the latch held; from the third turn
            // on, the latch clears at the first turn without a request, and only a request after
            // that asks again.
            answer = {false, 1, 2};
            break;
        }
        if (given == 1) {
            answer = {true, 0, -1};
            break;
        }
        // A network race with computer cars keeps stepping behind the question. This machine's car
        // has its keys cleared before each round of steps.
        if (networked(context.net) && net_bots(context.net) != 0) {
            if (auto car = race::blocks_store::network_player_car(local_player(context.net), context.session))
                car->record().set_u32(car::input_keys, 0);
            steps_while_waiting() = true;
            // The status is kept until the flag is lowered; passing an error on at once would
            // leave the flag raised.
            Status steps = run_due_steps(context);
            steps_while_waiting() = false;
            ZELK_TRY(std::move(steps));
        }
        ZELK_TRY(frame_step(context, quit_question));
    }

    for_each_car(context.session, [](physics::CarRef car) {
        car.set_u8(car::msgvalid, 0);
        car.set_u32(car::msgtopre, 0);
        car.set_u32(car::msgprepp, 0);
        car.set_u32(car::input_keys, 0);
    });
    // Buttons pressed while it asked were its own: the race on does not take them.
    for (input::PlayerDevice& player : context.input_store.players) (void)input::take_pressed_buttons(player);
    // Steps run behind the question may have moved presses from the store into this copy, so it is
    // emptied as well.
    race.pressed_buttons.fill(0);
    race::owner_shared::paused.set(context.session, 0);
    race.question.reset();
    ZELK_TRY(context.hooks.start_sounds(context));
    program_log::write_line(answer.leave ? "drive::race_loop: the quit question answered: leave the race"
                                         : "drive::race_loop: the quit question answered: race on");
    return answer;
}

// Leaves with Going only after an answer to race on. The key step comes first because the credits
// exit and the Escape test read the key tables.
Result<Outcome> turns(RaceContext& context, std::int32_t& countdown, std::int32_t& latch, std::uint32_t pads) {
    RaceWords& race = context.race;
    for (;;) {
        {
            const debug::TimedRun timed(debug::profile_counters().input);
            ZELK_TRY(context.hooks.key_step(context));
        }
        if (in_credits_race(context.session) && credits_exit(context, pads)) return Outcome::Finished;

        // Asked on every turn, even during the countdown, because the next latch depends on it
        // too.
        const bool requested = ZELK_TRY(quit_requested(context));
        const bool idle = countdown == 0;
        if (!idle) --countdown;
        // Escape opens the question whatever the countdown and latch say; a car's quit bit has to
        // wait for both to be 0.
        if (context.input_store.key_tables.read().pressed[race_escape_key] != 0 || (idle && latch == 0 && requested)) {
            const Answer answer = ZELK_TRY(ask_quit_question(context));
            latch = answer.latch;
            countdown = answer.countdown;
            if (!answer.leave) return Outcome::Going;
            if (in_credits_race(context.session))
                program_log::write_line(fmt::format(
                    "drive::race_loop: the credits race ends: the quit question (Escape latched), answer {}",
                    countdown));
            // The cars the players leave stop racing with the answer's pair; a finished car
            // drives its finish out.
            ZELK_TRY(race::set_player_car_states(context.session, net_player(context.net),
                                                 static_cast<std::uint32_t>(latch), static_cast<std::uint32_t>(countdown)));
            log_race_end("left through the quit question");
            return Outcome::Finished;
        }
        const std::int32_t next_latch = (!idle || requested) ? 1 : 0;

        {
            const debug::TimedRun timed(debug::profile_counters().sound_commands);
            ZELK_TRY(context.hooks.sound_step(context));
        }
        if (net::race_flags().session_lost.load() != 0) {
            auto cars = session::car_blocks_mut(context.session);
            // viewed_car is used as an index into the blocks, so a value beyond the last car
            // writes nothing.
            if (race.viewed_car < blocks::car_count)
                cars->set_u32(race.viewed_car * blocks::car_size + car::out_state, 0);
            log_race_end("the network session was lost");
            return Outcome::Finished;
        }
        {
            const debug::TimedRun timed(debug::profile_counters().physics);
            ZELK_TRY(run_due_steps(context));
        }
        ZELK_TRY(tyre_change_of_car0(context));
        // Tested before the frame, so the turn that finds the players done draws none.
        if (ZELK_TRY(race::players_done(context.session, chosen_player_car(context.net)))) {
            if (in_credits_race(context.session))
                program_log::write_line(
                    fmt::format("drive::race_loop: the credits race ends: every player out, frame {}", race.race_time));
            else
                log_players_done(context.session, chosen_player_car(context.net));
            return Outcome::Finished;
        }
        ZELK_TRY(frame_step(context, no_overlay));
        latch = next_latch;
    }
}

}  // namespace

void set_marks_running(Session& session, std::uint32_t running) {
    session.car_records.write()->set_u32(marks_settings::running_switch, running);
}

// Runs as the overlay of the frames drawn while the question waits. With no canvas this frame goes
// without a plate; without a prepared question only the key hints are drawn, as the cars carry the
// text.
void quit_question(RaceContext& context) {
    PlateCanvas* canvas = context.hooks.plate_canvas(context);
    if (canvas == nullptr) return;
    const PlateScreen screen{static_cast<std::int32_t>(context.race.screen_width),
                             static_cast<std::int32_t>(context.race.screen_height)};
    if (context.race.question) {
        draw_question_plate(*canvas, screen, *context.race.question);
    } else {
        draw_hint_plate(*canvas, screen, context.hooks.question_hints(context));
    }
}

Status race_loop(RaceContext& context) {
    log_lines({"", "--------------------------", "CALLING DOPLAYGAME - START"});
    logfile::set_log_enabled(false);
    LoopScope scope(context);

    for_each_car(context.session, [](physics::CarRef car) { car.set_u32(car::placed_frames, 10); });
    race::owner_shared::paused.set(context.session, 0);
    context.race.race_time = system::milliseconds(context.clock);
    reset_draw_records(context);
    const std::uint32_t pads = context.input_store.menu_presses.load();
    std::int32_t countdown = 0;
    std::int32_t latch = 0;

    // The marks' running switch is 1 while the race's clock runs, so that the effects clock
    // advances; it goes back to 0 however the loop ends (a closed window leaves it by a throw).
    struct MarksRunning {
        Session& session;
        explicit MarksRunning(Session& s) : session(s) { set_marks_running(session, 1); }
        ~MarksRunning() { set_marks_running(session, 0); }
    } running(context.session);
    for (;;) {
        // Both clock words start from the same reading on each entry. If the question opens at
        // 40000 ms and is answered at 52000, both become 52000, and the 12000 ms of waiting do not
        // stand between them as race time.
        const std::uint32_t now = system::milliseconds(context.clock);
        context.race.race_time = now;
        context.race.stepped_time = now;
        if (ZELK_TRY(turns(context, countdown, latch, pads)) == Outcome::Finished) break;
    }

    context.race.loop_running = false;
    race_loop_done() = true;
    log_replay_check_end(context, replay_check_counters());
    // The scope would turn the log on only after the return, too late for the lines below.
    logfile::set_log_enabled(true);
    log_lines({"CALLING DOPLAYGAME - FINIS", "--------------------------", ""});
    return ok();
}

}  // namespace zelk::drive

/*
 * Advances the race rules of the current car by one step, with nearly all their state kept in
 * fields of the car image. race_bookkeeping runs the clock first, then takes a split that is due,
 * then checks the arcade's time limit and last moves the stop counters. The notice countdown, the
 * false start and the lasting notice are separate rules that meet it through the shared notice,
 * clock and hold fields. Small wrappers borrow the current car from the session for one call and
 * are entered in the step's part table.
 */
#include "physics/race_rules.hpp"

#include <array>

#include "physics/layout.hpp"
#include "physics/probe_points.hpp"
#include "physics/race_fields.hpp"
#include "physics/start/car_starts.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

namespace {

namespace sr = sections::split_record;

bool not_finished(const CarImage& car) {
    return car.i32(car::finish_count) == 0;
}

// The counted splits trail the passed ones, and take_split sets them equal, so two splits passed
// since the last step are taken as one.
bool split_due(const CarImage& car) {
    return car.u32(car::splits_counted) < car.u32(car::splits_passed);
}

// A car that a player's view follows sets the cue in the race sound record.
void raise_cue(StepContext& c, std::uint32_t number, std::uint8_t RaceCues::*cue) {
    if (c.caller.viewed_cars[number] != 0 && c.caller.cues != nullptr) c.caller.cues->*cue = 1;
}

// A finish count of 1 starts the counter that stop_counters_step advances. The notice time of -1
// moves away from zero in notice_countdown, so the countdown does not switch this notice off.
void finish(CarImage car) {
    car.set_i32(car::finish_count, 1);
    car.set_i32(car::notice, notices::finished);
    car.set_i32(car::notice_time, -1);
    car.set_i32(car::notice_place, 0);
}

// The car's clock and, in the arcade, its count-down; gives whether a split is to be taken.
Result<bool> clock_and_count_down(StepContext& c, std::int32_t mode, std::uint32_t number) {
    auto written = c.session.current_car.write();
    CarImage image(*written);
    const std::int32_t gate = image.i32(car::race_time_gate);
    const bool started = image.i32(car::start_clock) >= start_given;
    // The race time stands still during a false-start hold, before the start is given and after
    // the finish.
    if (image.i32(car::false_start_hold) == 0 && (gate == 0 || gate == -1) && not_finished(image) && started)
        image.set_i32(car::race_time, image.i32(car::race_time) + 1);
    // Outside the arcade a finished car takes no more splits; in the arcade the test at the end
    // lets car 0 alone take them.
    if (mode != mode_arcade) return not_finished(image) && split_due(image);
    const std::int32_t left = image.i32(car::time_left);
    if (not_finished(image) && left != 0 && started) {
        const std::int32_t next = left - 1;
        image.set_i32(car::time_left, next);
        // A count running down from above gives the cue at 800, 700 and so on to 100 and 0. At 900
        // there is none, because 900 is past 899.
        if (next <= 899 && next % 100 == 0) {
            if (number > 7) return Error::bad_input(current_car_past_7);
            raise_cue(c, number, &RaceCues::count_down);
        }
    }
    return number == 0 && split_due(image);
}

Status take_split(StepContext& c, std::int32_t mode, std::uint32_t number) {
    {
        // The inner block ends this write access before the parts called below receive the whole
        // context and reach for the session themselves.
        auto written = c.session.current_car.write();
        if (CarImage(*written).u32(car::splits_counted) > 63) return Error::bad_input(split_past_room);
    }
    if (mode == mode_arcade) {
        if (number > 7) return Error::bad_input(current_car_past_7);
        raise_cue(c, number, &RaceCues::split);
    }
    // The split list's first entry is the start line, which every car crosses as it sets off:
    // its time is no split to rank (a split shown there would stand from the start on, before
    // the car reached its first split point). The arcade's rules take it as they take the others.
    bool start_line = false;
    {
        auto written = c.session.current_car.write();
        start_line = CarImage(*written).u32(car::splits_counted) == 0;
    }
    if (mode == mode_arcade || !start_line) {
        ZELK_TRY(c.parts.rank_split_time(c));
        ZELK_TRY(c.parts.write_split_fields(c));
    }
    const auto record = *c.session.split_record.read();
    const std::uint32_t splits = record.u32(sr::split_count);
    auto written = c.session.current_car.write();
    CarImage car(*written);
    const std::uint32_t passed = car.u32(car::splits_passed);
    if (mode == mode_arcade) {
        // The last split earns no time, as the finish follows below. A bonus of 15 adds 1500
        // steps. The index is one past the counted splits, so it must be read before
        // splits_counted is brought up to date.
        if (passed < splits) {
            car.set_i32(car::notice, notices::split_bonus);
            car.set_i32(car::notice_time, 300);
            car.set_i32(car::notice_place, 50);
            const std::uint32_t bonus = record.u32(sr::bonus(car.u32(car::splits_counted) + 1));
            car.set_u32(car::time_left, car.u32(car::time_left) + 100u * bonus);
        }
        // Reaching a split calls off a time-up stop that is already counting, and lets time_up act
        // again later.
        car.set_i32(car::time_up_count, 0);
    }
    car.set_u32(car::splits_counted, passed);
    if (passed == splits) {
        finish(car);
        // A breakdown count under way starts over here; it stands before the finish in
        // stop_counters and could otherwise fill first and decide the end state.
        if (mode != mode_arcade) car.set_i32(car::breakdown_count, 0);
    }
    return ok();
}

Status time_up(StepContext& c, std::uint32_t number) {
    auto written = c.session.current_car.write();
    CarImage car(*written);
    if (car.u8(car::driver) != 1 || (c.caller.cheat_bits & no_time_limit_cheat) != 0) return ok();
    // The time_up_count test makes this happen once: the count is set to 1 below and stays nonzero
    // until a split clears it.
    if (car.i32(car::time_left) != 0 || car.i32(car::finish_count) != 0 || car.i32(car::time_up_count) != 0)
        return ok();
    if (number > 7) return Error::bad_input(current_car_past_7);
    raise_cue(c, number, &RaceCues::time_up);
    car.set_i32(car::time_up_count, 1);
    car.set_i32(car::notice, notices::time_up);
    car.set_i32(car::notice_time, -1);
    car.set_i32(car::notice_place, 50);
    return ok();
}

// The order is a priority, because the loops stop at the first full counter. set_stopped_state
// also relies on the finish being index 2.
constexpr std::array<std::size_t, 3> stop_counters{car::breakdown_count, car::time_up_count, car::finish_count};

void set_stopped_state(CarImage car, std::size_t k, bool standing) {
    if (k == 2) {
        car.set_i32(car::car_state, 2);
        car.set_i32(car::car_state_next, 2);
        return;
    }
    // A breakdown or time-up sets the present state to 0 and asks for state 2 next only while the
    // car stands; a moving car keeps the next state it had.
    car.set_i32(car::car_state, 0);
    if (standing) car.set_i32(car::car_state_next, 2);
}

void stop_counters_step(CarImage car, float one) {
    // Zero means a counter is not running. One started at 1 needs 299 standing steps to reach 300;
    // movement pauses it without clearing it. When one fills, the break leaves the later counters
    // unadvanced for that step.
    if (car.f32(car::abs_speed) < one) {
        for (std::size_t k = 0; k < stop_counters.size(); ++k) {
            const std::int32_t count = car.i32(stop_counters[k]);
            if (count == 0) continue;
            if (count == stop_count_full) {
                set_stopped_state(car, k, true);
                break;
            }
            car.set_i32(stop_counters[k], count + 1);
            if (count + 1 == stop_count_full) {
                set_stopped_state(car, k, true);
                break;
            }
        }
    } else {
        for (std::size_t k = 0; k < stop_counters.size(); ++k) {
            if (car.i32(stop_counters[k]) != stop_count_full) continue;
            set_stopped_state(car, k, false);
            break;
        }
    }
    // Placed after the loops, so a breakdown noticed now enters at 1 and is first advanced on the
    // next step.
    if (car.i32(car::breakdown_count) == 0 && car.u8(car::broken_down) != 0) car.set_i32(car::breakdown_count, 1);
}

Status bookkeeping_part(StepContext& c) {
    return race_bookkeeping(c);
}

Status notice_countdown_part(StepContext& c) {
    notice_countdown(CarImage(*c.session.current_car.write()));
    return ok();
}

Status restart_at_start(Session& session, bool network_grid) {
    race::start_place::PhysicsOwnerWords owner;
    GroundRecords ground;
    race::car_starts::StartContext start{session, owner, ground};
    return race::car_starts::start_car(start, {.network_grid = network_grid});
}

Status false_start_part(StepContext& c) {
    // The write access is a temporary that ends with this statement, which frees the car for the
    // start code called below.
    FalseStart outcome = false_start(CarImage(*c.session.current_car.write()));
    if (outcome != FalseStart::restart) return ok();
    if (c.caller.start_car) return c.caller.start_car(c.session);
    return restart_at_start(c.session, c.caller.network_grid);
}

Status lasting_notice_part(StepContext& c) {
    (void)lasting_notice(CarImage(*c.session.current_car.write()));
    return ok();
}

}  // namespace

Status race_bookkeeping(StepContext& c) {
    const std::int32_t mode = game_mode(c.session);
    if (mode < mode_single || mode > mode_time_trial) return ok();
    const std::uint32_t number = current_car_number(c.session);
    const bool take = ZELK_TRY(clock_and_count_down(c, mode, number));
    if (take) ZELK_TRY(take_split(c, mode, number));
    // Comes after the split so that its bonus counts: time running from 1 to 0 in the step that
    // earns 1000 is no time-up.
    if (mode == mode_arcade) ZELK_TRY(time_up(c, number));
    const float one = c.session.physics_constants.at(constants::one);
    stop_counters_step(CarImage(*c.session.current_car.write()), one);
    return ok();
}

void notice_countdown(CarImage car) {
    if (car.u8(car::notice_on) != 1) {
        car.set_u8(car::notice_on, 0);
        return;
    }
    const std::int32_t time = car.i32(car::notice_time);
    // A time of 0 leaves the notice on without limit, while a time of 1 becomes 0 below and
    // switches it off.
    if (time == 0) return;
    car.set_i32(car::notice_time, time - 1);
    if (time - 1 == 0) car.set_u8(car::notice_on, 0);
}

FalseStart false_start(CarImage car) {
    std::int32_t hold = car.i32(car::false_start_hold);
    const std::int32_t gear = car.i32(car::gear);
    // The last step of a hold. The race time is kept and gains 1000 steps, while the start clock
    // returns to 0, so the car waits for the start again.
    if (hold == 1) {
        car.set_u8(car::gear_at_start, 0);
        car.set_i32(car::race_time, car.i32(car::race_time) + 1000);
        car.set_i32(car::start_clock, 0);
        car.set_i32(car::false_start_hold, 0);
        car.set_u8(car::notice_on, 0);
        car.set_i32(car::notice, notices::restarted);
        car.set_i32(car::notice_word_2, 0);
        car.set_i32(car::notice_shown, 0);
        car.set_i32(car::notice_time, 300);
        car.set_i32(car::notice_place, 0);
        return FalseStart::restart;
    }
    // The remembered gear byte counts as well, so going back to neutral does not hide a gear
    // engaged earlier. A start clock of 799 still brings the hold of 499 steps; at 800 nothing
    // happens.
    if (hold == 0 && (gear != 0 || car.u8(car::gear_at_start) != 0)) {
        if (car.i32(car::start_clock) < start_given) {
            car.set_i32(car::notice, notices::false_start);
            hold = false_start_steps;
            car.set_i32(car::notice_time, -1);
            car.set_i32(car::notice_place, 0);
        }
    } else if (hold > 1) {
        --hold;
    }
    if (gear != 0) car.set_u8(car::gear_at_start, 1);
    car.set_i32(car::false_start_hold, hold);
    return FalseStart::held;
}

std::int32_t lasting_notice(CarImage car) {
    // Saved first because the return value is the notice on entry, even when the branch below
    // clears it.
    const std::int32_t shown = car.i32(car::notice_shown);
    if (car.i32(car::stray_count) < 300) {
        if (shown == notices::lasting) {
            car.set_u8(car::notice_on, 0);
            car.set_i32(car::notice_shown, 0);
        }
    } else if (car.u8(car::notice_on) == 0 && shown != notices::lasting) {
        car.set_i32(car::notice, notices::lasting);
        car.set_i32(car::notice_time, 0);
    }
    return shown;
}

void add_race_rule_parts(StepParts& parts) {
    parts.race_bookkeeping = bookkeeping_part;
    parts.notice_countdown = notice_countdown_part;
    parts.false_start = false_start_part;
    parts.lasting_notice = lasting_notice_part;
}

}  // namespace zelk::physics

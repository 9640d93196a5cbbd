/*
 * Decides on gear changes and carries them out. shift_step picks a mode from the car's state; the
 * request and pedal modes form a decision, act on it and finish with closing_tail, while the
 * direct mode goes straight to the selected gear. Most changes first set the wheel speed from the
 * engine in the old gear and then the engine speed from the wheels in the new one, so the order of
 * those calls around set_gear matters. All state lives in the car image and the physics record.
 */
#include "physics/gearing.hpp"

#include "physics/engine.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics::gearing {

using x87::Value;
namespace ep = sections::engine_parameters;

namespace {

constexpr std::int32_t start_hold_steps = 800;
// Counted down by one per step in the request and pedal modes, which take no ordinary shift until
// it reaches 0.
constexpr std::int32_t change_delay = 20;
// engine_step stores zero wheel torque while this count is not 0.
constexpr std::int32_t change_drive_cut = 5;
constexpr std::uint32_t no_selection = 14;  // -2 in the selection bits
// Serves twice: as the factor that shaves the engine speed after a shift, and as the share of top
// revs the pedal box needs to leave neutral.
constexpr float decay = 0.95f;
constexpr float engage_blend = 0.99f;

enum class Mode { Held, Requests, Direct, Pedal };

// A view without state of its own: c must refer to the car inside work, so that changes made by
// helpers taking work show up in the next read here.
struct Box {
    CarWork& work;
    CarImage& c;

    std::int32_t gear() const { return c.i32(car::gear); }
    void set_gear(std::int32_t g) { c.set_i32(car::gear, g); }
    float revs() const { return c.f32(car::engine_speed); }
    float top_revs() const { return c.f32(car::engine_speed_max); }
    std::int32_t top_gear() const { return work.record.i32(record::gear_count); }
    float ratio(std::int32_t g) const { return work.record.f32(record::ratio_of(g)); }
    bool braking() const { return c.i32(car::brake) != 0; }
    float forward() const { return c.f32(car::forward_speed); }
    float engine_word(std::size_t at) const { return work.engine.f32(at); }

    // Whether a gear is free to use; gear + 1 past bit 31 is refused.
    Result<bool> usable(std::int32_t g) const {
        // A set bit blocks a gear: bit 0 is reverse, bit 1 neutral, bit 2 first gear. A gear below
        // -1 wraps to a huge unsigned number and is refused as well.
        std::uint32_t bit = static_cast<std::uint32_t>(g + 1);
        if (bit > 31) return Error::bad_input("a bit past g_carGearBits' dword (gear + 1 past 31)");
        return ((c.u32(car::gear_bits) >> bit) & 1u) == 0;
    }

    // Clears the clutch to 0, which makes closing_tail shave the engine speed in the same step.
    void settle() {
        c.set_i32(car::shift_delay, change_delay);
        c.set_i32(car::drive_cut, change_drive_cut);
        c.set_u8(car::clutch, 0);
        c.set_u8(car::gear_changed, 1);
    }
    void to_neutral() {
        set_gear(0);
        settle();
    }
    // Shaves the engine speed while the clutch is out, then sets the wheels from it.
    Status closing_tail() {
        std::uint8_t clutch = c.u8(car::clutch);
        // Only even values other than 2 shave: 0 after a settled shift does, 1 and 2 do not. The
        // request and pedal modes set 2 on entry, so a step without a shift leaves the revs alone.
        if (clutch != 2 && (clutch & 1) == 0) c.set_f32(car::engine_speed, (Value(revs()) * decay).f32());
        return wheels_from_engine(work);
    }
    bool keeps_gear_on_contact() const { return (c.u8(car::no_contact) & 1) != 0; }
};

// The order of the tests is the priority. The finish and start holds beat everything, and driver 2
// never reaches the key selection or the pedal box.
Mode mode_of(const Box& box) {
    const auto& c = box.c;
    if (c.i32(car::finish_count) != 0) return Mode::Held;
    if (box.work.inputs.game_mode != mode_simulation && c.i32(car::start_clock) < start_hold_steps) return Mode::Held;
    if (c.u8(car::driver) == 2) return Mode::Requests;
    if (((c.u32(car::keys) >> 8) & 15u) != no_selection) return Mode::Direct;
    if (c.u8(car::gearbox_kind) == 2) return Mode::Pedal;
    return Mode::Requests;
}

// Takes the next usable gear above, skipping blocked ones, and keeps the present gear when there
// is none.
Status up_shift(Box& box) {
    std::int32_t gear = box.gear();
    std::int32_t top = box.top_gear();
    if (gear == top) return ok();
    // Fixes the wheel speed under the old ratio; through_gear then derives the new revs from it.
    // An engine speed of 6000 going from ratio 0.1 to 0.15 gives wheels at 600 and revs of 4000.
    ZELK_TRY(wheels_from_engine(box.work));
    for (std::int32_t g = gear + 1; g <= top; ++g) {
        if (!ZELK_TRY(box.usable(g))) continue;
        box.set_gear(g);
        ZELK_TRY(through_gear(box.work));
        box.settle();
        return ok();
    }
    return ok();
}

// Steps down towards reverse: first gear goes to neutral, neutral to reverse, and reverse stays.
// From second gear up it takes the nearest usable lower gear, or neutral if all are blocked.
Status down_shift(Box& box) {
    std::int32_t gear = box.gear();
    if (gear == -1) return ok();
    if (gear == 0) return engage_reverse(box.work, box.work.constant(constants::quarter));
    if (gear == 1) {
        box.to_neutral();
        return ok();
    }
    ZELK_TRY(wheels_from_engine(box.work));
    std::int32_t lower = 0;
    for (std::int32_t g = gear - 1; g >= 1; --g) {
        if (ZELK_TRY(box.usable(g))) {
            lower = g;
            break;
        }
    }
    if (lower == 0) {
        box.to_neutral();
        return ok();
    }
    box.set_gear(lower);
    ZELK_TRY(through_gear(box.work));
    if (box.revs() >= box.work.record.f32(record::highest_revs)) {
        // Too fast for the lower gear: back up one, without the drive cut.
        box.set_gear(lower + 1);
        ZELK_TRY(through_gear(box.work));
        box.c.set_i32(car::shift_delay, change_delay);
        // Clutch 1 instead of 0 keeps closing_tail from shaving the engine speed after the refused
        // shift.
        box.c.set_u8(car::clutch, 1);
        box.c.set_u8(car::gear_changed, 1);
        return ok();
    }
    box.settle();
    return ok();
}

Status carry_out_requests(Box& box, Decision decision) {
    switch (decision) {
    case Decision::Up:
        // Leaving reverse takes two requests: the first only reaches neutral, the second engages a
        // forward gear.
        if (box.gear() == -1) {
            box.to_neutral();
            return ok();
        }
        if (box.gear() == 0)
            return engage_forward(box.work, box.work.constant(constants::full_mark), box.engine_word(ep::upshift));
        return up_shift(box);
    case Decision::Down: return down_shift(box);
    case Decision::Neutral: box.to_neutral(); return ok();
    case Decision::EngageForward:
        return engage_forward(box.work, box.work.constant(constants::full_mark), box.engine_word(ep::upshift));
    case Decision::EngageReverse: return engage_reverse(box.work, box.work.constant(constants::quarter));
    case Decision::Keep: return ok();
    }
    return ok();
}

Status requests_mode(Box& box) {
    auto& c = box.c;
    const auto& inputs = box.work.inputs;
    c.set_u8(car::clutch, 2);
    Decision decision = Decision::Keep;
    // Driver 2 goes directly to the automatic choice, without the blocked gear, delay and stuck
    // tests that follow. For the others a blocked or dropped gear forces neutral even while the
    // delay is running.
    if (c.u8(car::driver) == 2) {
        decision = ZELK_TRY(auto_choice(box.work, inputs.gear_up, inputs.gear_down));
    } else if (!ZELK_TRY(box.usable(box.gear())) || c.u8(car::gear_dropped) != 0) {
        decision = Decision::Neutral;
    } else if (c.i32(car::shift_delay) > 0) {
        c.set_i32(car::shift_delay, c.i32(car::shift_delay) - 1);
    } else if (c.u8(car::gear_stuck) != 0) {
        // Stuck: no decision.
    } else if (c.u8(car::gearbox_kind) == 0) {
        // The up request wins when both are set.
        if (inputs.gear_up != 0) decision = Decision::Up;
        else if (inputs.gear_down != 0) decision = Decision::Down;
    } else {
        decision = ZELK_TRY(auto_choice(box.work, inputs.gear_up, inputs.gear_down));
    }
    ZELK_TRY(carry_out_requests(box, decision));
    return box.closing_tail();
}

// Reverse as the pedal box takes it: only when reverse is usable.
Status pedal_reverse(Box& box) {
    if (!ZELK_TRY(box.usable(-1))) return ok();
    box.set_gear(-1);
    // The engine speed is kept as it is here, whereas engage_reverse scales it down first.
    ZELK_TRY(wheels_from_engine(box.work));
    box.settle();
    return ok();
}

Status pedal_decision(Box& box, Decision decision) {
    auto& work = box.work;
    switch (decision) {
    case Decision::Up:
        if (box.gear() == box.top_gear()) return ok();
        if (box.gear() == -1)
            return engage_forward(work, work.constant(constants::full_mark), box.engine_word(ep::upshift));
        ZELK_TRY(wheels_from_engine(work));
        // Moves exactly one gear without asking whether it is usable; a blocked gear is put into
        // neutral by the first test of pedal_mode on its next run.
        box.set_gear(box.gear() + 1);
        ZELK_TRY(through_gear(work));
        box.settle();
        return ok();
    case Decision::Down: {
        ZELK_TRY(wheels_from_engine(work));
        std::int32_t lower = box.gear() - 1;
        box.set_gear(lower);
        ZELK_TRY(through_gear(work));
        if (box.revs() >= work.record.f32(record::highest_revs)) {
            // Going back through the old gear restores the engine speed it had before the trial,
            // so neutral does not start with the excessive revs.
            box.set_gear(lower + 1);
            ZELK_TRY(through_gear(work));
            box.to_neutral();
        } else {
            box.settle();
        }
        return ok();
    }
    case Decision::Neutral: box.to_neutral(); return ok();
    case Decision::EngageForward:
        return engage_forward(work, work.constant(constants::full_mark), box.engine_word(ep::upshift));
    case Decision::EngageReverse: return pedal_reverse(box);
    case Decision::Keep: return ok();
    }
    return ok();
}

Status pedal_mode(Box& box) {
    auto& c = box.c;
    auto& work = box.work;
    c.set_u8(car::clutch, 2);
    Decision decision = Decision::Keep;
    // Tested in order of urgency: a blocked gear, then the wait in neutral, then revs under idle
    // or a dropped gear, and only then the delay and the normal choice.
    if (!ZELK_TRY(box.usable(box.gear()))) {
        decision = Decision::Neutral;
    } else if (box.gear() == 0) {
        // Before the go the box waits in neutral however high the engine revs: a gear taken
        // during the count-down is a jumped start (where the game mode lets the car move then),
        // which the accelerator held through the count-down made again after every restart.
        if (Value(box.revs()) > Value(decay) * box.top_revs() && c.i32(car::start_clock) >= start_hold_steps)
            decision = work.inputs.direction == -1 ? Decision::EngageReverse : Decision::EngageForward;
    } else if (box.revs() < work.record.f32(record::idle_revs) || c.u8(car::gear_dropped) != 0) {
        decision = Decision::Neutral;
    } else if (c.i32(car::shift_delay) > 0) {
        c.set_i32(car::shift_delay, c.i32(car::shift_delay) - 1);
    } else if (c.u8(car::gear_stuck) == 0) {
        decision = ZELK_TRY(pedal_choice(work));
    }
    ZELK_TRY(pedal_decision(box, decision));
    return box.closing_tail();
}

Status direct_mode(Box& box) {
    auto& c = box.c;
    auto& work = box.work;
    c.set_u8(car::clutch, 2);
    std::uint32_t bits = (c.u32(car::keys) >> 8) & 15u;
    // Reads the four bits as a signed number: 3 stays 3, and 15 becomes 15 - 16 = -1, which is
    // reverse.
    std::int32_t selected = bits >= 8 ? static_cast<std::int32_t>(bits) - 16 : static_cast<std::int32_t>(bits);
    if (c.f32(car::engine_wear) == work.constant(constants::full_mark)) selected = 0;
    if (selected > 0 && !ZELK_TRY(box.usable(selected))) selected = 0;
    if (c.u32(car::engine_power) == 0) selected = 0;
    work.record.set_i32(record::selected_gear, selected);

    std::int32_t gear = box.gear();
    if (selected == gear) return ok();
    // Positive selections were tested above, so the usable test here matters only for a negative
    // one chosen while in another gear.
    if (selected == 0 || (gear != 0 && !ZELK_TRY(box.usable(selected)))) {
        box.set_gear(0);
    } else if (gear == 0) {
        box.set_gear(selected);
        // From neutral the engine keeps its speed and the wheels follow. Between two gears, below,
        // the wheels keep theirs and the engine follows.
        ZELK_TRY(wheels_from_engine(work));
    } else {
        ZELK_TRY(wheels_from_engine(work));
        box.set_gear(selected);
        ZELK_TRY(through_gear(work));
    }
    // Neither the shift delay nor the drive cut is set, and closing_tail does not run, so the revs
    // are not shaved in this step.
    c.set_u8(car::clutch, 0);
    c.set_u8(car::gear_changed, 1);
    return ok();
}

}  // namespace

// Predicts the rev share in the target gear at unchanged wheel speed: 0.5 * 0.12 / 0.08 = 0.75,
// which is below a limit of 0.8. A NaN result counts as below.
AfterShift revs_after_shift(float fraction, float current_ratio, float target_ratio, float limit) {
    double after = (Value(fraction) * current_ratio / target_ratio).f64();
    return {after, !(after >= limit)};
}

Result<Decision> auto_choice(CarWork& work, std::int32_t gear_up, std::int32_t gear_down) {
    Box box{work, work.car};
    std::int32_t gear = box.gear();
    // The ratio lookups below do no range check of their own, so the gear must be tested first.
    if (gear < -1 || gear > 7) return Error::bad_input(gear_outside);
    // A request matters only in neutral or against the present direction. Asking for up in a
    // forward gear, or down in reverse, falls through to the automatic choice.
    if (gear_down != 0) {
        if (gear == 0) return Decision::EngageReverse;
        if (gear > 0) return Decision::Neutral;
    }
    if (gear_up != 0) {
        if (gear == 0) return Decision::EngageForward;
        if (gear == -1) return Decision::Neutral;
    }
    if (box.keeps_gear_on_contact()) return Decision::Keep;
    if (gear > 0) {
        // Works from the car's forward speed, not the engine speed, so wheels spinning faster than
        // the car moves do not cause an up-shift.
        float through = (Value(box.forward()) / box.ratio(gear)).f32();
        if ((Value(through) / box.top_revs()).f32() >= box.engine_word(ep::upshift)) return Decision::Up;
    }
    if (gear <= 1) return Decision::Keep;
    std::int32_t lower = 0;
    for (std::int32_t g = gear - 1; g >= 1; --g) {
        if (ZELK_TRY(box.usable(g))) {
            lower = g;
            break;
        }
    }
    if (lower == 0) return Decision::Keep;
    float d = (Value(box.revs()) / box.top_revs()).f32();
    auto after = revs_after_shift(d, box.ratio(gear), box.ratio(lower), box.engine_word(ep::downshift_target));
    float limit = box.engine_word(box.braking() ? ep::downshift_braking : ep::downshift_revs);
    // Both conditions must hold: the revs are low enough now, with a separate limit under braking,
    // and would stay under the target share in the lower gear.
    return after.below && d < limit ? Decision::Down : Decision::Keep;
}

Result<Decision> pedal_choice(CarWork& work) {
    Box box{work, work.car};
    std::int32_t gear = box.gear();
    if (gear < -1 || gear > 7) return Error::bad_input(gear_outside);
    float base = gear != 0 ? (Value(box.forward()) / box.ratio(gear)).f32() : box.revs();
    float r = (Value(base) / box.top_revs()).f32();
    // Braking at near standstill swaps the direction: reverse gives way to forward from -1.0
    // upwards, and first gear to reverse below 1.0.
    if (gear == -1 && box.braking() && box.forward() >= -1.0f) return Decision::EngageForward;
    // The contact flag holds back only the up-shift here; in auto_choice it stops shifts down as
    // well.
    if (gear > 0 && !box.keeps_gear_on_contact() && r >= box.engine_word(ep::upshift)) return Decision::Up;
    if (gear == 1 && box.braking() && box.forward() < 1.0f) return Decision::EngageReverse;
    if (gear >= 2) {
        float a = (Value(box.revs()) / box.top_revs()).f32();
        double after = (Value(a) * box.ratio(gear) / box.ratio(gear - 1)).f64();
        float limit = box.engine_word(box.braking() ? ep::downshift_braking : ep::downshift_revs);
        if (after < box.engine_word(ep::downshift_target) && a < limit) return Decision::Down;
    }
    return Decision::Keep;
}

// Picks the lowest usable gear from 1 to 6 in which the present forward speed stays under the
// up-shift share.
Status engage_forward(CarWork& work, float full_mark, float upshift) {
    Box box{work, work.car};
    auto& rec = work.record;
    float saved = box.revs();
    rec.set_f32(record::engage_revs, saved);
    rec.set_f32(record::engage_zero, 0.0f);
    rec.set_f32(record::engage_full, full_mark);
    if (box.gear() != 0) {
        float r = ZELK_TRY(gear_ratio_of(work));
        box.c.set_f32(car::engine_speed, (Value(box.forward()) / r).f32());
    }
    bool tried = false;
    float e = 0.0f;
    for (std::int32_t g = 1; g <= 6; ++g) {
        if (!ZELK_TRY(box.usable(g))) continue;
        tried = true;
        box.set_gear(g);
        e = (Value(box.forward()) / box.ratio(g)).f32();
        float fraction = (Value(e) / box.top_revs()).f32();
        // During the search engine_speed holds a share of the top revs, not a speed; the blend
        // after the loop replaces it.
        box.c.set_f32(car::engine_speed, fraction);
        if (fraction < upshift) break;
    }
    // No usable gear at all leaves the gear as it was. Otherwise the gear found, or the last one
    // tried when none falls under the up-shift fraction, takes the blended engine speed.
    if (!tried) return ok();
    // Keeps 99 percent of the difference from the old revs: e = 2000 and saved = 6000 give 2000 +
    // 0.99 * 4000 = 5960. The wheels are then set from this speed, so it has to be stored first.
    box.c.set_f32(car::engine_speed, (Value(e) + Value(engage_blend) * (Value(saved) - e)).f32());
    ZELK_TRY(wheels_from_engine(work));
    box.settle();
    return ok();
}

// Changes nothing when reverse is blocked. Otherwise the engine speed is scaled before the wheels
// are set from it; a factor of 0.25 turns 4000 into 1000.
Status engage_reverse(CarWork& work, float reverse_factor) {
    Box box{work, work.car};
    if (!ZELK_TRY(box.usable(-1))) return ok();
    box.set_gear(-1);
    box.c.set_f32(car::engine_speed, (Value(box.revs()) * reverse_factor).f32());
    ZELK_TRY(wheels_from_engine(work));
    box.settle();
    return ok();
}

Status shift_step(CarWork& work) {
    Box box{work, work.car};
    switch (mode_of(box)) {
    // No gear change is possible while held, but the wheels still follow the engine if a gear is
    // in.
    case Mode::Held: return box.closing_tail();
    case Mode::Requests: return requests_mode(box);
    case Mode::Direct: return direct_mode(box);
    case Mode::Pedal: return pedal_mode(box);
    }
    return ok();
}

}  // namespace zelk::physics::gearing

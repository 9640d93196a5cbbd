/*
 * Works out one pass of force effects for a car and hands them to its player's device. Speeds and
 * any pending hit become scaled integers, from which the vibration, damper, spring, landing, jolt
 * and push words are chosen into a local PassWords and stored only at the end. The kick count,
 * landing latch and previous speed live in the sound object's effect fields and carry over between
 * passes, so the steps depend on being run once per pass.
 */
#include "input/car_effects.hpp"

#include <algorithm>
#include <cmath>

#include "input/effects.hpp"
#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::input {
namespace {

using x87::Value;

namespace car_slot {
constexpr std::size_t spring = 0, vibration = 1, landing = 2, jolt = 3, damper = 4, push = 5;
}
constexpr std::uint32_t surface_kinds = 16;

// The words of one pass, written at its end in slot order.
struct PassWords {
    std::array<std::optional<std::uint32_t>, effect_slot_count> words;
    void set(std::size_t slot, std::int32_t a, std::int32_t b) {
        words[slot] = effects::encode(effects::operation::set, a, b);
    }
};

// Negating as unsigned keeps the lowest 32-bit value defined: it gives 2147483648.
std::uint32_t unsigned_magnitude(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return v < 0 ? 0u - u : u;
}

// Zero means idle; a started count runs 1, 2, 3 and back to 0.
void step_kick_count(sound::CarEffectFields& f) {
    if (f.kick_count == 0) return;
    if (++f.kick_count > 3) f.kick_count = 0;
}

// A jolt is sent only when the count is idle. If one goes out in pass 1, passes 2 to 4 step the
// count and drop any new kick, and pass 5 can send again.
void jolt_step(sound::CarEffectFields& f, bool off_ground, PassWords& words) {
    if (f.kick != 0 && !off_ground && f.kick_count == 0) {
        words.set(car_slot::jolt, f.kick < 0 ? -256 : 256, f.effect_offset);
        f.kick_count = 1;
    } else if (f.kick != 0 && !off_ground) {
        f.kick = 0;
        step_kick_count(f);
    } else {
        step_kick_count(f);
    }
}

void push_step(sound::CarEffectFields& f, PassWords& words) {
    // The subtraction wraps instead of overflowing. A change from 100 to 300 gives a push of 100;
    // the clamp and halving hold the result within -256..256.
    const std::int32_t d = static_cast<std::int32_t>(static_cast<std::uint32_t>(f.scaled_q) - static_cast<std::uint32_t>(f.previous_q));
    f.previous_q = f.scaled_q;
    words.set(car_slot::push, std::clamp(d, -512, 512) >> 1, f.effect_offset);
}

}  // namespace

Status update_car_effects(const CarEffectSettings& settings, bool input_on, const CarEffectValues& car,
                          sound::RaceSoundObject& object, PlayerDevice& player, bool engine_vibration,
                          std::optional<float>& scratch_angle) {
    // Checked before any field changes, because the surface indexes vibration_rows below.
    if (object.car_surface >= surface_kinds) return Error::bad_input("a surface number past the effect kinds' 16");
    sound::CarEffectFields& f = object.effects;
    object.effects_flag = car.pair_off_ground;
    const bool off_ground = car.pair_off_ground != 0;
    const Value scale(settings.value_scale);
    f.scaled_p = (scale * Value(car.side_speed)).i32();
    f.scaled_spread = ((Value(car.wheel_speed) - Value(car.forward_speed)) * scale).i32();
    f.scaled_q = (Value(car.forward_speed) * scale).i32();

    // Without both a strength and a nonzero first component there is no kick, and scratch_angle
    // keeps its earlier value.
    if (f.hit_strength != 0.0f && f.hit[0] != 0.0f) {
        const double angle = fdlibm::atan2(f.hit[2], f.hit[0]);
        scratch_angle = Value(angle).f32();
        f.kick = (((Value(settings.centre) - Value(std::fabs(angle)) * Value(settings.angle_scale)) *
                   Value(f.hit_strength)) *
                  Value(settings.hit_scale))
                     .i32();
    } else {
        f.kick = 0;
    }
    // The hit is used up here, so one hit cannot kick again in the next pass.
    f.hit = {};
    f.hit_strength = 0.0f;

    PassWords words;
    const std::int32_t row = settings.vibration_rows[object.car_surface];
    const std::uint32_t s = unsigned_magnitude(object.surface_rumble);
    // The key takes the surface's row only when the rumble exceeds 5; otherwise it stays 0 and the
    // switch below takes its first case, whatever the surface.
    std::int32_t key = 0;
    if (s > 5) {
        words.set(car_slot::vibration, row, static_cast<std::int32_t>(std::min<std::uint32_t>(s, 256)));
        key = row;
    } else if (engine_vibration) {
        const auto revs = static_cast<std::uint32_t>(object.revs);
        // Squaring makes the strength climb faster at high revs: 8000 gives 122, and the cap of
        // 256 is reached from 11586.
        words.set(car_slot::vibration, 0, static_cast<std::int32_t>(std::min<std::uint32_t>((revs * revs) >> 19, 256)));
    } else {
        words.set(car_slot::vibration, 8, 0);
    }

    const std::int32_t b = f.effect_offset;
    bool jolt_due = true;
    switch (key) {
    case 0:
    case 5:
    case 9:
        words.set(car_slot::damper, 256, b);
        words.set(car_slot::spring, 0, b);
        break;
    case 7:
        words.set(car_slot::damper, 85, b);
        words.set(car_slot::spring, 85, b);
        break;
    case 8:
        words.set(car_slot::damper, 0, b);
        words.set(car_slot::spring, 0, b);
        break;
    default:
        words.set(car_slot::damper, 0, b);
        if (off_ground) {
            // The latch remembers the airborne pass, so the first grounded pass to reach this case
            // sends the landing effect once. Keys with their own case neither set nor clear it.
            f.landing_latch = 1;
            words.set(car_slot::spring, 0, b);
            // Row 0 at its full blend has no magnitude: the vibration stops.
            words.set(car_slot::vibration, 0, 256);
            words.set(car_slot::damper, 0, b);
            jolt_due = false;
        } else if (f.landing_latch != 0) {
            f.landing_latch = 0;
            words.set(car_slot::spring, 256, b);
            words.set(car_slot::landing, 256, b);
        } else {
            const std::uint32_t sum = 4u * static_cast<std::uint32_t>(f.scaled_p) + 2u * static_cast<std::uint32_t>(f.scaled_spread);
            const std::uint32_t v = unsigned_magnitude(static_cast<std::int32_t>(sum));
            // The spring weakens as the car slides: a magnitude up to 20 gives 256, 100 gives 176,
            // 275 gives 1, and anything higher 0.
            const std::int32_t strength = v <= 20 ? 256 : v - 20 < 256 ? static_cast<std::int32_t>(276 - v) : 0;
            words.set(car_slot::spring, strength, b);
        }
        break;
    }
    if (jolt_due) jolt_step(f, off_ground, words);
    push_step(f, words);

    bool force_feedback_on = false;
    {
        // The lock covers only the copy of the flag; the commands are stored after it is released.
        std::lock_guard guard(player.lock);
        force_feedback_on = player.force_feedback_on != 0;
    }
    // Leaving here skips just the stores. The counts, latch and previous speed have already moved
    // on, so they stay current while feedback is off.
    if (!force_feedback_on || !input_on) return ok();
    // A slot with no word this pass, such as landing or jolt, keeps the command it already holds.
    for (std::size_t k = 0; k < effect_slot_count; ++k)
        if (words.words[k]) player.effect_commands[k].store(*words.words[k]);
    return ok();
}

}  // namespace zelk::input

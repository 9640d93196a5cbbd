/*
 * Sounds one car for one step, starting from its engine state. Revs are carried forward first,
 * then the factors taken from them, then throttle, gears and crackles, because each stage reads
 * what the one before stored. Distance, Doppler and attenuation follow and are put into the shared
 * placed sound, which the engine layers and then the surface, slot, hit, cue and gear sounds play
 * through. Triggers set by step_engine are therefore heard in the same step.
 */
#include "sound/car/speed_sound.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "sound/car/placed_sound.hpp"
#include "sound/car/slot_sounds.hpp"
#include "sound/car/surface_sounds.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::sound {

using x87::Value;

namespace {

float word_f32(std::uint32_t word) {
    return std::bit_cast<float>(word);
}

// A layer is ten consecutive words of the set's record, so layer 2 starts at word 20.
EngineLayer layer_of(const std::array<std::uint32_t, race::sound_record_words>& record, std::size_t layer) {
    EngineLayer words{};
    std::copy_n(record.begin() + 10 * layer, 10, words.begin());
    return words;
}

constexpr std::uint8_t steady = 0, rising = 1, falling = 2;

// Revs between the physics samples: a new sample moves the history on, otherwise the last two
// samples are carried on in a straight line, never below 1,000.
Status carry_revs(EngineState& e, std::uint32_t now, bool replay_hold) {
    if (e.new_revs_sample != 0) {
        e.revs_time0 = e.revs_time1;
        e.revs_time1 = static_cast<std::int32_t>(now);
        e.revs0 = e.revs1;
        e.revs1 = e.revs;
        e.new_revs_sample = 0;
        return ok();
    }
    // Equal times would mean dividing by zero, and with no span there is no slope to carry on.
    if (replay_hold || e.revs_time1 == e.revs_time0) return ok();
    const std::int64_t span = std::min(e.revs_time1 - e.revs_time0, 1000);
    // With 3000 revs at 1000 ms and 3200 at 1040, a step at 1060 adds 200 * 20 / 40 = 100 and
    // gives 3300. The product is 64-bit so that it cannot overflow before the division.
    const std::int64_t q = std::int64_t{e.revs1 - e.revs0} * std::int64_t{static_cast<std::int32_t>(now) - e.revs_time1} / span;
    if (q != static_cast<std::int32_t>(q)) return Error::bad_input("a revs quotient that does not fit: the original's idiv traps");
    e.revs = std::max(e.revs1 + static_cast<std::int32_t>(q), 1000);
    return ok();
}

// The throttle smoothing, gear changes, crackles, pop and blow-off of one step. Gives whether a
// blow-off was armed and its step b.
struct BlowOff {
    bool armed = false;
    std::uint32_t step = 0;
};
BlowOff step_engine(EngineState& e, const RaceSoundObject& object, std::uint32_t flags, std::uint32_t now) {
    e.previous_engine_mode = e.engine_mode;
    // Mode 0 silences the engine layers and only mode 2 lets the speed layer sound. Carried revs
    // stop at 1000, which is mode 1.
    e.engine_mode = e.revs == 0 ? 0 : e.revs <= 1000 ? 1 : 2;

    const std::int32_t gap = object.throttle_target - e.throttle;
    e.throttle_gap = gap;
    std::uint8_t direction = steady;
    if (gap == 0) {
        if (e.rising_steps == 1) e.rising_steps = 2;
        if (e.falling_steps == 1) e.falling_steps = 2;
    } else if (gap < 0) {
        ++e.falling_steps;
        e.rising_steps = 0;
        direction = falling;
        // Falls faster from high values: 256 drops by 3 to 253, 100 drops by 1 to 99. The bound
        // stops it from passing the target.
        e.throttle = std::max(object.throttle_target, e.throttle - (e.throttle >> 7) - 1);
    } else {
        ++e.rising_steps;
        e.falling_steps = 0;
        direction = rising;
        // Rises fastest from low values: by 5 from 0, by 1 from 200.
        const std::uint32_t room = static_cast<std::uint32_t>(256 - e.throttle) >> 6;
        e.throttle = std::min(object.throttle_target, e.throttle + static_cast<std::int32_t>(room) + 1);
    }
    const std::uint8_t previous = e.previous_throttle_direction;
    // Only a direct flip counts; a steady step in between resets the remembered direction.
    if ((previous == rising && direction == falling) || (previous == falling && direction == rising)) e.gear_settle += 5;
    e.throttle_direction = e.previous_throttle_direction = direction;

    BlowOff blow_off;
    if (object.gear != e.last_gear) {
        e.last_gear = object.gear;
        // gear_settle keeps the speed layer silent until it is back at 0. One change from rest
        // adds 7 and loses 1 at the end of each step, so the layer is silent for six steps.
        e.gear_settle += 7;
        if (gap > 49 && (flags & set_words::blow_off) != 0 && object.gear > 1) {
            e.slots[blow_off_slot].trigger = 1;
            e.blow_off_armed = 1;
            blow_off = {true, now & 15};
        }
    }
    e.neutral = (blow_off.armed ? static_cast<std::int32_t>(blow_off.step) : object.gear) == 0 ? 1 : 0;

    if ((flags & set_words::crackles) != 0) {
        TimedSlot& crackle = e.slots[crackle_slot];
        // Pressing the throttle ends the crackling and allows one new pop at the next lift-off.
        if (direction == rising) {
            crackle.trigger = 0;
            crackle.playing = 0;
            crackle.volume = 0;
            e.crackle_count = 0;
            e.lift_off_seen = 0;
        } else {
            // The counter runs only while the throttle is at 240 or less; above that the second
            // test is not evaluated.
            if (e.throttle <= 240 && --e.crackle_count < 0) {
                // Higher revs mean longer waits: at 6000 revs the count is 7 + 1 plus 0 to 3 from
                // the clock. Each crackle is 8 louder than the last, reaching 32 at the fourth.
                e.crackle_count = static_cast<std::int32_t>(now & 3) + (std::max(e.revs - 2000, 0) >> 9) + 1;
                crackle.trigger = 1;
                crackle.volume = std::min(crackle.volume + 8, 32);
            }
            if (direction == falling && gap < -20 && e.lift_off_seen == 0) {
                if (e.revs > 3999) {
                    // The masked bits of the flags word are themselves the sample number of the
                    // pop.
                    e.slots[pop_slot].sound = flags & set_words::pop_sound;
                    e.slots[pop_slot].trigger = 1;
                }
                // Set also when the revs were too low for a pop, so a lift-off is judged once
                // only.
                e.lift_off_seen = 1;
            }
        }
    }
    if (e.gear_settle != 0) --e.gear_settle;
    return blow_off;
}

}  // namespace

// Copies back just the fields and slots that differ between the two states; the rest of the object
// is not written.
void car_engine_state(RaceSoundObject& object, const EngineState& old_state, const EngineState& new_state) {
#define ZELK_ENGINE_STATE_WRITE(type, name, initial) \
    if (new_state.name != old_state.name) object.name = new_state.name;
    ZELK_ENGINE_STATE_FIELDS(ZELK_ENGINE_STATE_WRITE)
#undef ZELK_ENGINE_STATE_WRITE
    for (std::size_t k = 0; k < new_state.slots.size(); ++k)
        if (new_state.slots[k] != old_state.slots[k]) object.slots[k] = new_state.slots[k];
}

// Voices 0 and 1 lie directly at the base, and later ones in pairs 208 samples apart: voice 2
// gives base + 461, 3 gives base + 462 and 4 gives base + 669. The voice must not be negative.
std::uint32_t voice_sample(std::uint32_t base, std::int32_t voice) {
    const std::uint32_t v = static_cast<std::uint32_t>(voice);
    const std::uint32_t offset = voice < 2 ? v : (v & 1) + (v >> 1) * 208 + 253;
    return base + offset;
}

LayerFigures layer_figures(const EngineLayer& layer, float revs_factor, float level, float fraction, bool full) {
    using namespace layer_words;
    LayerFigures figures;
    // Linear from the low value: with a span of 20000 and a low of 8000, a factor of 0.5 gives
    // 18000. The volume follows the same rule with its own level, and the fraction applies only
    // when the engine is not at full volume.
    figures.rate = (Value(revs_factor) * Value(word_f32(layer[rate_span])) + Value(word_f32(layer[rate_low]))).f32();
    Value volume = Value(level) * Value(word_f32(layer[volume_span])) + Value(word_f32(layer[volume_low]));
    if (!full) volume = volume * Value(fraction);
    figures.volume = volume.f32();
    return figures;
}

Status revs_sound(const EngineLayer& layer, std::uint32_t sample, RaceSoundObject& object, int index, float level,
                  SoundStep& step) {
    if (object.engine_mode != 1 && object.engine_mode != 2) {
        send_stop(step.shared, sample);
        return ok();
    }
    const LayerFigures figures =
        layer_figures(layer, object.revs_factor, level, engine_volume_fraction, object.engine_full_volume != 0);
    PlacedSound& placed = step.sounds.placed;
    std::array<float, 3> point{};
    for (std::size_t k = 0; k < 3; ++k) {
        const Value offset = Value(object.layer_offset[k]);
        // Layer 0 sits at the position plus the offset and layer 1 at the position minus it, on
        // opposite sides of the car's point.
        point[k] = (index == 0 ? Value(object.position[k]) + offset : Value(object.position[k]) - offset).f32();
    }
    place_at(placed, point);
    placed.sound = sample;
    placed.rate = figures.rate;
    placed.volume = figures.volume;
    return play_placed_sound(placed, step.shared);
}

Status speed_sound(std::uint32_t number, SoundStep& step) {
    race::RaceSounds& sounds = step.sounds;
    if (number >= 8) return Error::bad_input("a car's sound object past 7");
    auto object = sounds.objects[number].write();
    if (object->car_kind >= race::car_kind_count) return Error::bad_input("a sound kind past the 36 of the table");
    const std::uint32_t set = sounds.kind_to_set[object->car_kind];
    if (set >= race::sound_kind_count) return Error::bad_input("a sound table's entry off its piece");
    const auto& record = sounds.car_sound_sets[set];
    const std::uint32_t now = step.now();

    {
        // The step works on a copy, so a refused revs quotient leaves the object as it was.
        const EngineState old_state = *object;
        EngineState state = old_state;
        ZELK_TRY(carry_revs(state, now, step.replay_hold));
        car_engine_state(*object, old_state, state);
    }
    const float revs_low = word_f32(record[set_words::revs_low]);
    object->revs_factor = ((Value(object->revs) - Value(revs_low)) * Value(word_f32(record[set_words::revs_scale]))).f32();
    // Taken from the throttle target, not from the smoothed throttle: a target of 128 gives 0.5.
    object->throttle_factor = (Value(object->throttle_target) / Value(256.0)).f32();
    object->speed_factor = (Value(std::fabs(object->speed)) * Value(speed_scale)).f32();

    BlowOff blow_off;
    {
        const EngineState old_state = *object;
        EngineState state = old_state;
        blow_off = step_engine(state, *object, record[set_words::engine_flags], now);
        car_engine_state(*object, old_state, state);
    }
    if (blow_off.armed) {
        // Steps 0 to 15 spread the pitch from 0.75 to about 1.0. It stays in the object until the
        // next blow-off is armed.
        object->blow_off_pitch = (Value(0.75f) + Value(static_cast<std::int32_t>(blow_off.step)) * Value(0.016666668f)).f32();
        step.scratch_float = 0.75f;
    }

    const auto& p = object->position;
    const float d = x87::sqrt(Value(p[0]) * Value(p[0]) + (Value(p[1]) * Value(p[1]) + Value(p[2]) * Value(p[2]))).f32();
    // Needs the distance of the previous step, so it comes before that is overwritten. Closing
    // from 100 to 99 at 50 steps per second gives 50; a car moving away gives a negative speed.
    object->approach_speed = ((Value(object->distance) - Value(d)) * Value(sounds.race_clock.steps_per_second)).f32();
    object->distance = d;
    const Value toward = (Value(object->approach_speed) + Value(speed_of_sound)) * Value(speed_of_sound_reciprocal);
    // Moves only part of the way to the new factor each step, so the pitch does not jump with a
    // sudden change in speed.
    object->doppler = (Value(object->doppler) + (toward - Value(object->doppler)) * Value(doppler_smoothing)).f32();
    // Held at 1 up to a distance of 1, which also avoids dividing by 0; at 20 it is 0.05.
    object->attenuation = d > 1.0f ? (Value(1.0) / Value(d)).f32() : 1.0f;
    // Both factors must be in place before the first play below, as they scale each sound of this
    // car.
    sounds.placed.rate_factor = object->doppler;
    sounds.placed.volume_factor = object->attenuation;

    const std::int32_t voice = object->car_voice;
    if (voice < 0) {
        const EngineLayer& shared_layer = sounds.shared_engine_layer;
        const std::uint32_t sample = shared_layer[layer_words::base] + (static_cast<std::uint32_t>(voice) & 1);
        ZELK_TRY(revs_sound(shared_layer, sample, *object, 0, object->revs_factor, step));
    } else {
        const EngineLayer first = layer_of(record, 0), second = layer_of(record, 1), speed_layer = layer_of(record, 2);
        ZELK_TRY(revs_sound(first, voice_sample(first[0], voice), *object, 0, object->revs_factor, step));
        ZELK_TRY(revs_sound(second, voice_sample(second[0], voice), *object, 1, object->throttle_factor, step));
        const std::uint32_t sample = voice_sample(speed_layer[0], voice);
        if (object->engine_mode == 2 && object->neutral == 0 && object->gear_settle == 0 && object->effects_flag != 1) {
            const LayerFigures figures = layer_figures(speed_layer, object->speed_factor, object->speed_factor,
                                                       speed_layer_boost, object->engine_full_volume != 0);
            PlacedSound& placed = sounds.placed;
            place_at(placed, object->position);
            placed.sound = sample;
            placed.rate = figures.rate;
            placed.volume = figures.volume;
            ZELK_TRY(play_placed_sound(placed, step.shared));
        } else {
            // Sent on every step in which the layer may not sound, so a voice left from an earlier
            // step is silenced.
            send_stop(step.shared, sample);
        }
    }
    ZELK_TRY(surface_sounds(*object, step));
    ZELK_TRY(car_slot_sounds(*object, step));
    ZELK_TRY(car_hit_sound(*object, step));
    ZELK_TRY(car_cue_sound(*object, step));
    // Runs for cars on a shared voice too, unlike the slot sounds, which return at once for them.
    return car_gear_sounds(*object, step);
}

}  // namespace zelk::sound

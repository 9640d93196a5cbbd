/*
 * Plays a car's one-shot sounds through the race's single placed sound. Timed slots remember when
 * their sound ends, while hits and cues are requests used up by one play. Position, rate and
 * volume are overwritten for each sound, so every path sets them before playing; the rate and
 * volume factors must already belong to this car.
 */
#include "sound/car/slot_sounds.hpp"

#include <bit>

#include "sound/car/placed_sound.hpp"
#include "sound/car/sample_play.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::sound {

namespace {

constexpr std::uint32_t restarting_sample = 233;

// Hits and cues differ only at low volume. A hit below 4 is dropped, and a cue at 0 stops the
// sample's voice; both count as handled.
Status play_request(RequestedSound& request, PlacedSound& placed, SoundStep& step, bool stop_at_zero) {
    if (request.requested != 1) return ok();
    const SamplePlay play = ZELK_TRY(sample_play(step.shared, request.sample, request.volume, own_value));
    // Cleared only after the sample was accepted, so a refused one stays requested.
    request.requested = 0;
    if (stop_at_zero && play.volume == 0) {
        send_stop(step.shared, request.sample);
        return ok();
    }
    if (!stop_at_zero && play.volume < 4) return ok();  // too quiet a knock to be heard
    place_at(placed, request.position);
    placed.sound = request.sample;
    placed.volume = static_cast<float>(play.volume);
    placed.rate = static_cast<float>(play.rate);
    return play_placed_sound(placed, step.shared);
}

}  // namespace

void place_at(PlacedSound& placed, const std::array<float, 3>& point) {
    placed.x = point[0];
    placed.y = point[1];
    placed.z = point[2];
}

Status play_timed_slot(TimedSlot& slot, PlacedSound& placed, SoundStep& step) {
    const std::uint32_t now = step.now();
    // A sound of 500 ms started at 1000 ends at 1500: a trigger at 1400 is ignored, one at 1500
    // plays.
    const bool playing = (slot.playing & 1) != 0 && before(now, static_cast<std::uint32_t>(slot.end_time));
    const bool play = (slot.trigger & 1) != 0 && (!playing || slot.sound == restarting_sample);
    slot.trigger = 0;
    if (!play) {
        if (!playing) slot.playing = 0;
        return ok();
    }
    const SamplePlay figures = ZELK_TRY(sample_play(step.shared, slot.sound, slot.volume, slot.rate));
    // Measured at the slot's rate, before the placed sound's rate factor is applied, so the
    // Doppler shift does not move the end time.
    const std::uint32_t length = ZELK_TRY(audio::sound_length_ms(figures.loaded, figures.rate));
    slot.end_time = static_cast<std::int32_t>(now + length);
    slot.playing = 1;
    placed.sound = slot.sound;
    placed.rate = static_cast<float>(figures.rate);
    placed.volume = static_cast<float>(figures.volume);
    return play_placed_sound(placed, step.shared);
}

Status car_slot_sounds(RaceSoundObject& object, SoundStep& step) {
    if (object.car_voice < 0) return ok();  // the shared voices have no slot sounds
    PlacedSound& placed = step.sounds.placed;
    place_at(placed, object.position);
    static constexpr std::size_t all[] = {1, 0, 2, 3, 9, 4};
    static constexpr std::size_t near_group[] = {9, 4};
    // At full engine volume only slots 9 and 4 are played from this list, and the other four keep
    // their triggers.
    const std::span<const std::size_t> order =
        object.engine_full_volume == 1 ? std::span<const std::size_t>(near_group) : std::span<const std::size_t>(all);
    for (std::size_t k : order) ZELK_TRY(play_timed_slot(object.slots[k], placed, step));
    // The last slot sounds from another point of the car, which leaves the shared record there;
    // later sounds must place it again.
    place_at(placed, object.second_point);
    return play_timed_slot(object.slots[second_point_slot], placed, step);
}

Status car_hit_sound(RaceSoundObject& object, SoundStep& step) {
    return play_request(object.hit, step.sounds.placed, step, false);
}

Status car_cue_sound(RaceSoundObject& object, SoundStep& step) {
    return play_request(object.cue, step.sounds.placed, step, true);
}

Status car_gear_sounds(RaceSoundObject& object, SoundStep& step) {
    using x87::Value;
    PlacedSound& placed = step.sounds.placed;
    std::array<float, 3> second_layer{};
    // The same point revs_sound uses for the second engine layer.
    for (std::size_t k = 0; k < 3; ++k) second_layer[k] = (Value(object.position[k]) - Value(object.layer_offset[k])).f32();
    place_at(placed, second_layer);
    ZELK_TRY(play_timed_slot(object.slots[pop_slot], placed, step));
    ZELK_TRY(play_timed_slot(object.slots[crackle_slot], placed, step));
    const float kept = placed.rate_factor;
    placed.rate_factor = (Value(kept) * Value(object.blow_off_pitch)).f32();
    const Status blow_off = play_timed_slot(object.slots[blow_off_slot], placed, step);
    // The factor is restored before the status is returned; an early return would leave the
    // blow-off pitch on the shared record.
    placed.rate_factor = kept;
    return blow_off;
}

}  // namespace zelk::sound

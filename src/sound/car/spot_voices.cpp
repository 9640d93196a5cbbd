/*
 * Keeps a fixed set of voices bound to spot ids from step to step and sends their starts, updates
 * and stops. play_spot_voices runs the stages on a local copy and writes it back to the shared
 * state between them. The present mark carries the decisions: matching sets it, the selection
 * stages clear it for voices that lose, and the playing loop clears it again for the next step.
 * Distances come before selection, which compares them, and pauses come after it, so that a voice
 * left out draws no random number.
 */
#include "sound/car/spot_voices.hpp"
#include "zelk/base/math/random.hpp"

#include <algorithm>
#include <optional>

#include "sound/car/placed_sound.hpp"
#include "sound/car/sample_play.hpp"
#include "sound/car/speed_sound.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::sound {

using x87::Value;

// The spot's kind is the index, and the pauses are in milliseconds, as they are added to a sound's
// length. The upper bound is not reached: kind 1 pauses 1000 to 4999.
const std::array<SpotKind, 22> spot_kinds = {{
    {0, 0, 0, 0},        {433, 0, 1000, 5000}, {434, 0, 0, 3000},    {435, 0, 2000, 6000}, {436, 0, 500, 3000},
    {437, 0, 2000, 6000}, {438, 0, 1000, 4000}, {439, 0, 0, 0},       {441, 0, 1000, 5000}, {442, 0, 1000, 4000},
    {443, 0, 0, 0},       {432, 0, 0, 0},       {0, 0, 4000, 8000},   {445, 0, 0, 0},       {446, 0, 0, 3000},
    {447, 0, 0, 0},       {448, 0, 1000, 5000}, {449, 0, 0, 0},       {450, 0, 0, 0},       {451, 1, 0, 5000},
    {440, 0, 0, 0},       {444, 0, 0, 0},
}};

namespace {

using Voices = std::array<SpotVoice, spot_voice_count>;

// Thousandths as an integer, so two spots closer together than that can tie.
std::int32_t rounded_distance(const SpotVoice& voice) {
    return (Value(voice.distance) * Value(1000.0f)).i32();
}

bool sounds_sample(const SpotVoice& voice, std::int32_t sample) {
    return voice.present != 0 && voice.has_sound == 1 && voice.sample == sample;
}

// Binds each shared spot to the voice holding its id, or else to a free one. A voice already bound
// keeps its kind, plays and playing state, and just its position and mark are refreshed. It relies
// on present being zero for all voices on entry.
Status match_spot_voices(race::RaceSounds& sounds, Voices& voices) {
    if (sounds.spot_count > shared_spot_limit) return Error::bad_input("more than 36 shared spots");
    for (std::uint32_t s = 0; s < sounds.spot_count; ++s) {
        const SharedSpot& spot = sounds.spots[s];
        // The range keeps the table index and the shift below valid. A skipped spot leaves its
        // voice unmarked, so drop_lost_voices frees it.
        if (spot.kind < 1 || spot.kind > 21) continue;
        auto found = std::find_if(voices.begin(), voices.end(), [&](const SpotVoice& v) { return v.id == spot.id; });
        if (found == voices.end()) {
            found = std::find_if(voices.begin(), voices.end(), [](const SpotVoice& v) { return v.id == free_spot_id; });
            if (found == voices.end()) continue;  // every voice is taken: the spot is not heard
            const SpotKind& kind = spot_kinds[static_cast<std::size_t>(spot.kind)];
            found->id = spot.id;
            // The voice's distance is still that of its former spot; this mark keeps the first
            // Doppler factor from being taken from it.
            found->is_new = 1;
            found->has_sound = kind.sample != 0 ? 1 : 0;
            found->sample = kind.sample;
            found->kind = static_cast<std::uint32_t>(spot.kind);
            found->kind_bit = 1u << spot.kind;
            found->plays = 0;
            found->due = 0;
            found->playing = 0;
        }
        found->position = {spot.xy[0], spot.xy[1], Value(spot.z).f32()};
        found->present = 1;
    }
    return ok();
}

// Must follow the matching, when an unmarked voice means that its spot is gone. The stop goes out
// before the id is freed, since the voice may next be bound to another sample.
void drop_lost_voices(SoundStep& step, Voices& voices) {
    for (SpotVoice& voice : voices) {
        if (voice.present != 0) continue;
        if (voice.playing != 0 && voice.has_sound == 1) send_stop(step.shared, static_cast<std::uint32_t>(voice.sample));
        voice.id = free_spot_id;
        voice.has_sound = 0;
    }
}

void spot_voice_distances(SoundStep& step, Voices& voices) {
    const float steps_per_second = step.sounds.race_clock.steps_per_second;
    for (SpotVoice& voice : voices) {
        if (voice.present == 0) continue;
        const auto& p = voice.position;
        const float d = x87::sqrt(Value(p[0]) * Value(p[0]) + (Value(p[1]) * Value(p[1]) + Value(p[2]) * Value(p[2]))).f32();
        // Positive while the spot comes nearer, as the stored distance is still the one of the
        // step before.
        voice.approach_speed = ((Value(voice.distance) - Value(d)) * Value(steps_per_second)).f32();
        if (voice.is_new != 0) {
            voice.doppler = 1.0f;
        } else {
            // Just a tenth of the shift is applied. From 50 to 49 at 60 steps a second the
            // approach is 60, the full factor about 1.178 and the voice's factor about 1.018.
            const Value full = (Value(voice.approach_speed) + Value(speed_of_sound)) * Value(speed_of_sound_reciprocal);
            voice.doppler = (Value(1.0) + (full - Value(1.0)) * Value(doppler_smoothing)).f32();
        }
        // One over the distance, so 4 gives 0.25; within 1 it stays at full, which also avoids
        // dividing by zero.
        voice.attenuation = d > 1.0f ? (Value(1.0) / Value(d)).f32() : 1.0f;
        voice.distance = d;
        voice.is_new = 0;
    }
}

// The nearest voice of a line of spots moves to the point of the line nearest the listener.
void merge_spot_voices(SoundStep& step, Voices& voices) {
    for (std::int32_t sample : line_sounds) {
        Nearest<std::int32_t> nearest;
        for (std::size_t k = 0; k < voices.size(); ++k) {
            if (!sounds_sample(voices[k], sample)) continue;
            const std::int32_t distance = rounded_distance(voices[k]);
            step.scratch_float = static_cast<float>(distance);
            nearest.offer(k, distance);
            // All voices of the line are taken out and the nearest is put back below. Clearing
            // playing sends no stop, and makes the nearest take the start path of play_voice in
            // each step, renewing its end time.
            voices[k].present = 0;
            voices[k].playing = 0;
        }
        if (!nearest.first) continue;
        SpotVoice& a = voices[*nearest.first];
        a.present = 1;
        a.due = 1;
        if (!nearest.second) continue;
        const SpotVoice& b = voices[*nearest.second];
        const Value dx = Value(a.position[0]) - Value(b.position[0]);
        const Value dz = Value(a.position[2]) - Value(b.position[2]);
        // The listener is the origin, and the line is projected in x and z alone. With a at (-1,
        // 2) and b at (3, 2), dx is -4, the squared length 16 and t 4 / 16 = 0.25, which moves a
        // to (0, 2).
        const Value length = dx * dx + dz * dz;
        Value t = 0.0;
        // Two spots with the same x and z have no direction; t stays 0 and the voice stays where
        // it is.
        if (length.f64() != 0.0) t = (Value(a.position[0]) * dx + Value(a.position[2]) * dz) / length;
        // Keeps the point between the two spots rather than on the line's extension.
        t = std::clamp(t.f64(), 0.0, 1.0);
        std::array<float, 3> moved{};
        for (std::size_t axis = 0; axis < 3; ++axis)
            moved[axis] =
                (Value(a.position[axis]) + (Value(b.position[axis]) - Value(a.position[axis])) * t).f32();
        // Just the position moves; attenuation and Doppler factor stay those of the spot itself.
        a.position = moved;
    }
}

void pick_one_voices(SoundStep& step, Voices& voices) {
    for (std::int32_t sample : pick_one_sounds) {
        Nearest<std::int32_t> nearest;
        std::size_t found = 0;
        bool one_plays = false;
        for (std::size_t k = 0; k < voices.size(); ++k) {
            if (!sounds_sample(voices[k], sample)) continue;
            // A sound under way is not replaced by a new draw. Waiting voices after it in the
            // array are left to one_voice_a_kind.
            if (voices[k].playing != 0) {
                one_plays = true;
                break;
            }
            const std::int32_t distance = rounded_distance(voices[k]);
            step.scratch_float = static_cast<float>(distance);
            nearest.offer(k, distance);
            voices[k].present = 0;
            ++found;
        }
        if (one_plays || found < 2) continue;
        const std::uint32_t x = math::advance_random_word(step.random_word);
        // An odd word takes the nearest, an even one the second nearest.
        voices[(x & 1) != 0 ? *nearest.first : *nearest.second].present = 1;
    }
}

// Playing voices claim their kinds first, so a waiting voice earlier in the array cannot displace
// one. Among waiting voices of a kind the first in the array wins.
void one_voice_a_kind(Voices& voices) {
    std::uint32_t taken = 0;
    for (const SpotVoice& voice : voices)
        if (voice.present != 0 && voice.playing != 0) taken |= voice.kind_bit;
    for (SpotVoice& voice : voices) {
        if (voice.present == 0 || voice.playing != 0) continue;
        if ((taken & voice.kind_bit) != 0) voice.present = 0;
        else taken |= voice.kind_bit;
    }
}

Status decide_pauses(SoundStep& step, Voices& voices) {
    // Checked for all voices before the first change, so a bad kind fails without using up random
    // numbers or plays.
    for (const SpotVoice& voice : voices)
        if (voice.present != 0 && voice.playing == 0 && (voice.kind < 1 || voice.kind > 21))
            return Error::bad_input("a waiting spot voice of a kind past the table");
    for (SpotVoice& voice : voices) {
        if (voice.present == 0 || voice.playing != 0) continue;
        const SpotKind& kind = spot_kinds[voice.kind];
        voice.pause = kind.pause_min;
        if (kind.pause_min != kind.pause_max) {
            const std::uint32_t range = static_cast<std::uint32_t>(kind.pause_max - kind.pause_min);
            // With kind 4 (500 to 3000) the range is 2500, and a random word of 7000 gives 500 +
            // 2000 = 2500. This comes before the limit on plays, so a voice that has used up its
            // plays still advances the random word.
            voice.pause = kind.pause_min + static_cast<std::int32_t>(math::advance_random_word(step.random_word) % range);
        }
        // A spent voice is neither due nor playing, so play_voice sends nothing for it; its count
        // restarts when a voice is newly bound to the spot.
        if (kind.max_plays != 0 && voice.plays >= kind.max_plays) continue;
        if (kind.max_plays != 0) ++voice.plays;
        voice.due = 1;
    }
    return ok();
}

Status play_voice(SoundStep& step, SpotVoice& voice) {
    const std::uint32_t now = step.now();
    PlacedSound& placed = step.sounds.placed;
    placed.sound = voice.has_sound == 1 ? static_cast<std::uint32_t>(voice.sample) : static_cast<std::uint32_t>(-2);
    if (voice.due != 0) {
        voice.due = 0;
        if (voice.has_sound != 1) return Error::bad_input("a heard spot voice without a sound");
        const auto sample = static_cast<std::uint32_t>(voice.sample);
        const SamplePlay play = ZELK_TRY(sample_play(step.shared, sample, own_value, own_value));
        const std::uint32_t length = ZELK_TRY(audio::sound_length_ms(play.loaded, play.rate));
        // The pause is part of the playing time: now 10000, length 1200 and pause 2500 give 13700.
        // Until then the voice holds its kind and cannot become due again.
        voice.end_time = static_cast<std::int32_t>(now + length + static_cast<std::uint32_t>(voice.pause));
        voice.playing = 1;
        voice.rate = static_cast<float>(play.rate);
        voice.volume = static_cast<float>(play.volume);
    } else if (voice.playing != 0) {
        if (voice.has_sound != 1) return Error::bad_input("a heard spot voice without a sound");
        if (voice.sample < 0 || voice.sample >= static_cast<std::int32_t>(audio::record_count))
            return Error::bad_input("a sound past the sample records");
        // The top bit marks updates of a voice under way, for samples whose row kind is not 1; a
        // start sends the bare number.
        if (audio::sample_row(static_cast<std::size_t>(voice.sample)).kind != 1) placed.sound |= 0x80000000u;
    } else {
        return ok();
    }
    placed.volume = voice.volume;
    placed.rate = voice.rate;
    placed.rate_factor = voice.doppler;
    placed.volume_factor = voice.attenuation;
    placed.x = voice.position[0];
    placed.y = voice.position[1];
    placed.z = voice.position[2];
    ZELK_TRY(play_placed_sound(placed, step.shared));
    // Clearing playing here lets decide_pauses make the voice due again in the next step.
    if (!before(now, static_cast<std::uint32_t>(voice.end_time))) {
        send_stop(step.shared, static_cast<std::uint32_t>(voice.sample));
        voice.playing = 0;
    }
    return ok();
}

}  // namespace

Status play_spot_voices(SoundStep& step) {
    race::RaceSounds& sounds = step.sounds;
    Voices voices = sounds.spot_voices;
    ZELK_TRY(match_spot_voices(sounds, voices));
    // Reached after a successful match, so a failed one leaves the shared voices as they were.
    sounds.spot_voices = voices;
    drop_lost_voices(step, voices);
    sounds.spot_voices = voices;
    spot_voice_distances(step, voices);
    merge_spot_voices(step, voices);
    pick_one_voices(step, voices);
    one_voice_a_kind(voices);
    sounds.spot_voices = voices;
    ZELK_TRY(decide_pauses(step, voices));
    sounds.spot_voices = voices;
    for (SpotVoice& voice : voices) {
        if (voice.present == 0) continue;
        voice.present = 0;
        const Status played = play_voice(step, voice);
        // Stored before the status is looked at, so that the changes of a voice that failed are
        // kept too.
        sounds.spot_voices = voices;
        ZELK_TRY(played);
    }
    return ok();
}

}  // namespace zelk::sound

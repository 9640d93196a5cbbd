/*
 * Sends the sounds that stage flags, a timer and two levels ask for in one step. Each flag is
 * cleared as it is read, so a request made while sounds are held is dropped, not postponed. The
 * delayed sound goes through a timed slot, while the others are sent directly as commands.
 */
#include "sound/car/stage_sounds.hpp"
#include "zelk/base/math/random.hpp"

#include "sound/car/placed_sound.hpp"
#include "sound/car/slot_sounds.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::sound {

using x87::Value;

namespace {

// The first flag of each group counts when it is non-zero, the others only when exactly 1.
bool flag_counts(std::size_t k, std::uint8_t flag) {
    return k == 0 ? flag != 0 : flag == 1;
}

Status delayed_stage_sound(SoundStep& step) {
    StageSounds& stage = step.sounds.stage;
    const std::uint32_t now = step.now();
    if (stage.start != 0) {
        stage.due_time = static_cast<std::int32_t>(now + static_cast<std::uint32_t>(stage.delay));
        // A start during a wait replaces the due time, so the delay begins anew. With now 2000 and
        // a delay of 500 the sound is due at 2500.
        stage.start = 0;
        stage.waiting = before(now, static_cast<std::uint32_t>(stage.due_time)) ? 1 : 0;
        if (stage.waiting == 0) stage.delayed.trigger |= 1;
    } else if (stage.waiting != 0 && !before(now, static_cast<std::uint32_t>(stage.due_time))) {
        stage.waiting = 0;
        stage.delayed.trigger |= 1;
    }
    // Once the wait is over, the slot is served in each step, with or without a new trigger.
    if (stage.waiting != 0) return ok();
    place_at(step.sounds.placed, stage.delayed_position);
    return play_timed_slot(stage.delayed, step.sounds.placed, step);
}

}  // namespace

// Separate bits of x feed each figure: 0 to 4 the volume (33 to 64), 5 to 13 the pitch, 14 to 22
// the pan.
audio::AudioCommand random_stage_sound(std::uint32_t sample, std::uint32_t x, std::int32_t base_rate) {
    namespace f = audio::play_fields;
    audio::AudioCommand command = audio::command_of(audio::CommandKind::PlaySample);
    command.set_i32(f::volume, static_cast<std::int32_t>(x & 31) + 33);
    const std::int32_t pan_steps = static_cast<std::int32_t>((x >> 14) & 511) - 256;
    command.set_u32(f::pan_given, 1);
    // The pan value (-2.56 .. 2.55) is truncated toward zero.
    command.set_i32(f::pan, math::saturating_i32((Value(pan_steps) * Value(0.01)).f64()));
    const std::int32_t pitch = static_cast<std::int32_t>((x >> 5) & 511) - 256;
    command.set_u32(f::rate_choice, 2);
    // The pitch runs from -256 to 255 in 4096ths, about a sixteenth either way. The shift rounds
    // down: for a base of 22050, pitch -256 gives 22050 - 1379 = 20671.
    command.set_i32(f::rate, base_rate + ((pitch * base_rate) >> 12));
    command.store<std::int16_t>(f::sample, static_cast<std::int16_t>(sample));
    return command;
}

Status stage_sounds(SoundStep& step) {
    race::RaceSounds& sounds = step.sounds;
    StageSounds& stage = sounds.stage;
    const bool held = sounds_held(step.shared);
    // The placed sound is shared with the spot voices, which leave their own Doppler factor and
    // attenuation in it.
    sounds.placed.rate_factor = 1.0f;
    sounds.placed.volume_factor = 1.0f;

    for (std::size_t k = 0; k < stage.stage_flags.size(); ++k) {
        const std::uint8_t flag = stage.stage_flags[k];
        stage.stage_flags[k] = 0;
        if (flag_counts(k, flag) && !held)
            audio::send_audio_command(step.shared, audio::play_sample(static_cast<std::int16_t>(stage_flag_samples[k])));
    }
    ZELK_TRY(delayed_stage_sound(step));

    if (!held) {
        // Sent in every step that is not held, with no flag; the first level is halved, so 100
        // plays at 50.
        audio::send_audio_command(step.shared, audio::play_sample(static_cast<std::int16_t>(duel_samples[0]),
                                                                  stage.duel_level_a >> 1));
        audio::send_audio_command(step.shared,
                                  audio::play_sample(static_cast<std::int16_t>(duel_samples[1]), stage.duel_level_b));
    }

    for (std::size_t k = 0; k < stage.random_flags.size(); ++k) {
        const std::uint8_t flag = stage.random_flags[k];
        stage.random_flags[k] = 0;
        if (!flag_counts(k, flag)) continue;
        // Drawn before the held test, so holding the sounds does not change the random sequence.
        const std::uint32_t x = math::advance_random_word(step.random_word);
        // The top nine bits, which the command does not use, give 0 to 5.11.
        step.scratch_float = (Value(static_cast<std::int32_t>(x >> 23)) * Value(0.01)).f32();
        if (!held) {
            const auto base_rate = static_cast<std::int32_t>(step.shared.device.audiobasefreq.load());
            audio::send_audio_command(step.shared, random_stage_sound(random_flag_samples[k], x, base_rate));
        }
    }
    return ok();
}

}  // namespace zelk::sound

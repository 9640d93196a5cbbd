/*
 * Works out how a sound reaches the listener and sends it as a single play command.
 * play_placed_sound fills in the record step by step and sends from the finished figures;
 * send_stop silences a sample through the same kind of command. Both send nothing while the race's
 * sounds are held.
 */
#include "sound/car/placed_sound.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "audio/sample_table.hpp"
#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::sound {

using x87::Value;

bool sounds_held(const audio::AudioShared& shared) {
    return shared.device.race_sounds_held.load() != 0;
}

Status play_placed_sound(PlacedSound& placed, audio::AudioShared& shared) {
    if ((placed.sound & no_sound_bit) != 0) return ok();
    // Leaves out the flag in bit 31, which is passed on below as update_only.
    const std::uint32_t sample = placed.sound & 0x7FFF;
    if (sample > last_sample) return Error::bad_input("a sound past the sample records");

    const Value loudness = audio::sample_row(sample).loudness;
    const Value v = loudness * Value(placed.volume) * Value(placed.volume_factor);
    // Below 1, not a number or past the 32-bit range: silent.
    placed.volume_sent = v.f64() >= 1.0 ? std::clamp(v.i32(), 0, 64) : 0;

    const double angle = fdlibm::atan2(placed.z, placed.x);
    placed.angle = Value(angle).f32();
    // The pan falls evenly with the angle from the x axis: 64 along +x, 0 on the z axis, about -64
    // along -x.
    placed.pan = (Value(pan_centre) - Value(std::fabs(angle)) * Value(pan_slope)).i32();
    // At the origin the angle is 0, which would give 64; an x of 0 is sent as 0 instead.
    std::int32_t pan = placed.x == 0.0f ? 0 : placed.pan;
    const bool behind = std::signbit(placed.angle);
    if ((shared.device.flags.load() & audio::modes::invert_right) != 0 && behind) pan ^= 0xFF00;

    placed.rate_sent = (Value(placed.rate) * Value(placed.rate_factor)).i32();
    // The record is already complete here, so its figures are kept up to date during a hold.
    if (sounds_held(shared)) return ok();

    audio::AudioCommand command = audio::command_of(audio::CommandKind::PlaySample);
    namespace f = audio::play_fields;
    command.set_i32(f::volume, placed.volume_sent);
    command.set_u32(f::pan_given, pan != own_value ? 1 : 0);
    command.set_i32(f::pan, pan);
    const std::int32_t rate = placed.rate_sent;
    // The two marker values are compared after scaling by the rate factor, on the number that is
    // really sent.
    command.set_u32(f::rate_choice, rate == own_value ? 0 : rate == own_loaded_rate ? 1 : 2);
    command.set_i32(f::rate, rate);
    command.store<std::int16_t>(f::sample, static_cast<std::int16_t>(placed.sound & 0xFFFF));
    command.set_u8(f::update_only, static_cast<std::uint8_t>(placed.sound >> 31));
    audio::send_audio_command(shared, command);
    return ok();
}

audio::AudioCommand stop_command(std::uint32_t sample) {
    // Only the low 16 bits of the word go into the command, so an update flag in bit 31 is not
    // carried along.
    audio::AudioCommand command = audio::command_of(audio::CommandKind::PlaySample);
    namespace f = audio::play_fields;
    command.set_i32(f::volume, 0);
    command.set_u32(f::pan_given, 1);
    command.set_i32(f::pan, 0);
    command.set_u32(f::rate_choice, 2);
    command.set_i32(f::rate, 0);
    command.store<std::int16_t>(f::sample, static_cast<std::int16_t>(sample & 0xFFFF));
    return command;
}

void send_stop(audio::AudioShared& shared, std::uint32_t sound_word) {
    if (sounds_held(shared) || (sound_word & no_sound_bit) != 0) return;
    audio::send_audio_command(shared, stop_command(sound_word));
}

}  // namespace zelk::sound

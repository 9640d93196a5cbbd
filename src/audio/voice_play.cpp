// Choosing, starting, changing and stopping voices, and their channels and buffers.
#include <algorithm>

#include "audio/sample_table.hpp"
#include "audio/thread_state.hpp"
#include "audio/voices.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {

// Only chooses and changes nothing: the answer names a voice with a new channel, a voice with one
// to steal from, or, left at its default, no voice. The new voice's priority must already be set,
// as stealing compares it.
Result<TakenVoice> take_voice(AudioThreadState& state, std::uint32_t first_voice) {
    TakenVoice taken;
    std::uint32_t id = first_voice;
    // The walk follows the sample's own chain of voices to the first free one; the count ends it
    // even if the chain loops.
    for (std::uint32_t walked = 0; id != 0 && walked <= VOICES; ++walked) {
        if (id > VOICES) host_hooks::report_refused(voices_area, "a voice id past the pool");
        if (voice_at(state, id).state == VoiceState::Free) break;
        id = voice_at(state, id).next_of_sample;
    }
    if (id == 0 || voice_at(state, id).state != VoiceState::Free) return taken;
    VoicePool& pool = state.pool;
    if (state.device.busy_channels.load() < pool.channel_limit) {
        for (std::uint32_t channel = 1; channel <= pool.channel_limit; ++channel) {
            if (channel > mixer_channels) host_hooks::report_refused(voices_area, "a mixer channel id past the channels");
            if (channel_at(state, channel).in_use != 1) {
                taken = {TakenVoice::Kind::NewChannel, id, channel, 0, 0};
                return taken;
            }
        }
        return taken;
    }
    if (pool.playing == 0) return Error::bad_input("no channel left and no voice playing");
    std::uint32_t lowest = 0, lowest_before = 0, before = 0;
    std::uint32_t walked = 0;
    // The predecessor is remembered with the lowest voice because the list is linked one way, and
    // stop_voice needs it to unlink.
    for (std::uint32_t at = pool.playing; at != 0; before = at, at = voice_at(state, at).next) {
        if (++walked > VOICES + 1) return Error::bad_input("a playing list without its end");
        // The strict comparison keeps the first of equals, which is the latest started, as
        // start_voice adds at the head.
        if (lowest == 0 || voice_at(state, at).priority < voice_at(state, lowest).priority) {
            lowest = at;
            lowest_before = before;
        }
    }
    // Only a strictly higher priority steals. Against playing priorities 5, 3 and 3, a new voice
    // of 3 is turned away, while one of 4 takes the first 3.
    if (voice_at(state, lowest).priority >= voice_at(state, id).priority) return taken;
    if (voice_at(state, lowest).channel == 0) return taken;
    taken = {TakenVoice::Kind::Steal, id, 0, lowest, lowest_before};
    return taken;
}

// The voice must already have its channel, since channel_at refuses 0. The Started state is what
// makes update_channels load the sample into the channel.
void start_voice(AudioThreadState& state, std::uint32_t id) {
    Voice& voice = voice_at(state, id);
    channel_at(state, voice.channel).voice = id;
    voice.next = state.pool.playing;
    state.pool.playing = id;
    voice.state = VoiceState::Started;
}

// Moves the voice from the playing to the stopping list; a predecessor of 0 means it is the head.
// The state is left alone, so free_stopping_voices can still tell a sounding buffer that needs
// stopping. The busy channel count is left to the caller.
void stop_voice(AudioThreadState& state, std::uint32_t id, std::uint32_t predecessor) {
    Voice& voice = voice_at(state, id);
    channel_at(state, voice.channel).in_use = 0;
    voice.channel = 0;
    if (predecessor == 0) {
        state.pool.playing = voice.next;
    } else {
        voice_at(state, predecessor).next = voice.next;
    }
    // The link is reused for the stopping list, so the voice has to be out of the playing list by
    // now.
    voice.next = state.pool.stopping;
    state.pool.stopping = id;
}

void set_voice_params(AudioThreadState&, Voice& voice, const AudioCommand& command) {
    using namespace play_fields;
    if (voice.sound < 0 || voice.sound > 1274) host_hooks::report_refused(voices_area, "a sound number past the sample records");
    const SampleRecord row = sample_row(static_cast<std::size_t>(voice.sound));
    const std::uint32_t volume = std::min<std::uint32_t>(command.u32(0) == 1 ? command.u32(play_fields::volume) : row.volume, 64);
    const std::uint16_t pan_word =
        static_cast<std::uint16_t>(command.u32(pan_given) != 0 ? command.u32(pan) : static_cast<std::uint32_t>(row.pan));
    // The low byte is the signed pan; differing top bits in the two bytes ask for a reversed
    // phase. 0x00C0 gives pan -64 with phase -1, while 0xFFC0 gives pan -64 with phase 0.
    const std::int32_t new_pan = std::clamp<std::int32_t>(static_cast<std::int8_t>(pan_word & 0xFF), -64, 64);
    const std::int32_t phase = ((pan_word ^ (pan_word >> 8)) & 0x80) != 0 ? -1 : 0;
    std::int32_t rate = static_cast<std::int32_t>(voice.rate);
    const std::uint32_t choice = command.u32(rate_choice);
    // Choice 2 takes the command's rate, 1 keeps the voice's, and anything else takes the sample's
    // record. own_loaded_rate from any of them leaves the voice's rate as it is.
    const std::int32_t asked = choice == 2 ? command.i32(play_fields::rate) : choice == 1 ? rate : row.rate;
    if (asked != own_loaded_rate) rate = asked;
    const std::uint32_t new_rate = static_cast<std::uint32_t>(std::clamp(rate, 100, 200000));
    // The marks compare against the old values, so they must precede the assignments. They are
    // only ever set here; update_channels clears them, so changes from several commands add up.
    if (volume != voice.volume) voice.volume_changed = 1;
    if (new_pan != voice.pan) voice.pan_changed = 1;
    if (new_rate != voice.rate) voice.rate_changed = 1;
    voice.volume = volume;
    voice.pan = new_pan;
    voice.phase = phase;
    voice.rate = new_rate;
    voice.changed = 1;
    if (voice.kind == SoundKind::Restarting) voice.restart = 1;
}

void update_channels(AudioThreadState& state, bool update) {
    VoicePool& pool = state.pool;
    const std::uint32_t flags = state.device.flags.load();
    if (update) {
        for (std::uint32_t id = pool.playing, walked = 0; id != 0 && walked <= VOICES; id = voice_at(state, id).next, ++walked) {
            Voice& voice = voice_at(state, id);
            if (!voice.any_mark()) continue;
            MixerChannel& channel = channel_at(state, voice.channel);
            if (voice.rate_changed && pool.mixing_rate != 0) {
                const std::uint32_t rate = voice.rate >> (voice.format & 0xF);
                // The step is a whole part and a 32-bit fraction of source frames per output
                // frame. A rate of 33075 mixed at 22050 gives step 1 and fraction 0x80000000, one
                // and a half frames.
                channel.step = rate / pool.mixing_rate;
                channel.step_fraction = static_cast<std::uint32_t>((std::uint64_t{rate % pool.mixing_rate} << 32) / pool.mixing_rate);
            }
            if (voice.volume_changed || voice.pan_changed) {
                const std::int32_t m = static_cast<std::int32_t>(voice.volume_scale * voice.volume);
                // Panning lowers only the far side: pan 32 leaves the right at full m and halves
                // the left, m * 32 >> 6.
                channel.left = m * (voice.pan < 0 ? 64 : 64 - voice.pan) >> 6;
                channel.right = m * (voice.pan >= 0 ? 64 : 64 + voice.pan) >> 6;
                if (voice.phase < 0 && (flags & 0x2000000u) != 0) channel.right = -channel.right;
            }
            // A new or restarted voice loads its sample and begins at frame 0. One already
            // sounding skips this, so a volume or rate change does not jump its position.
            if (voice.restart || voice.state != VoiceState::Sounding) {
                channel.play_kind = voice.kind;
                channel.format = voice.format;
                channel.data_id = voice.data_id;
                channel.frames = voice.frames;
                channel.position = channel.fraction = 0;
            }
            voice.state = VoiceState::Sounding;
            voice.clear_marks();
        }
    }
    std::uint32_t before = 0;
    // Runs whether or not an update was asked for, and collects the voices whose channel is no
    // longer in use. Looping voices are passed over.
    for (std::uint32_t id = pool.playing, walked = 0; id != 0 && walked <= VOICES; ++walked) {
        Voice& voice = voice_at(state, id);
        // Read before stop_voice, which relinks the voice into the stopping list.
        const std::uint32_t next = voice.next;
        if (voice.kind != SoundKind::Looping && channel_at(state, voice.channel).in_use == 0) {
            stop_voice(state, id, before);
            state.device.busy_channels.store(state.device.busy_channels.load() - 1);
        } else {
            // Moves on only past a voice that stays; after a removal the same predecessor still
            // precedes the next voice.
            before = id;
        }
        id = next;
    }
}

// A missing buffer or a value outside the table is an error. A failure of the platform call itself
// is only logged, and the result is still ok.
Status voice_buffer_op(const Voice& voice, BufferOp op) {
    namespace ps = platform_sound;
    if (voice.buffer == 0) return Error::bad_input("a voice without its buffer");
    ps::Code code = ps::Code::Done;
    std::string_view action;
    switch (op) {
        case BufferOp::Rate:
            action = "setting a voice's frequency";
            code = ps::set_frequency(voice.buffer, voice.rate >> (voice.format & 0xF));
            break;
        case BufferOp::Volume: {
            const std::uint32_t index = voice.volume_scale * voice.volume;
            // 4159 / 64 is 64, the table's last index. A scale of 32 with volume 64 makes 2048,
            // index 32 and so -602.
            if (index > 4159) return Error::bad_input("a volume past the volume table");
            action = "setting a voice's volume";
            code = ps::set_volume(voice.buffer, VOLUME_TABLE[index / 64]);
            break;
        }
        case BufferOp::Pan:
            if (voice.pan < -64 || voice.pan > 64) return Error::bad_input("a pan past the volume table");
            action = "setting a voice's pan";
            // The sign gives the side and the table the amount: pan -32 gives -602, pan 32 gives
            // 602, and 0 gives 0.
            code = ps::set_pan(voice.buffer, voice.pan < 0 ? VOLUME_TABLE[64 + voice.pan] : -VOLUME_TABLE[64 - voice.pan]);
            break;
        case BufferOp::Rewind:
            action = "rewinding a voice's buffer";
            code = ps::rewind(voice.buffer);
            break;
        case BufferOp::Play:
            action = "playing a voice's buffer";
            code = ps::play(voice.buffer, voice.kind == SoundKind::Looping);
            break;
    }
    if (code != ps::Code::Done) log_failed(action, static_cast<std::uint8_t>(code));
    return ok();
}

}  // namespace zelk::audio

// The voice pool's lists, stopping and releasing voices, and the master volume.
#include "audio/voices.hpp"

#include <fmt/format.h>

#include "audio/thread_state.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {

// Hundredths of a decibel for a linear volume of index / 64: half volume, 32, is -602, and 64 is
// unchanged. Index 0 has no logarithm and takes the floor of -10000.
const std::array<std::int32_t, 65> VOLUME_TABLE = {
    -10000, -3612, -3010, -2658, -2408, -2214, -2056, -1922, -1806, -1704, -1612, -1530, -1454,
    -1384,  -1320, -1260, -1204, -1151, -1102, -1055, -1010, -968,  -926,  -889,  -852,  -816,
    -782,   -750,  -718,  -688,  -658,  -630,  -602,  -575,  -549,  -524,  -500,  -476,  -453,
    -430,   -408,  -387,  -366,  -345,  -325,  -306,  -288,  -268,  -250,  -232,  -214,  -197,
    -180,   -164,  -148,  -132,  -116,  -101,  -86,   -71,   -56,   -42,   -28,   -14,   0};

std::string_view voice_state_name(VoiceState state) {
    static constexpr std::string_view names[] = {"Free", "Started", "Sounding"};
    // The remainder keeps a value outside the enum within the array; the names must stay in the
    // enum's order.
    return names[static_cast<std::uint32_t>(state) % 3];
}

std::string_view sound_kind_name(SoundKind kind) {
    static constexpr std::string_view names[] = {"Overlapping", "Looping", "Single", "Restarting"};
    return names[static_cast<std::uint32_t>(kind) % 4];
}

Voice& voice_at(AudioThreadState& state, std::uint32_t id) {
    // Ids count from 1, as 0 marks the end of a list or no voice, so a list walk has to test for 0
    // before calling this.
    if (id == 0 || id > VOICES) host_hooks::report_refused(voices_area, "a voice id past the pool");
    return state.pool.voices[id - 1];
}

MixerChannel& channel_at(AudioThreadState& state, std::uint32_t id) {
    if (id == 0 || id > mixer_channels) host_hooks::report_refused(voices_area, "a mixer channel id past the channels");
    return state.pool.channels[id - 1];
}

Result<std::vector<std::uint32_t>> list_voices(AudioThreadState& state, std::uint32_t first) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = first; id != 0; id = voice_at(state, id).next) {
        // A list longer than the pool can only be a loop, so it ends in an error rather than
        // running on.
        if (ids.size() == VOICES + 1) return Error::bad_input("a list of voices without its end");
        ids.push_back(id);
    }
    return ids;
}

std::unordered_set<std::uint32_t> voice_list_set(AudioThreadState& state, std::uint32_t first) {
    std::unordered_set<std::uint32_t> ids;
    for (std::uint32_t id = first; id != 0 && ids.size() <= VOICES; id = voice_at(state, id).next) {
        // A repeated id ends the walk quietly with what was gathered, where list_voices reports an
        // error.
        if (!ids.insert(id).second) break;
    }
    return ids;
}

void log_failed(std::string_view action, std::uint8_t code) {
    logfile::write_program_line(fmt::format("audio: {} failed ({})", action, code));
}

void stop_voice_buffer(const Voice& voice) {
    const auto code = platform_sound::stop(voice.buffer);
    if (code != platform_sound::Code::Done) log_failed("stopping a voice's buffer", static_cast<std::uint8_t>(code));
}

namespace {

void release_channel(AudioThreadState& state, Voice& voice) {
    // Voices that came through stop_voice have already given up their channel; those from
    // release_all_voices still hold theirs.
    if (voice.channel == 0) return;
    channel_at(state, voice.channel).in_use = 0;
    voice.channel = 0;
}

}  // namespace

Status free_stopping_voices(AudioThreadState& state) {
    // Takes the whole list at once, leaving the pool's empty, then frees each voice. Only a
    // Sounding voice has its buffer stopped, which must be tested before the state becomes Free.
    std::uint32_t id = state.pool.stopping;
    state.pool.stopping = 0;
    for (std::uint32_t walked = 0; id != 0 && walked <= VOICES; ++walked) {
        Voice& voice = voice_at(state, id);
        if (voice.state == VoiceState::Sounding) stop_voice_buffer(voice);
        voice.state = VoiceState::Free;
        release_channel(state, voice);
        // Read before the link is cleared, or the walk would end at the first voice.
        id = voice.next;
        voice.next = 0;
    }
    return ok();
}

Status release_all_voices(AudioThreadState& state) {
    // Gathered first, so a broken list returns its error before anything is changed.
    const std::vector<std::uint32_t> playing = ZELK_TRY(list_voices(state, state.pool.playing));
    if (!playing.empty()) {
        // Puts the whole playing list in front of the stopping one: 3, 5 before 7 becomes 3, 5, 7.
        // The voices keep their channels until free_stopping_voices runs, though the busy count
        // drops to 0 at once.
        voice_at(state, playing.back()).next = state.pool.stopping;
        state.pool.stopping = playing.front();
    }
    state.pool.playing = 0;
    state.device.busy_channels.store(0);
    return ok();
}

Status stop_all_voices(AudioThreadState& state) {
    const std::uint32_t created = state.device.voices_created.load();
    // Checked before the loop, since voice_at refuses ids past the pool.
    if (created > VOICES) return Error::bad_input("more than `VOICES` voices");
    for (std::uint32_t id = 1; id <= created; ++id) {
        Voice& voice = voice_at(state, id);
        if (voice.buffer != 0) {
            stop_voice_buffer(voice);
            platform_sound::release(voice.buffer);
        }
        // Six fields outlive the reset; the rest return to their defaults, so neither the released
        // buffer's handle nor old list links carry over.
        Voice reset;
        reset.sound = voice.sound;
        reset.last_byte = voice.last_byte;
        reset.volume = voice.volume;
        reset.pan = voice.pan;
        reset.phase = voice.phase;
        reset.rate = voice.rate;
        voice = reset;
    }
    state.device.voices_created.store(0);
    // These hold the heads of the samples' voice chains, which must not lead to voices that no
    // longer count as created.
    for (auto& first : state.shared.first_voice) first.store(0);
    clear_sample_facts(state.shared);
    for (MixerChannel& channel : state.pool.channels) {
        channel.voice = 0;
        channel.in_use = 0;
    }
    state.device.busy_channels.store(0);
    state.pool.playing = state.pool.stopping = 0;
    // Comes after the voices, channels and lists are reset, so on this error those are already
    // cleared while the sample data is kept.
    if (state.memory_blocks != 0) return Error::bad_input("a memory list holding a block");
    state.memory_bytes = 0;
    empty_sample_data(state);
    return ok();
}

void set_master_volume(AudioThreadState& state, std::uint32_t volume) {
    // With no primary buffer there is nothing to set, and the volume is not remembered here.
    // Volumes above 64 count as 64.
    if (state.output_buffer == 0) return;
    const auto code = platform_sound::set_volume(state.output_buffer, VOLUME_TABLE[std::min<std::uint32_t>(volume, 64)]);
    if (code != platform_sound::Code::Done) log_failed("setting the master volume", static_cast<std::uint8_t>(code));
}

void clear_channels(AudioThreadState& state) {
    // Resets every field of each channel, where stop_all_voices clears only the voice and the
    // in-use mark.
    state.pool.channels = {};
}

}  // namespace zelk::audio

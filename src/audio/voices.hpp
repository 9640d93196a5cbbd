// The voice pool and the mixer channels: every sample that sounds plays through a voice; in the
// software mix a started voice is bound to one of sixteen channels. The playing list holds the
// voices that are started or sounding, the stopping list those whose buffers or channels are
// still to be let go; both are linked through each voice's next field. Audio thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_command.hpp"

namespace zelk::audio {

inline constexpr std::uint32_t VOICES = 576;
inline constexpr std::uint32_t mixer_channels = 16;
inline constexpr std::uint32_t sample_numbers = 1275;
inline constexpr std::string_view voices_area = "audio::voices";

enum class VoiceState : std::uint32_t { Free = 0, Started = 1, Sounding = 2 };
enum class SoundKind : std::uint32_t { Overlapping = 0, Looping = 1, Single = 2, Restarting = 3 };
std::string_view voice_state_name(VoiceState state);
std::string_view sound_kind_name(SoundKind kind);

// Attenuations in hundredths of a decibel for volumes 0..64.
extern const std::array<std::int32_t, 65> VOLUME_TABLE;

struct Voice {
    VoiceState state = VoiceState::Free;
    SoundKind kind = SoundKind::Overlapping;
    std::int32_t sound = -2;  // -2: never prepared
    std::uint32_t buffer = 0;
    std::uint32_t name_key = 0;
    std::uint32_t shared_from = 0;
    std::uint32_t next_of_sample = 0;
    std::uint32_t data_id = 0;
    std::uint32_t data_bytes = 0;
    std::uint32_t data_rate = 44100;
    std::uint32_t format = 0;
    std::uint32_t frames = 0;
    std::uint32_t amplification = 64;
    std::int32_t priority = 0;
    std::uint32_t channel = 0;
    std::uint32_t next = 0;
    std::uint32_t volume_scale = 64;
    std::uint32_t volume = 64;
    std::int32_t pan = 0;
    std::int32_t phase = 0;
    std::uint32_t rate = 44100;
    std::uint8_t ready = 0;
    std::uint8_t volume_changed = 0, pan_changed = 0, rate_changed = 0, changed = 0, restart = 0;
    std::uint8_t stray_mark = 2;
    std::uint8_t last_byte = 0;

    bool any_mark() const { return volume_changed || pan_changed || rate_changed || changed || restart; }
    void clear_marks() { volume_changed = pan_changed = rate_changed = changed = restart = 0; }
};

struct MixerChannel {
    SoundKind play_kind = SoundKind::Overlapping;
    std::uint32_t voice = 0;
    std::uint32_t format = 0;
    std::uint32_t data_id = 0;
    std::uint32_t frames = 0;
    std::uint32_t position = 0, fraction = 0;
    std::uint32_t step = 0, step_fraction = 0;
    std::int32_t left = 0, right = 0;
    std::uint8_t in_use = 0;
};

struct VoicePool {
    std::vector<Voice> voices = std::vector<Voice>(VOICES);  // id n is voices[n - 1]
    std::array<MixerChannel, mixer_channels> channels{};     // id n is channels[n - 1]
    std::uint32_t playing = 0, stopping = 0;                 // list heads, 0 = empty
    std::uint32_t channel_limit = 8;
    std::uint32_t mixing_rate = 0;
};

struct AudioThreadState;

// The voice of an id 1..576 ("a voice id past the pool" refused otherwise), the channel of 1..16.
Voice& voice_at(AudioThreadState& state, std::uint32_t id);
MixerChannel& channel_at(AudioThreadState& state, std::uint32_t id);

// The ids of a list from its first id; "a list of voices without its end" past 577.
Result<std::vector<std::uint32_t>> list_voices(AudioThreadState& state, std::uint32_t first);
std::unordered_set<std::uint32_t> voice_list_set(AudioThreadState& state, std::uint32_t first);

// The outcome of choosing a voice for a new sound.
struct TakenVoice {
    enum class Kind { None, NewChannel, Steal } kind = Kind::None;
    std::uint32_t voice = 0;
    std::uint32_t channel = 0;      // a new channel
    std::uint32_t victim = 0;       // a steal: the voice whose channel is taken
    std::uint32_t predecessor = 0;  // the victim's predecessor on the playing list, 0 at the head
};
// A free voice of the sample's chain with a channel: a free channel up to the limit, or the
// channel of the playing voice of the lowest priority when it is strictly lower than the new one's.
Result<TakenVoice> take_voice(AudioThreadState& state, std::uint32_t first_voice);
// The voice goes to the head of the playing list, started, holding its channel.
void start_voice(AudioThreadState& state, std::uint32_t voice);
// The voice lets its channel go and moves from the playing list (after the predecessor, 0 at the
// head) to the head of the stopping list.
void stop_voice(AudioThreadState& state, std::uint32_t voice, std::uint32_t predecessor);
// Volume, pan and rate from a sample command and the voice's row, with the change marks.
void set_voice_params(AudioThreadState& state, Voice& voice, const AudioCommand& command);
// The software mix's channels brought up to date from the voices (with update), and the voices
// whose channels ran out moved to the stopping list.
void update_channels(AudioThreadState& state, bool update);

enum class BufferOp { Rate, Volume, Pan, Rewind, Play };
// A voice's own platform buffer follows its rate, volume or pan, rewinds or plays.
Status voice_buffer_op(const Voice& voice, BufferOp op);

// Logs "audio: {action} failed ({code})" for a platform call that did not succeed.
void log_failed(std::string_view action, std::uint8_t code);

// Stops a voice's platform buffer (a failure is logged).
void stop_voice_buffer(const Voice& voice);
// Frees every voice of the stopping list.
Status free_stopping_voices(AudioThreadState& state);
// The playing list goes in front of the stopping list; nothing plays, no channel is busy.
Status release_all_voices(AudioThreadState& state);
// Stops and resets every created voice, every channel and the sample data.
Status stop_all_voices(AudioThreadState& state);
// The primary buffer's volume from the volume table.
void set_master_volume(AudioThreadState& state, std::uint32_t volume);
// Clears the sixteen mixer channels.
void clear_channels(AudioThreadState& state);

}  // namespace zelk::audio

// The 28-byte command record through which every thread drives the audio thread. Offset 0 holds
// the kind; the other fields depend on it. Bytes a kind does not name carry no meaning.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"

namespace zelk::audio {

inline constexpr std::size_t command_size = 28;
using AudioCommand = Image<command_size>;

enum class CommandKind : std::uint32_t {
    PlaySampleOwnVolume = 0,  // plays at the sample's own volume
    PlaySample = 1,           // plays at the volume at offset 4
    SoundSet = 2,
    StopAllVoices = 3,
    ReopenSound = 4,
    ReleaseVoices = 5,
    MasterVolume = 6,
    StreamSample = 7,
    Sync = 8,
    Tune = 9,
};

inline constexpr std::uint32_t play_sample_own_volume = 0;
inline constexpr std::uint32_t play_sample_at_volume = 1;
inline constexpr std::int32_t no_volume = -111;  // the sample's own volume, pan or rate
inline constexpr std::int32_t own_loaded_rate = -112;

// Field offsets of the sample command.
namespace play_fields {
inline constexpr std::size_t volume = 4, pan_given = 8, pan = 12, rate_choice = 16, rate = 20, sample = 24,
                             update_only = 26;
}
// Field offsets of the sound-set command.
namespace set_fields {
inline constexpr std::size_t list_kind = 4, section = 5, number = 8, count = 12;
}

// List kinds of the sound-set command.
enum class ListKind : std::uint8_t { TenEntryList = 0, SetsEntry = 1, OneSample = 2, SampleRun = 3, None = 255 };

// The command of a kind with every other byte zero.
AudioCommand command_of(CommandKind kind);
// The sync mark: kind 8, all other bytes zero.
inline AudioCommand sync_mark() { return command_of(CommandKind::Sync); }

// Plays a sample at the centre and its own rate, at the volume or (no_volume) its own volume.
AudioCommand play_sample(std::int16_t sample, std::int32_t volume = no_volume);
AudioCommand sound_set(ListKind kind, std::uint8_t section, std::uint32_t number, std::uint32_t count);
AudioCommand reopen_sound(std::uint32_t modes);
AudioCommand master_volume(std::int32_t volume);
AudioCommand stream_sample(std::uint32_t sample, std::int32_t volume, std::uint8_t mode);
AudioCommand tune(std::uint32_t tune, std::uint32_t next, std::int32_t volume, std::uint8_t mode);

// The sizes of the eleven sections of the sound sets store (620 slots in all).
inline constexpr std::array<std::uint32_t, 11> set_section_sizes = {102, 23, 94, 102, 23, 95, 31, 54, 8, 87, 1};
// The first slot of a section: the sum of the sizes before it.
std::uint32_t set_section_start(std::size_t section);

// The eight words the sound-hash trace feeds for a command: a code and seven words.
using TraceForm = std::array<std::uint32_t, 8>;
TraceForm command_trace_form(const AudioCommand& command);

}  // namespace zelk::audio

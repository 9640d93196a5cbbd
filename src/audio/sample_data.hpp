// The sample data the voices play and the reading of WAV files into it. Sample data entries are
// either bytes of their own or a reference to one of the two shared sample buffers (the sample
// memory, the stream header buffer), running from an offset to the buffer's end; an entry's id is
// its place plus 1. Audio thread only, except the loaded record and the sound length, which the
// game side reads from the published facts.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "audio/sample_table.hpp"
#include "audio/sound_modes.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::audio {

struct AudioThreadState;

namespace format_flags {
inline constexpr std::uint32_t bits_8 = 0x10, bits_16 = 0x20, mono = 0x100, stereo = 0x200, shift = 0xF;
}

struct BufferReference {
    int buffer = 0;  // 0 the sample memory, 1 the stream header buffer
    std::uint32_t offset = 0;
};
using SampleDataEntry = std::variant<std::vector<std::uint8_t>, BufferReference>;

struct SampleDataStore {
    std::mutex lock;
    std::vector<SampleDataEntry> entries;
};

// What the last WAV file read holds.
struct WavInfo {
    std::uint32_t data_id = 0, bytes = 0, format = 0, channels = 0, rate = 0, bits = 0, block_align = 0, frames = 0;
};

// Missing: the file cannot be opened; Unreadable: opened but not read whole.
enum class WavOutcome { Read, Missing, Unreadable, NoPlayableSample };

std::uint32_t add_sample_data(AudioThreadState& state, SampleDataEntry entry);
// Bytes [from, to) of an entry's data as a block of their own.
Result<std::vector<std::uint8_t>> copy_sample_data(AudioThreadState& state, std::uint32_t id, std::size_t from,
                                                   std::size_t to);
// Runs the work on an entry's data bytes, under the store's lock and a buffer's lock for a reference.
Status with_sample_data(AudioThreadState& state, std::uint32_t id,
                        const std::function<Status(std::span<std::uint8_t>)>& work);
Result<std::uint32_t> sample_data_offset(AudioThreadState& state, std::uint32_t id);
void empty_sample_data(AudioThreadState& state);

// Reads a WAV file by its game path into a shared buffer and adds its data as an entry.
Result<WavOutcome> read_wav(AudioThreadState& state, std::string_view name, int buffer, std::size_t bytes,
                            WavInfo& info);
// Loads a sample's file into the sample memory: true when it was read. A file that cannot be used
// is logged (with a notice once per name) and leaves the sample silent.
Result<bool> load_sample(AudioThreadState& state, std::size_t sample);

// The data of a voice as it is prepared for the device's output.
struct DataDescription {
    std::uint32_t bytes = 0, format = 0, frames = 0, amplification = 64, rate = 0;
};
// Amplifies, halves the rate toward the target's shift and makes 16-bit data 8-bit when the
// target asks for it, in place; the description follows.
Status prepare_sample_data(DataDescription& data, std::uint32_t target, std::span<std::uint8_t> bytes);

void publish_sample_facts(AudioShared& shared, std::size_t sample, std::uint32_t rate, std::uint32_t format,
                          std::uint32_t frames);
void clear_sample_facts(AudioShared& shared);

// A loaded sample as the game side sees it.
struct LoadedRecord {
    std::int32_t kind = 0;
    std::uint32_t volume = 0;
    std::int32_t rate = 0;
    std::uint32_t data_rate = 0, format = 0, frames = 0;
};
// The loaded record of a row whose first voice and name key are filled in, or none. Any thread.
std::optional<LoadedRecord> sample_records(const AudioShared& shared, const SampleRecord& record);
// A sound's length in milliseconds at a rate (-111 the record's, -112 the data's); a looping one
// lasts 2,147,483,647 ms, an unloaded one 0.
Result<std::uint32_t> sound_length_ms(const std::optional<LoadedRecord>& record, std::int32_t rate);

// The platform buffer's format of sample data at a rate, or the channels or bits code.
Result<OutputFormat> buffer_format(std::uint32_t format, std::uint32_t rate);

}  // namespace zelk::audio

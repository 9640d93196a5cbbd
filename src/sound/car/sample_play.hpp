// What the car sounds need to know of a sample before they play it: that it has a record, the
// record as loaded by the audio thread, and the volume, rate and length a play of it gets.
#pragma once

#include <cstdint>
#include <optional>

#include "audio/sample_data.hpp"
#include "audio/sample_table.hpp"
#include "zelk/base/error.hpp"

namespace zelk::sound {

// The sample's row with the live first voice and name key; a sample past 1,274 or without a
// record is refused with "a sample past the 0x1CD records".
Result<audio::SampleRecord> sample_record(const audio::AudioShared& shared, std::uint32_t sample);

struct SamplePlay {
    std::optional<audio::LoadedRecord> loaded;
    std::int32_t volume = 0;  // 0..64
    std::int32_t rate = 44100;
};
// The volume (-111 the record's own) held to 0..64 and the rate (-111 the record's, -112 the
// loaded data's) held to 100..200,000; a sample not loaded plays at volume 0 and 44,100 Hz.
Result<SamplePlay> sample_play(const audio::AudioShared& shared, std::uint32_t sample, std::int32_t volume,
                               std::int32_t rate);
// The rate alone, as above.
std::int32_t play_rate(const std::optional<audio::LoadedRecord>& loaded, std::int32_t rate);

}  // namespace zelk::sound

/*
 * Checks that a sample has a record and settles the volume and rate of its play, with sample_play
 * joining the results of the other two functions.
 */
#include "sound/car/sample_play.hpp"

#include <algorithm>

#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::sound {

Result<audio::SampleRecord> sample_record(const audio::AudioShared& shared, std::uint32_t sample) {
    if (sample > last_sample) return Error::bad_input("a sample past the 0x1CD records");
    audio::SampleRecord row = audio::sample_row(sample);
    // A row inside the table can still be unused, which kind -1 marks.
    if (row.kind == -1) return Error::bad_input("a sample past the 0x1CD records");
    row.first_voice = shared.first_voice[sample].load();
    row.name_key = shared.name_keys[sample].load();
    return row;
}

std::int32_t play_rate(const std::optional<audio::LoadedRecord>& loaded, std::int32_t rate) {
    if (!loaded) return 44100;
    std::int64_t hz = rate == own_value ? loaded->rate : rate;
    // Comes second because the record's own rate may itself be the marker for the loaded data's
    // rate.
    if (hz == own_loaded_rate) hz = loaded->data_rate;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(hz, 100, 200000));
}

Result<SamplePlay> sample_play(const audio::AudioShared& shared, std::uint32_t sample, std::int32_t volume,
                               std::int32_t rate) {
    const audio::SampleRecord row = ZELK_TRY(sample_record(shared, sample));
    SamplePlay play;
    play.loaded = audio::sample_records(shared, row);
    play.rate = play_rate(play.loaded, rate);
    if (play.loaded) {
        // The marker -111 is replaced before the clamp, which would otherwise turn it into 0.
        const std::int64_t v = volume == own_value ? std::int64_t{play.loaded->volume} : volume;
        play.volume = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, 64));
    }
    return play;
}

}  // namespace zelk::sound

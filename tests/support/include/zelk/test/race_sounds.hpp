// Builders for the car sounds' tests: the race's sound records with eight cars, car sound set
// records with their engine layers, samples the audio thread has "loaded", and the commands the
// sound step sent, in their trace form.
#pragma once

#include <bit>
#include <memory>
#include <vector>

#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/race/race_sounds.hpp"
#include "zelk/test/audio_queue.hpp"

namespace zelk::test {

inline std::uint32_t f32_word(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Marks a sample as loaded by the audio thread: a first voice and published facts of mono 16-bit
// data at the rate, `frames` long.
inline void load_test_sample(audio::AudioShared& shared, std::size_t sample, std::uint32_t rate = 22050,
                             std::uint32_t frames = 22050) {
    shared.first_voice[sample].store(1);
    std::lock_guard hold(shared.facts[sample].lock);
    shared.facts[sample].known = 1;
    shared.facts[sample].rate = rate;
    shared.facts[sample].format = 0x120;
    shared.facts[sample].frames = frames;
}

struct TestLayer {
    std::uint32_t base = 0;
    float rate_low = 1.0f, rate_high = 2.0f, volume_low = 0.5f, volume_high = 1.0f;
};

// A car sound set record: three layers, the engine flags and the revs range (the preparing of the
// race's sound tables already done: spans and the revs scale filled in).
inline std::array<std::uint32_t, race::sound_record_words> sound_set_record(std::array<TestLayer, 3> layers,
                                                                             std::uint32_t flags = 0,
                                                                             float revs_low = 1000.0f,
                                                                             float revs_high = 9000.0f) {
    std::array<std::uint32_t, race::sound_record_words> record{};
    for (std::size_t l = 0; l < 3; ++l) {
        const TestLayer& layer = layers[l];
        std::uint32_t* w = record.data() + 10 * l;
        w[0] = layer.base;
        w[4] = f32_word(layer.rate_low);
        w[5] = f32_word(layer.rate_high);
        w[6] = f32_word(layer.rate_high - layer.rate_low);
        w[7] = f32_word(layer.volume_low);
        w[8] = f32_word(layer.volume_high);
        w[9] = f32_word(layer.volume_high - layer.volume_low);
    }
    record[30] = flags;
    record[31] = f32_word(revs_low);
    record[32] = f32_word(revs_high);
    record[33] = f32_word(1.0f / (revs_high - revs_low));
    return record;
}

// The race's sound records of a race with eight sounding cars, every car kind on set 0, the
// race's sounds running and its clock at `now`.
inline std::unique_ptr<race::RaceSounds> eight_car_sounds(std::uint32_t now = 1000) {
    auto sounds = std::make_unique<race::RaceSounds>();
    sounds->sound_object_count = 8;
    sounds->player_count = 1;
    sounds->car_sounds_running = 1;
    sounds->race_clock.time = now;
    sounds->car_sound_sets[0] = sound_set_record({TestLayer{100}, TestLayer{110}, TestLayer{120}});
    sounds->shared_engine_layer = {130, 0, 0, 0, f32_word(1.0f), f32_word(2.0f), f32_word(1.0f), f32_word(0.5f),
                                   f32_word(1.0f), f32_word(0.5f)};
    for (std::size_t k = 0; k < 8; ++k) {
        auto object = sounds->objects[k].write();
        object->active = 1;
        object->car_voice = -static_cast<std::int32_t>(k + 1);
    }
    return sounds;
}

inline std::vector<audio::TraceForm> sent_forms(audio::AudioShared& shared) {
    std::vector<audio::TraceForm> forms;
    for (const auto& command : taken_commands(shared)) forms.push_back(audio::command_trace_form(command));
    return forms;
}

}  // namespace zelk::test

namespace zelk::test {

// The trace form of a sample play: kind 0 plays carry -111 for the volume, a pan not given -111,
// the rate -111 (own), -112 (keep) or the rate sent.
inline audio::TraceForm play_form(std::uint32_t sound, std::int32_t volume, std::int32_t pan, std::int32_t rate) {
    constexpr std::uint32_t none = 0xFF800000u;
    return {1,
            sound,
            static_cast<std::uint32_t>(volume),
            static_cast<std::uint32_t>(pan),
            static_cast<std::uint32_t>(rate),
            none,
            none,
            none};
}
// The stop command's form: volume 0 at the centre, rate 0.
inline audio::TraceForm stop_form(std::uint32_t sample) {
    return play_form(sample, 0, 0, 0);
}
inline const audio::TraceForm sync_form{10};

}  // namespace zelk::test

// One sound step's records for the car sounds' tests: the shared audio record whose queue the
// tests take, the race's sound records with eight cars and the race's shared words.
#pragma once

#include <memory>

#include "sound/car/sound_step.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {

struct SoundRig {
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::unique_ptr<race::RaceSounds> sounds = test::eight_car_sounds();
    std::uint32_t random_word = 0;
    float scratch = 0.0f;
    SoundStep step{*sounds, *shared, random_word, scratch};

    std::vector<audio::TraceForm> sent() { return test::sent_forms(*shared); }
    // Moves the race clock on.
    void at(std::uint32_t now) { sounds->race_clock.time = now; }
};

}  // namespace zelk::sound

// The race's sound objects and the feed through which the physics step's sounds write into them.
#pragma once

#include <memory>

#include "physics/sound_feed.hpp"

namespace zelk::physics::testing {

struct SoundRig {
    std::unique_ptr<race::RaceSounds> sounds = std::make_unique<race::RaceSounds>();
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    SoundFeed feed{*sounds, *shared};

    sound::RaceSoundObject object(std::uint32_t car = 0) { return *sounds->objects[car].read(); }
    sound::RequestedSound hit(std::uint32_t car = 0) { return object(car).hit; }
};

}  // namespace zelk::physics::testing
